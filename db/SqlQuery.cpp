/*
 * Renders a query's parts as SELECT text, adding WHERE, GROUP BY and the tail only when present,
 * and copies a query with extra AND conditions appended after its own.
 */
#include "db/SqlQuery.h"

QString SqlQuery::text() const {
    QString sql = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groupBy.join(u',');
    if (!tail.isEmpty())
        sql += u' ' + tail;
    return sql;
}

SqlQuery SqlQuery::withConditions(const QStringList& more) const {
    SqlQuery q = *this;
    q.where += more;
    return q;
}
