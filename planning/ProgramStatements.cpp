/*
 * Builds the three grouped queries the planning file reads per key and prepares each one with
 * equality conditions on that key. The first gives a program's actions, from PPAACOES joined to
 * PPAPROG. The second gives an action's DESORC allocations by element, and the third gives an
 * element's allocations by source. When the run is set-based, the constructor also reads each
 * query once with no conditions into a KeyedRows keyed on the same columns. rowsOf then hands both
 * the per-key statement and the preloaded rows to KeyedRows::groupsOr, along with the key and
 * setBased_. Each key list feeds both the conditions and the KeyedRows key, so their columns must
 * stay in the same order.
 */
#include "planning/ProgramStatements.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace {

// The actions of the programs, grouped by program first.
SqlQuery actions() {
    // The four targets and four values are summed over each group of identical action codes and
    // texts. Two action rows that differ only in a column not selected here merge into one.
    SqlQuery q;
    q.select = QStringList{"b.coddiscri",
                           "a.codlo",
                           "a.funsubfun",
                           "a.projativ",
                           "a.produ",
                           "a.descri",
                           "a.unmed",
                           "sum(a.meta01) as meta01",
                           "sum(a.meta02) as meta02",
                           "sum(a.meta03) as meta03",
                           "sum(a.meta04) as meta04",
                           "sum(a.valor01) as valor01",
                           "sum(a.valor02) as valor02",
                           "sum(a.valor03) as valor03",
                           "sum(a.valor04) as valor04"};
    // The join ties each action to its program through codigo, and the per-program condition
    // filters on the program's coddiscri.
    q.from = QStringLiteral("ppaacoes a inner join ppaprog b on b.codigo = a.codigo");
    // Every selected column that is not aggregated must appear here for the sums to be valid.
    q.groupBy = QStringList{"b.coddiscri", "a.codlo",  "a.funsubfun", "a.projativ",
                            "a.produ",     "a.descri", "a.unmed"};
    return q;
}
// Takes one placeholder, bound to the program code that actionsOf passes.
const QStringList kProgramCondition = {QStringLiteral("b.coddiscri = ?")};

// The expense element of a DESORC row: "3.3.90.30.00" gives "339030".
const QString kElement = QStringLiteral(
    "SUBSTRING(A.CATEC FROM 1 FOR 1)||SUBSTRING(A.CATEC FROM 3 FOR 1)||SUBSTRING(A.CATEC FROM 5 "
    "FOR 2)||SUBSTRING(A.CATEC FROM 8 FOR 2)");

// The allocations of DESORC by action and element, and with `bySource` by source too, grouped
// by the action's codes first.
SqlQuery allocations(bool bySource) {
    // NATUREZA is the first character of PROJATIV and the project/activity code is the next four:
    // "12345" gives "1" and "2345".
    SqlQuery q;
    q.select = QStringList{"A.PROGRAMA AS CODPROGRAMA",
                           "A.PODER AS CODORGAO",
                           "A.ORGAO AS CODUNIDADE",
                           "A.FUNCAO AS CODFUNCAO",
                           "A.SUBFUNCAO AS CODSUBFUNCAO",
                           "SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS NATUREZA",
                           "SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS PROJATIV",
                           kElement + QStringLiteral(" AS ELEMENTO")};
    // FONGRUPO is selected and grouped only in the by-source form. Without it, each element's
    // DOTAC is summed across all sources.
    if (bySource)
        q.select << QStringLiteral("A.FONGRUPO AS FONTE");
    q.select << QStringLiteral("SUM(A.DOTAC) AS RECURSO");
    q.from = QStringLiteral("DESORC A");
    // Grouped by the same substring expressions the selected columns are built from, not by their
    // aliases.
    q.groupBy = QStringList{"A.PROGRAMA",
                            "A.PODER",
                            "A.ORGAO",
                            "A.FUNCAO",
                            "A.SUBFUNCAO",
                            "SUBSTRING(A.PROJATIV FROM 1 FOR 1)",
                            "SUBSTRING(A.PROJATIV FROM 2 FOR 4)",
                            "SUBSTRING(A.CATEC FROM 1 FOR 1)",
                            "SUBSTRING(A.CATEC FROM 3 FOR 1)",
                            "SUBSTRING(A.CATEC FROM 5 FOR 2)",
                            "SUBSTRING(A.CATEC FROM 8 FOR 2)"};
    if (bySource)
        q.groupBy << QStringLiteral("A.FONGRUPO");
    return q;
}
// Seven placeholders in the order of the action key. elementsOf and sourcesOf bind the caller's
// list in this order, so the list must hold these codes in this order.
const QStringList kActionConditions = {QStringLiteral("A.PROGRAMA = ?"),
                                       QStringLiteral("A.PODER = ?"),
                                       QStringLiteral("A.ORGAO = ?"),
                                       QStringLiteral("A.FUNCAO = ?"),
                                       QStringLiteral("A.SUBFUNCAO = ?"),
                                       QStringLiteral("SUBSTRING(A.PROJATIV FROM 1 FOR 1) = ?"),
                                       QStringLiteral("SUBSTRING(A.PROJATIV FROM 2 FOR 4) = ?")};
