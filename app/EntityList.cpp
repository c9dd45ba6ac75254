/*
 * Reads every row of TABEMPRESA in one read-only transaction and finds an entity among the rows
 * that load returned, by its CODAUDESP text.
 */
#include "app/EntityList.h"

#include "db/Database.h"

namespace EntityList {

std::vector<DbRow> load(Database& database) {
    Transaction t = database.begin(TransactionMode::ReadOnly);
    Statement s = t.prepare(QStringLiteral("select * from tabempresa"));
    std::vector<DbRow> rows = s.rows();
    t.commit();
    return rows;
}

std::optional<DbRow> find(const std::vector<DbRow>& entities, const QString& codaudesp) {
    for (const DbRow& r : entities) {
        // The comparison is exact and case-sensitive; when two rows share a code, the earlier one
        // in load's order wins.
        if (r.text(QStringLiteral("CODAUDESP")) == codaudesp)
            return r;
    }
    return std::nullopt;
}

}  // namespace EntityList
