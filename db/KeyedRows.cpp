#include "db/KeyedRows.h"

#include "db/ComparedText.h"
#include "db/Statement.h"

namespace {

// A null under "IS NOT DISTINCT FROM": no digits, so no number's text equals it.
const QString kNull = QStringLiteral("null");
const QString kShapeSpread = QStringLiteral("SHAPE_SPREAD");

bool identicalRows(const DbRow& a, const DbRow& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a.at(i).identical(b.at(i)))
            return false;
    }
    return true;
}

}  // namespace

void KeyedRows::load(Statement& statement, const QStringList& params, std::vector<Column> key) {
    key_ = std::move(key);
    Cursor cursor = statement.open(params);
    std::vector<int> at;  // the key's columns, found by name in the first row
    int spreadAt = -1;
    while (cursor.next()) {
        const DbRow& row = cursor.row();
        if (at.empty()) {
            for (const Column& column : key_) {
                const QString name = QLatin1String(column.name);
                row.value(name);  // an unknown name is an error
                at.push_back(row.columns().indexOf(name));
            }
            spreadAt = row.columns().indexOf(kShapeSpread);
        }
        QStringList values;
        for (size_t k = 0; k < key_.size(); ++k) {
            const Column& column = key_[k];
            const DbValue& v = row.at(at[k]);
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
        if (spreadAt >= 0 && row.at(spreadAt).toInteger() != 0)
            mixed_.insert(values);
        index_[values].push_back(int(rows_.size()));
        rows_.push_back(row);
    }
}

KeyedRows::Lookup KeyedRows::keyOf(const QStringList& values, QStringList* key) const {
    for (int i = 0; i < values.size() && i < int(key_.size()); ++i) {
        const QString& v = values[i];
        if (v.isNull() && key_[size_t(i)].kind == Kind::NullableInteger) {
            *key << kNull;
            continue;
        }
        if (v.isNull())
            return Lookup::NoRow;  // bound as null, which equals nothing
        if (key_[size_t(i)].kind == Kind::Text) {
            *key << comparedText(v);
            continue;
        }
        // The database refuses an empty text for a number, which the lookup answers as no row;
        // any other text it converts by its own rules, which only the lookup knows.
        if (v.isEmpty())
            return Lookup::NoRow;
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || QString::number(n) != v)
            return Lookup::Unknown;
        *key << v;
    }
    return Lookup::Key;
}

KeyedRows::Found KeyedRows::find(const QStringList& values, const DbRow** row) const {
    *row = nullptr;
    QStringList key;
    switch (keyOf(values, &key)) {
        case Lookup::NoRow:
            return Found::None;
        case Lookup::Unknown:
            return Found::Several;
        case Lookup::Key:
            break;
    }
    const auto it = index_.find(key);
    if (it == index_.end())
        return Found::None;
    const DbRow& first = rows_[size_t(it->front())];
    // Rows alike in every column leave nothing for the database's order to decide.
    for (size_t i = 1; i < it->size(); ++i) {
        if (!identicalRows(first, rows_[size_t((*it)[i])]))
            return Found::Several;
    }
    *row = &first;
    return Found::One;
}

bool KeyedRows::findAll(const QStringList& values, std::vector<const DbRow*>* rows) const {
    rows->clear();
    QStringList key;
    switch (keyOf(values, &key)) {
        case Lookup::NoRow:
            return true;
        case Lookup::Unknown:
            return false;
        case Lookup::Key:
            break;
    }
    if (mixed_.contains(key))
        return false;
    const auto it = index_.find(key);
    if (it != index_.end())
        for (int i : *it)
            rows->push_back(&rows_[size_t(i)]);
    return true;
}

QString KeyedRows::shapeSpread(const QStringList& groupedTexts) {
    // A grouped text is null in every row of its group or in none, so a null spread is none.
    // Integer sums: no text is built per row.
    QStringList spreads;
    for (const QString& text : groupedTexts)
        spreads
            << QStringLiteral("COALESCE(MAX(CHAR_LENGTH(%1))-MIN(CHAR_LENGTH(%1)),0)").arg(text);
    return spreads.join(u'+') + QStringLiteral(" AS SHAPE_SPREAD");
}

SqlQuery KeyedRows::withShape(SqlQuery grouped, const QStringList& groupedTexts) {
    grouped.select.prepend(shapeSpread(groupedTexts));
    return grouped;
}

SqlQuery KeyedRows::withShape(SqlQuery grouped) {
    const QStringList texts = grouped.groupBy;
    return withShape(std::move(grouped), texts);
}

std::optional<DbRow> KeyedRows::firstOr(Statement& lookup, const QStringList& values,
                                        const QStringList& params, bool readHere) const {
    if (readHere) {
        const DbRow* row = nullptr;
        switch (find(values, &row)) {
            case Found::None:
                return std::nullopt;
            case Found::One:
                return *row;
            case Found::Several:
                break;
        }
    }
    return lookup.first(params);
}

std::vector<DbRow> KeyedRows::groupsOr(Statement& perKey, const QStringList& values,
                                       const QStringList& params, bool readHere) const {
    std::vector<DbRow> rows;
    std::vector<const DbRow*> found;
    if (readHere && findAll(values, &found)) {
        rows.reserve(found.size());
        for (const DbRow* row : found)
            rows.push_back(*row);
        return rows;
    }
    return perKey.rows(params);
}

std::optional<DbRow> KeyedRows::firstGroupOr(Statement& perKey, const QStringList& values,
                                             const QStringList& params, bool readHere) const {
    std::vector<const DbRow*> found;
    if (readHere && findAll(values, &found)) {
        if (found.empty())
            return std::nullopt;
        return *found.front();
    }
    return perKey.first(params);
}