// Compared on the computed expression, so the bound element must be the six-character form, not
// CATEC as stored.
const QStringList kElementCondition = {kElement + QStringLiteral(" = ?")};

// Every key's groups in one reading, with the spread of the grouped texts that tells a group
// whose text the database's order would decide (see KeyedRows::findAll).
QString everyKey(SqlQuery q) {
    return KeyedRows::withShape(std::move(q)).text();
}

using K = KeyedRows::Kind;
// These are the SELECT aliases of allocations, in the same order as kActionConditions.
const std::vector<KeyedRows::Column> kActionKey = {
    {"CODPROGRAMA", K::Text}, {"CODORGAO", K::Text},     {"CODUNIDADE", K::Text},
    {"CODFUNCAO", K::Text},   {"CODSUBFUNCAO", K::Text}, {"NATUREZA", K::Text},
    {"PROJATIV", K::Text}};

}  // namespace

// The per-key statements are set up in both modes, so rowsOf always has a statement to hand to
// groupsOr.
ProgramStatements::ProgramStatements(Transaction& t, bool setBased)
    : actions_(t.prepareWhenUsed(actions().withConditions(kProgramCondition).text())),
      elements_(t.prepareWhenUsed(allocations(false).withConditions(kActionConditions).text())),
      sources_(t.prepareWhenUsed(
          allocations(true).withConditions(kActionConditions + kElementCondition).text())),
      setBased_(setBased) {
    // In per-key mode the three KeyedRows stay unloaded.
    if (!setBased_)
        return;
    Statement allActions = t.prepare(everyKey(actions()));
    // Programs are keyed on CODDISCRI alone, matching the single value that actionsOf passes.
    allActions_.load(allActions, {}, {{"CODDISCRI", K::Text}});
    Statement allElements = t.prepare(everyKey(allocations(false)));
    allElements_.load(allElements, {}, kActionKey);
    std::vector<KeyedRows::Column> elementKey = kActionKey;
    // The source read extends the action key with ELEMENTO, mirroring kActionConditions plus
    // kElementCondition.
    elementKey.push_back({"ELEMENTO", K::Text});
    Statement allSources = t.prepare(everyKey(allocations(true)));
    allSources_.load(allSources, {}, elementKey);
}

std::vector<DbRow> ProgramStatements::rowsOf(Statement& perKey, const KeyedRows& all,
                                             const QStringList& key) {
    return all.groupsOr(perKey, key, key, setBased_);
}

std::vector<DbRow> ProgramStatements::actionsOf(const QString& program) {
    return rowsOf(actions_, allActions_, {program});
}

std::vector<DbRow> ProgramStatements::elementsOf(const QStringList& action) {
    return rowsOf(elements_, allElements_, action);
}

std::vector<DbRow> ProgramStatements::sourcesOf(const QStringList& element) {
    return rowsOf(sources_, allSources_, element);
}
