#include "db/DbRow.h"

#include "db/DbError.h"

DbColumns::DbColumns(std::vector<DbColumn> columns) : columns_(std::move(columns)) {
    names_.reserve(columns_.size());
    for (const DbColumn& c : columns_)
        names_.push_back(c.name.toUpper());
}

int DbColumns::indexOf(const QString& name) const {
    // A result has a few dozen columns at most: comparing names, which mostly differ in length
    // or first letter, is cheaper than hashing the one asked. The first of a repeated name wins.
    auto find = [this](const QString& wanted) {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == wanted)
                return int(i);
        }
        return -1;
    };
    // Names are mostly asked as the database spells them, in capitals.
    const int i = find(name);
    return i >= 0 ? i : find(name.toUpper());
}

DbRow::DbRow(std::shared_ptr<const DbColumns> columns, std::vector<DbValue> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

bool DbRow::has(const QString& name) const {
    return columns_ && columns_->indexOf(name) >= 0;
}

const DbValue& DbRow::value(const QString& name) const {
    const int i = columns_ ? columns_->indexOf(name) : -1;
    if (i < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(name), QString());
    return values_[size_t(i)];
}

QString DbRow::text(const QString& name) const {
    return value(name).fieldText();
}
