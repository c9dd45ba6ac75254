#pragma once

#include <QString>
#include <QStringList>

// A condition of a query and the values it binds, in the order of its "?".
struct SqlCondition {
    QString text;
    QStringList params;
};

// A SELECT put together from its parts. A grouped reading of every key and the per-key query
// that shares its text are both composed from the same parts, so neither is derived by editing
// the other's text, and the grouped expressions are known without reading them back from it.
struct SqlQuery {
    QStringList select;   // the select list's items
    QString from;         // the tables and their joins
    QStringList where;    // conditions, joined with AND in this order
    QStringList groupBy;  // the grouped expressions
    QString tail;         // what follows the grouping: ORDER BY, a closing grouping term…

    QString text() const;
    // The same query with more conditions after its own.
    SqlQuery withConditions(const QStringList& more) const;
};
