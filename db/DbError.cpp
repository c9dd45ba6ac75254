/*
 * Builds a DbError whose message adds the failing statement after the database's text when one is
 * given, keeping both parts readable separately.
 */
#include "db/DbError.h"

namespace {
QString compose(const QString& message, const QString& sql) {
    return sql.isEmpty() ? message : message + QStringLiteral("\nSQL: ") + sql;
}
}  // namespace

DbError::DbError(const QString& databaseMessage, const QString& sql, bool conversionError)
    : EnvironmentError(compose(databaseMessage, sql)),
      databaseMessage_(databaseMessage),
      sql_(sql),
      conversionError_(conversionError) {}
