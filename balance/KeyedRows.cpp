#include "balance/KeyedRows.h"

#include "balance/ComparedText.h"
#include "db/Statement.h"

namespace {

// A null under "IS NOT DISTINCT FROM": no digits, so no number's text equals it.
const QString kNull = QStringLiteral("null");

}  // namespace

void KeyedRows::load(Statement& statement, const QStringList& params, std::vector<Column> key) {
    key_ = std::move(key);
    Cursor cursor = statement.open(params);
    while (cursor.next()) {
        const DbRow& row = cursor.row();
        QStringList values;
        for (const Column& column : key_) {
            const DbValue& v = row.value(QLatin1String(column.name));
            if (v.isNull() && column.kind == Kind::NullableInteger) {
                values << kNull;
                continue;
            }
            if (v.isNull())
                break;
            values << (column.kind == Kind::Text ? comparedText(v.fieldText()) : v.fieldText());
        }
        if (values.size() < int(key_.size()))
            continue;  // a null in the key equals no value
        index_[values].push_back(int(rows_.size()));
        rows_.push_back(row);
    }
}

KeyedRows::Found KeyedRows::find(const QStringList& values, const DbRow** row) const {
    *row = nullptr;
    QStringList key;
    for (int i = 0; i < values.size() && i < int(key_.size()); ++i) {
        const QString& v = values[i];
        if (v.isNull() && key_[size_t(i)].kind == Kind::NullableInteger) {
            key << kNull;
            continue;
        }
        if (v.isNull())
            return Found::None;  // bound as null, which equals nothing
        if (key_[size_t(i)].kind == Kind::Text) {
            key << comparedText(v);
            continue;
        }
        // The database refuses an empty text for a number, which the lookup answers as no row;
        // any other text it converts by its own rules, which only the lookup knows.
        if (v.isEmpty())
            return Found::None;
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || QString::number(n) != v)
            return Found::Several;
        key << v;
    }
    const auto it = index_.find(key);
    if (it == index_.end())
        return Found::None;
    if (it->size() > 1)
        return Found::Several;
    *row = &rows_[size_t(it->front())];
    return Found::One;
}
