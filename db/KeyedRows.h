#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "db/DbRow.h"
#include "db/SqlQuery.h"

class Statement;

// The rows of one query read once, found by the values that a lookup of one row would bind, so
// that a file asks the database once instead of once per row. Equality is the database's: text
// without its trailing blanks, numbers by value, null equal to nothing. A lookup's first row is
// only known here when one row has the key; with several the order of the database decides, and
// the caller asks the lookup itself, unless those rows are alike in every column.
class KeyedRows {
public:
    // Integer compares with "=", NullableInteger with "IS NOT DISTINCT FROM" (null finds null).
    enum class Kind { Text, Integer, NullableInteger };
    struct Column {
        const char* name;
        Kind kind;
    };
    enum class Found { None, One, Several };

    // Reads every row of the statement; `key` names the compared columns in the order the
    // lookup binds their values.
    void load(Statement& statement, const QStringList& params, std::vector<Column> key);
    // The rows whose key the values equal; `row` is set when there is exactly one, or several
    // alike in every column (any of them is then the first).
    Found find(const QStringList& values, const DbRow** row) const;
    // The first row of a lookup whose rows have no order: the row read here when the key has
    // exactly one, none when it has none, and the lookup's own first row (run with `params`)
    // when it has several or when `readHere` is false.
    std::optional<DbRow> firstOr(Statement& lookup, const QStringList& values,
                                 const QStringList& params, bool readHere = true) const;
    // Every row whose key the values equal, in the order the statement delivered them. False
    // when only the database can tell (a text it would convert to a number by its own rules).
    // A grouped query delivers its groups sorted by its grouping, so one read of it grouped by
    // the key and then by a per-key query's own grouping gives each key that query's rows.
    // A group's text is that of its first row in the sort, which is only fixed when every row
    // of the group has the same text: a grouped query read for findAll carries SHAPE_SPREAD
    // (see withShape), and a key with a group whose spread is not zero is left to the
    // per-key query (findAll answers false).
    bool findAll(const QStringList& values, std::vector<const DbRow*>* rows) const;
    // The rows of a grouped per-key query: those findAll gives when it can tell them and
    // `readHere` holds, otherwise the query's own rows (run with `params`).
    std::vector<DbRow> groupsOr(Statement& perKey, const QStringList& values,
                                const QStringList& params, bool readHere = true) const;
    // The first row of a grouped per-key query, the lowest group in its grouping's order: from
    // findAll when it can tell and `readHere` holds, otherwise the query's own first row.
    std::optional<DbRow> firstGroupOr(Statement& perKey, const QStringList& values,
                                      const QStringList& params, bool readHere = true) const;
    // A grouped query with SHAPE_SPREAD as its first column: over the group's rows, how far the
    // lengths of each grouped text spread, added up; of the given grouped texts, or of all its
    // grouped expressions. Texts that the database finds equal and that have the same length are
    // the same text, so a group with no spread has one text in each grouped column.
    static SqlQuery withShape(SqlQuery grouped, const QStringList& groupedTexts);
    static SqlQuery withShape(SqlQuery grouped);
    // Every row read whose key holds no null, in the order read.
    const std::vector<DbRow>& rows() const { return rows_; }

private:
    static QString shapeSpread(const QStringList& groupedTexts);
    enum class Lookup { Key, NoRow, Unknown };
    Lookup keyOf(const QStringList& values, QStringList* key) const;

    std::vector<Column> key_;
    std::vector<DbRow> rows_;
    QHash<QStringList, std::vector<int>> index_;
    QSet<QStringList> mixed_;
};
