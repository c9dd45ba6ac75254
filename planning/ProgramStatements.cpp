#include "planning/ProgramStatements.h"

#include "db/Transaction.h"

namespace {

const QString kActionsHead = QStringLiteral(
    "select b.coddiscri, a.codlo, a.funsubfun, a.projativ, a.produ, a.descri, "
    "a.unmed,sum(a.meta01) as meta01,sum(a.meta02) as meta02,sum(a.meta03) as meta03,sum(a.meta04) "
    "as meta04,sum(a.valor01) as valor01, sum(a.valor02) as valor02,sum(a.valor03) as valor03, "
    "sum(a.valor04) as valor04 from ppaacoes a inner join ppaprog b on b.codigo = a.codigo ");
const QString kActionsKey = QStringLiteral("where b.coddiscri = ? ");
const QString kActionsGrouping =
    QStringLiteral("group by b.coddiscri,a.codlo,a.funsubfun,a.projativ,a.produ,a.descri,a.unmed");

const QString kClassification = QStringLiteral(
    "SELECT A.PROGRAMA AS CODPROGRAMA,A.PODER AS CODORGAO,A.ORGAO AS CODUNIDADE,A.FUNCAO AS "
    "CODFUNCAO,A.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZA,SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS PROJATIV,SUBSTRING(A.CATEC FROM 1 FOR "
    "1)||SUBSTRING(A.CATEC FROM 3 FOR 1)||SUBSTRING(A.CATEC FROM 5 FOR 2)||SUBSTRING(A.CATEC FROM "
    "8 "
    "FOR 2) AS ELEMENTO,");

const QString kFrom = QStringLiteral("FROM DESORC A ");

const QString kActionConditions = QStringLiteral(
    "WHERE A.PROGRAMA = ? AND A.PODER = ? AND A.ORGAO = ? AND A.FUNCAO = ? AND "
    "A.SUBFUNCAO = ? AND SUBSTRING(A.PROJATIV FROM 1 FOR 1) = ? AND SUBSTRING(A.PROJATIV FROM 2 "
    "FOR "
    "4) = ? ");

const QString kElementCondition = QStringLiteral(
    "AND SUBSTRING(A.CATEC FROM 1 FOR 1)||SUBSTRING(A.CATEC FROM 3 FOR "
    "1)||SUBSTRING(A.CATEC FROM 5 FOR 2)||SUBSTRING(A.CATEC FROM 8 FOR 2) = "
    "? ");

const QString kGroupBy = QStringLiteral(
    "GROUP BY A.PROGRAMA, A.PODER,A.ORGAO,A.FUNCAO,A.SUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR "
    "1),SUBSTRING(A.PROJATIV FROM 2 FOR 4),SUBSTRING(A.CATEC FROM 1 FOR 1),SUBSTRING(A.CATEC FROM "
    "3 "
    "FOR 1),SUBSTRING(A.CATEC FROM 5 FOR 2),SUBSTRING(A.CATEC FROM 8 FOR 2)");

const QString kElementsSelect = QStringLiteral("SUM(A.DOTAC) as RECURSO ");
const QString kSourcesSelect = QStringLiteral("A.FONGRUPO AS FONTE,SUM(A.DOTAC) as RECURSO ");
const QString kSourcesGrouping = QStringLiteral(",A.FONGRUPO");

// The grouped texts of the elements; the sources group by the source too.
const QStringList kElementTexts = KeyedRows::groupedTerms(kGroupBy);

using K = KeyedRows::Kind;
const std::vector<KeyedRows::Column> kActionKey = {
    {"CODPROGRAMA", K::Text}, {"CODORGAO", K::Text},     {"CODUNIDADE", K::Text},
    {"CODFUNCAO", K::Text},   {"CODSUBFUNCAO", K::Text}, {"NATUREZA", K::Text},
    {"PROJATIV", K::Text}};

}  // namespace

ProgramStatements::ProgramStatements(Transaction& t, bool setBased)
    : actions_(t.prepareWhenUsed(kActionsHead + kActionsKey + kActionsGrouping)),
      elements_(t.prepareWhenUsed(kClassification + kElementsSelect + kFrom + kActionConditions +
                                  kGroupBy)),
      sources_(t.prepareWhenUsed(kClassification + kSourcesSelect + kFrom + kActionConditions +
                                 kElementCondition + kGroupBy + kSourcesGrouping)),
      setBased_(setBased) {
    if (!setBased_)
        return;
    Statement actions =
        t.prepare(KeyedRows::withShape(kActionsHead,
                                       {QStringLiteral("b.coddiscri"), QStringLiteral("a.codlo"),
                                        QStringLiteral("a.funsubfun"), QStringLiteral("a.projativ"),
                                        QStringLiteral("a.produ"), QStringLiteral("a.descri"),
                                        QStringLiteral("a.unmed")}) +
                  kActionsGrouping);
    allActions_.load(actions, {}, {{"CODDISCRI", K::Text}});
    Statement elements = t.prepare(KeyedRows::withShape(kClassification, kElementTexts) +
                                   kElementsSelect + kFrom + kGroupBy);
    allElements_.load(elements, {}, kActionKey);
    std::vector<KeyedRows::Column> elementKey = kActionKey;
    elementKey.push_back({"ELEMENTO", K::Text});
    Statement sources =
        t.prepare(KeyedRows::withShape(kClassification, QStringList(kElementTexts)
                                                            << QStringLiteral("A.FONGRUPO")) +
                  kSourcesSelect + kFrom + kGroupBy + kSourcesGrouping);
    allSources_.load(sources, {}, elementKey);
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
