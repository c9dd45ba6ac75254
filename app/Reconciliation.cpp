#include "app/Reconciliation.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>

#include "app/FileRecords.h"
#include "balance/BalanceFiles.h"
#include "db/Transaction.h"
#include "output/EnvironmentError.h"
#include "run/RunContext.h"

namespace {

using Severity = Finding::Severity;

// The values a query is bound with, in the order of its "?".
enum class Param { Entity, First, Last, Year, LastDay };

// The card B of each row, joined on its primary key: it neither leaves out a row whose card
// exists nor counts one twice. The cards each file reads: the budgetary ones, those of the
// commitments of earlier years kept on the 3211 account, and for the liquidation files both.
const QString kCard = QStringLiteral(" JOIN DESDIS B ON B.FICHA = A.FICHA");
const QString kBudget = QStringLiteral("B.EXTRA = 'N'");
const QString kBudgetCard = QStringLiteral("B.EMPRESA = ? AND ") + kBudget;
const QString kRemainderCard =
    QStringLiteral("B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211'");
const QString kLiquidationCard = QStringLiteral("(%1 OR (%2))").arg(kBudget, kRemainderCard);

// Revenue cards of the budget: the extra-budgetary ones (retentions) have no heading in RECTAB
// and are reported by the extra-budgetary file.
const QString kBudgetRevenue = QStringLiteral("COALESCE(EXTRA, 'N') <> 'S'");

QString inPeriod(const QString& column) {
    return QStringLiteral("EXTRACT(MONTH FROM %1) BETWEEN ? AND ?").arg(column);
}
QString ofYear(const QString& column) {
    return QStringLiteral("EXTRACT(YEAR FROM %1) = ?").arg(column);
}

// One read of a source table that gives several totals at once, one column each, every total
// under its own conditions (conditional sums): a table is scanned once however many files draw
// on it. The joins are on primary keys only, so none leaves a row out or counts one twice.
struct SourceQuery {
    const char* name;
    QString sql;
    std::vector<Param> params;
};

// A field's total over the file's records of one type, against the sum of source totals, each
// named "QUERY.COLUMN". Without a field, the count of the records.
struct TotalRule {
    const char* file;
    const char* record;
    const char* field;  // null: the count
    std::vector<const char*> columns;
};

// Rows of the period that no record of the file reports, found by one read of a source table
// for every rule on that table (a scan): the rule's own column of the scan (R0, R1…) is 1 on the
// rows that break it. The scan names what it can of FICHA, EMPENHO, DATA and VALOR, and the
// rule's DETALHE in its own column; `what` says why the row is left out, with %1 for DETALHE.
struct MissingRule {
    const char* file;
    int scan;            // index in missingScans()
    const char* flag;    // "R0"
    const char* detail;  // the column of DETALHE, or null
    const char* what;
};

struct MissingScan {
    QString sql;
    std::vector<Param> params;
};

// A parent record's amount against the sum of its children's, between one parent and the next
// record of its level or above.
struct NestedRule {
    const char* file;
    const char* parent;
    const char* parentField;
    const char* child;
    const char* childField;
};

QString sumIf(const QString& condition, const char* value, const char* column) {
    return QStringLiteral("SUM(CASE WHEN %1 THEN %2 END) AS %3")
        .arg(condition, QLatin1String(value), QLatin1String(column));
}

// The period's values, bound once and converted once, for the conditions of a source query's
// sums, which test every row: P.M1 and P.M2 the first and last month, P.Y the year, P.D the
// period's last day, P.E the entity.
const QString kPeriodValues = QStringLiteral(
    " CROSS JOIN (SELECT CAST(? AS INTEGER) AS M1, CAST(? AS INTEGER) AS M2, CAST(? AS INTEGER) "
    "AS Y, CAST(? AS DATE) AS D, CAST(? AS INTEGER) AS E FROM RDB$DATABASE) P");

QString monthOfPeriod(const char* column) {
    return QStringLiteral("EXTRACT(MONTH FROM %1) BETWEEN P.M1 AND P.M2")
        .arg(QLatin1String(column));
}
QString monthBefore(const char* column) {
    return QStringLiteral("EXTRACT(MONTH FROM %1) < P.M1").arg(QLatin1String(column));
}
// The period's months of the fiscal year.
QString periodOfYear(const char* column) {
    return monthOfPeriod(column) +
           QStringLiteral(" AND EXTRACT(YEAR FROM %1) = P.Y").arg(QLatin1String(column));
}

const std::vector<SourceQuery>& sourceQueries() {
    using P = Param;
    static const std::vector<SourceQuery> queries = [] {
        const QString& budget = kBudget;
        const QString also = QStringLiteral(" AND ");
        // Receipts of the budget's revenue cards, which REC reads by month alone.
        const QString revenue = QStringLiteral("COALESCE(B.EXTRA, 'N') <> 'S'");
        const QString receipts =
            QStringLiteral(
                "SELECT %1, %2 FROM RECEIT A JOIN RECDIS B ON B.FICHA = A.FICHA%3 "
                "WHERE B.EMPRESA = P.E")
                .arg(sumIf(revenue + also + monthOfPeriod("A.DTREC"), "A.VAREC", "ARRECADADO"),
                     sumIf(revenue + also + monthBefore("A.DTREC"), "A.VAREC", "ACUMULADO"),
                     kPeriodValues);
        // Alterations: DSP's by month, AOC's by month and year.
        const QString alterations =
            QStringLiteral("SELECT %1, %2, %3, %4 FROM DESALD A%5%6 WHERE B.EMPRESA = P.E AND %7")
                .arg(sumIf(monthOfPeriod("A.DTLAN") + QStringLiteral(" AND A.VALOR >= 0"),
                           "A.VALOR", "ACRESCIMOS"),
                     sumIf(monthOfPeriod("A.DTLAN") + QStringLiteral(" AND A.VALOR < 0"), "A.VALOR",
                           "REDUCOES"),
                     sumIf(monthBefore("A.DTLAN"), "A.VALOR", "ANTES"),
                     sumIf(periodOfYear("A.DTLAN"), "A.VALOR", "ALTERACOES"), kCard, kPeriodValues,
                     budget);
        // Commitment entries: the budget's by month (DSP) and by month and year (EMP, ANL), those
        // before the period, the commitments of earlier years kept on the 3211 account (RSP,
        // every one of them), and the count of the period's budget entries naming a work (COB).
        const QString dspMonth = budget + also + monthOfPeriod("A.DATAE");
        const QString month = budget + also + periodOfYear("A.DATAE");
        const QString remainder = kRemainderCard + QStringLiteral(" AND A.VADEM > 0");
        const QString commitments =
            QStringLiteral(
                "SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM DESPES A%9%10 WHERE "
                "B.EMPRESA = P.E")
                .arg(sumIf(dspMonth + QStringLiteral(" AND A.VADEM >= 0"), "A.VADEM", "EMPENHADO"),
                     sumIf(dspMonth + QStringLiteral(" AND A.VADEM < 0"), "A.VADEM", "ANULADO"),
                     sumIf(month + QStringLiteral(" AND A.VADEM > 0"), "A.VADEM", "EMP"),
                     sumIf(month + QStringLiteral(" AND A.VADEM < 0"), "A.VADEM", "ANL"),
                     sumIf(budget + also + monthBefore("A.DATAE"), "A.VADEM", "ANTES"),
                     sumIf(remainder, "A.VADEM", "RESTOS"),
                     sumIf(remainder, "A.VAPAG", "RESTOSPAGOS"),
                     QStringLiteral("COUNT(CASE WHEN %1 AND A.CODOBRA IS NOT NULL THEN 1 END) AS "
                                    "OBRAS")
                         .arg(month),
                     kCard, kPeriodValues);
        // Liquidations: of the period on budget cards and on the cards of earlier years'
        // commitments; their cancellations of the period on budget cards, and on the cards of
        // earlier years' commitments every one up to the period's last day.
        const QString liquidations =
            QStringLiteral("SELECT %1, %2 FROM VIEWLIQ A%3%4 WHERE B.EMPRESA = P.E")
                .arg(sumIf(periodOfYear("A.DATAE") + QStringLiteral(" AND A.VADEM > 0 AND ") +
                               kLiquidationCard,
                           "A.VADEM", "LIQUIDADO"),
                     sumIf(QStringLiteral("A.VADEM < 0 AND ((") + periodOfYear("A.DATAE") + also +
                               budget + QStringLiteral(") OR (A.DATAE <= P.D AND ") +
                               kRemainderCard + QStringLiteral("))"),
                           "A.VADEM", "ANULADO"),
                     kCard, kPeriodValues);
        // Payment shares of the period, of every card of the entity, through their commitment.
        // The period stays in the WHERE clause, where it leads the join from the shares.
        const QString payments =
            QStringLiteral(
                "SELECT %1, %2 FROM RATEIO_PAGAMENTO R JOIN DESPES A ON A.PKEMP = "
                "R.PKEMP%3 WHERE %4 AND %5 AND B.EMPRESA = ?")
                .arg(sumIf(QStringLiteral("R.VALOR > 0"), "R.VALOR", "PAGO"),
                     sumIf(QStringLiteral("R.VALOR < 0"), "R.VALOR", "ANULADO"), kCard,
                     inPeriod(QStringLiteral("R.DTLAN")), ofYear(QStringLiteral("R.DTLAN")));
        // Invoices of the period on budget commitments: an invoice (its commitment entry,
        // number, series and date) counts its commitment entry's amount once however many rows
        // it has, as the file's records do.
        const QString invoices =
            QStringLiteral(
                "SELECT SUM(N.VALOR) AS ASSOCIADO, SUM(A.VADEM) AS EMPENHADO FROM "
                "(SELECT PKEMP, SUM(VALOR) AS VALOR FROM NOTA WHERE %3 AND %4 GROUP BY "
                "PKEMP, NOTA, SERIE, DTLAN) N JOIN DESPES A ON A.PKEMP = N.PKEMP%1 "
                "WHERE B.EMPRESA = ? AND %2")
                .arg(kCard, budget, inPeriod(QStringLiteral("DTLAN")),
                     ofYear(QStringLiteral("DTLAN")));
        const std::vector<P> period = {P::First, P::Last, P::Year, P::LastDay, P::Entity};
        return std::vector<SourceQuery>{
            {"RECDIS",
             QStringLiteral("SELECT SUM(TOTOR) AS PREVISTO FROM RECDIS WHERE EMPRESA = ? AND %1")
                 .arg(kBudgetRevenue),
             {P::Entity}},
            {"RECEIT", receipts, period},
            {"DESDIS",
             QStringLiteral("SELECT SUM(DOTAC) AS DOTACAO FROM DESDIS WHERE EMPRESA = ? AND "
                            "EXTRA = 'N'"),
             {P::Entity}},
            {"DESALD", alterations, period},
            {"DESPES", commitments, period},
            {"VIEWLIQ", liquidations, period},
            {"RATEIO", payments, {P::First, P::Last, P::Year, P::Entity}},
            {"DESCON",
             QStringLiteral("SELECT SUM(SALDOINICIAL) AS INICIAL, SUM(SALDO) AS FINAL FROM "
                            "DESCON WHERE EMPRESA = ?"),
             {P::Entity}},
            {"NOTA", invoices, {P::First, P::Last, P::Year, P::Entity}},
        };
    }();
    return queries;
}

const std::vector<TotalRule>& totalRules() {
    static const std::vector<TotalRule> rules = {
        {"REC", "10", "VLPREVISTO", {"RECDIS.PREVISTO"}},
        {"REC", "10", "VLARRECADADO", {"RECEIT.ARRECADADO"}},
        {"REC", "10", "VLACUMULADO", {"RECEIT.ACUMULADO"}},
        {"DSP", "10", "TOTALACAO", {"DESDIS.DOTACAO"}},
        {"DSP", "12", "TOTALORCADO", {"DESDIS.DOTACAO"}},
        {"DSP", "12", "VRACRESCIMOS", {"DESALD.ACRESCIMOS"}},
        {"DSP", "12", "VRREDUCOES", {"DESALD.REDUCOES"}},
        {"DSP", "12", "VRACUMULADO", {"DESDIS.DOTACAO", "DESALD.ANTES", "DESPES.ANTES"}},
        {"DSP", "12", "VLEMPENHO", {"DESPES.EMPENHADO"}},
        {"DSP", "12", "VLANULA", {"DESPES.ANULADO"}},
        {"EMP", "10", "VLRBRUTO", {"DESPES.EMP"}},
        {"EMP", "11", "VALOR", {"DESPES.EMP"}},
        {"ANL", "10", "VLRBRUTO", {"DESPES.ANL"}},
        {"CTB", "10", "SALDOINICIAL", {"DESCON.INICIAL"}},
        {"CTB", "10", "SALDOFINAL", {"DESCON.FINAL"}},
        {"NTF", "10", "VALORTOTAL", {"NOTA.EMPENHADO"}},
        {"NTF", "10", "VALORASSOCIADO", {"NOTA.ASSOCIADO"}},
        {"LQD", "10", "VALORLIQ", {"VIEWLIQ.LIQUIDADO"}},
        {"ALQ", "10", "VALORLIQ", {"VIEWLIQ.ANULADO"}},
        {"OPS", "10", "VALOR", {"RATEIO.PAGO"}},
        {"AOP", "10", "VALOR", {"RATEIO.ANULADO"}},
        {"RSP", "10", "VLRORIGINAL", {"DESPES.RESTOS"}},
        {"RSP", "10", "VLRPAGO", {"DESPES.RESTOSPAGOS"}},
        {"COB", "10", nullptr, {"DESPES.OBRAS"}},
        {"AOC", "11", "VRALTERACAO", {"DESALD.ALTERACOES"}},
    };
    return rules;
}

// A rule's column of a scan: 1 when the row breaks it.
QString flag(const QString& condition, const char* column) {
    return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END AS %2")
        .arg(condition, QLatin1String(column));
}

// The scans, in the order of the rules that read them; each joins its conditions with OR.
enum Scan { RevenueCards, ExpenseCards, Commitments, Liquidations, Payments, ExtraReceipts };

const std::vector<MissingScan>& missingScans() {
    using P = Param;
    static const std::vector<MissingScan> scans = [] {
        const QString periodEntries = inPeriod(QStringLiteral("A.DATAE")) +
                                      QStringLiteral(" AND ") + ofYear(QStringLiteral("A.DATAE"));
        const QString noCreditor =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM DESFOR C WHERE C.CODIF = A.CODIF)");
        const QString noCommitment =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM DESPES E WHERE E.PKEMP = A.PKEMP)");
        const QString undatedCommitment = QStringLiteral(
            "EXISTS (SELECT 1 FROM DESPES E WHERE E.PKEMP = A.PKEMP AND E.DATAE IS NULL)");
        const QString noAction = QStringLiteral(
            "NOT EXISTS (SELECT 1 FROM TABPROJATIV C WHERE C.PROJATIV = A.PROJATIV)");
        const QString noUnit = QStringLiteral(
            "NOT EXISTS (SELECT 1 FROM TABORGAO B WHERE B.PODER = A.PODER AND B.ORGAO = A.ORGAO)");
        const QString& budget = kBudget;
        // Commitment entries are read once for every rule on them. Each rule reads the period's
        // entries or those without a date, so the scan keeps only those before it looks their
        // card up; within it, a dated entry is one of the period. A card that is not in DESDIS
        // leaves the entry without one.
        const QString periodOrUndated =
            QStringLiteral("(A.DATAE IS NULL OR (%1))").arg(periodEntries);
        const QString ofPeriod = QStringLiteral("A.DATAE IS NOT NULL");
        const QString undated =
            kBudgetCard + QStringLiteral(" AND A.DATAE IS NULL AND A.VADEM > 0");
        const QString unknownCreditor = QStringLiteral("%1 AND A.VADEM > 0 AND %2 AND %3")
                                            .arg(kBudgetCard, ofPeriod, noCreditor);
        const QString unknownCreditorOfCancellation =
            QStringLiteral("%1 AND A.VADEM < 0 AND %2 AND %3")
                .arg(kBudgetCard, ofPeriod, noCreditor);
        const QString withoutCard =
            QStringLiteral("B.FICHA IS NULL AND A.VADEM > 0 AND ") + ofPeriod;
        // EXT reads the extra-budgetary cards' entries with the title of their ledger account:
        // an account not in the chart (CONPLA) leaves its entries out.
        const QString noAccount =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM CONPLA C WHERE C.BALCO = B.BALCO)");
        const QString extraWithoutAccount =
            QStringLiteral("B.EMPRESA = ? AND B.EXTRA = 'S' AND %1 AND %2")
                .arg(ofPeriod, noAccount);
        // Liquidations, on budget cards and on the cards of earlier years' commitments, and
        // their cancellations on budget cards: those of the period, and those without a date,
        // read as the commitment entries are.
        const QString liquidationOf =
            QStringLiteral("A.VADEM > 0 AND %1 AND %2").arg(ofPeriod, kLiquidationCard);
        const QString cancellationNotFound =
            QStringLiteral("A.VADEM < 0 AND %1 AND %2 AND %3").arg(ofPeriod, budget, noCommitment);
        const QString liquidationNotFound = liquidationOf + QStringLiteral(" AND ") + noCommitment;
        const QString liquidationUndatedCommitment =
            liquidationOf + QStringLiteral(" AND ") + undatedCommitment;
        const QString undatedLiquidation =
            QStringLiteral("A.DATAE IS NULL AND A.VADEM > 0 AND ") + kLiquidationCard;
        // Payment shares of a commitment, or of a card, that is not in the database.
        const QString unpaid = QStringLiteral(
            "NOT EXISTS (SELECT 1 FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA WHERE A.PKEMP = "
            "R.PKEMP)");
        const auto anyOf = [](const QStringList& conditions) {
            return QStringLiteral("((") + conditions.join(QStringLiteral(") OR (")) +
                   QStringLiteral("))");
        };
        std::vector<MissingScan> out(6);
        out[RevenueCards] = {
            QStringLiteral("SELECT A.FICHA, A.CODRE AS DETALHE, A.TOTOR AS VALOR, 1 AS R0 FROM "
                           "RECDIS A WHERE A.EMPRESA = ? AND %1 AND NOT EXISTS (SELECT 1 FROM "
                           "RECTAB B WHERE B.CODRE = A.CODRE)")
                .arg(kBudgetRevenue),
            {P::Entity}};
        out[ExpenseCards] = {
            QStringLiteral("SELECT A.FICHA, A.PROJATIV AS D0, A.PODER || '.' || A.ORGAO AS D1, "
                           "A.DOTAC AS VALOR, %1, %2 FROM DESDIS A WHERE A.EMPRESA = ? AND "
                           "A.EXTRA = 'N' AND %3")
                .arg(flag(noAction, "R0"), flag(noUnit, "R1"), anyOf({noAction, noUnit})),
            {P::Entity}};
        out[Commitments] = {
            QStringLiteral("SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS VALOR, "
                           "A.CODIF AS D0, B.BALCO AS D1, %1, %2, %3, %4, %5 FROM DESPES A LEFT "
                           "JOIN DESDIS B ON B.FICHA = A.FICHA WHERE %6 AND %7")
                .arg(flag(undated, "R0"), flag(unknownCreditor, "R1"),
                     flag(unknownCreditorOfCancellation, "R2"), flag(withoutCard, "R3"),
                     flag(extraWithoutAccount, "R4"), periodOrUndated,
                     anyOf({undated, unknownCreditor, unknownCreditorOfCancellation, withoutCard,
                            extraWithoutAccount})),
            {P::Entity, P::Entity, P::Entity, P::Entity, P::First, P::Last, P::Year, P::Entity,
             P::Entity, P::Entity, P::Entity}};
        out[Liquidations] = {
            QStringLiteral("SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS VALOR, "
                           "%1, %2, %3, %4 FROM VIEWLIQ A%5 WHERE B.EMPRESA = ? AND %6 AND %7")
                .arg(flag(cancellationNotFound, "R0"), flag(liquidationNotFound, "R1"),
                     flag(liquidationUndatedCommitment, "R2"), flag(undatedLiquidation, "R3"),
                     kCard, periodOrUndated,
                     anyOf({cancellationNotFound, liquidationNotFound, liquidationUndatedCommitment,
                            undatedLiquidation})),
            {P::Entity, P::First, P::Last, P::Year}};
        const QString paymentsOfPeriod = inPeriod(QStringLiteral("R.DTLAN")) +
                                         QStringLiteral(" AND ") +
                                         ofYear(QStringLiteral("R.DTLAN"));
        out[Payments] = {
            QStringLiteral("SELECT R.NEMPG AS EMPENHO, R.ORDPG AS DETALHE, R.DTLAN AS DATA, "
                           "R.VALOR, %1, %2 FROM RATEIO_PAGAMENTO R WHERE R.VALOR <> 0 AND %3 AND "
                           "%4")
                .arg(flag(QStringLiteral("R.VALOR > 0"), "R0"),
                     flag(QStringLiteral("R.VALOR < 0"), "R1"), paymentsOfPeriod, unpaid),
            {P::First, P::Last, P::Year}};
        out[ExtraReceipts] = {
            QStringLiteral("SELECT A.FICHA, A.DTLAN AS DATA, A.VAREC AS VALOR, B.BALCO AS DETALHE, "
                           "1 AS R0 FROM RECEIT A JOIN RECDIS B ON B.FICHA = A.FICHA WHERE "
                           "B.EMPRESA = ? AND B.EXTRA = 'S' AND %1 AND %2 AND EXISTS (SELECT 1 "
                           "FROM VIEWVAPAG V WHERE V.PKEMP = A.PKEMP) AND %3")
                .arg(inPeriod(QStringLiteral("A.DTLAN")), ofYear(QStringLiteral("A.DTLAN")),
                     noAccount),
            {P::Entity, P::First, P::Last, P::Year}};
        return out;
    }();
    return scans;
}

// In the order each file lists its findings.
const std::vector<MissingRule>& missingRules() {
    static const std::vector<MissingRule> rules = {
        {"REC", RevenueCards, "R0", "DETALHE",
         "a ficha de receita não entra no REC: a receita \"%1\" não está em RECTAB"},
        {"DSP", ExpenseCards, "R0", "D0",
         "a ficha não entra no DSP: a ação \"%1\" não está em TABPROJATIV"},
        {"DSP", ExpenseCards, "R1", "D1",
         "a ficha não entra no DSP: a unidade \"%1\" não está em TABORGAO"},
        {"EMP", Commitments, "R0", nullptr, "o empenho não tem data e não entra em nenhum EMP"},
        {"EMP", Commitments, "R3", nullptr,
         "o empenho não entra no EMP: a ficha não está em DESDIS"},
        {"EMP", Commitments, "R1", "D0",
         "o empenho não entra no EMP: o credor \"%1\" não está em DESFOR"},
        {"ANL", Commitments, "R2", "D0",
         "a anulação não entra no ANL: o credor \"%1\" não está em DESFOR"},
        {"ALQ", Liquidations, "R0", nullptr,
         "a anulação de liquidação não entra no ALQ: o empenho não está em DESPES"},
        {"OPS", Payments, "R0", "DETALHE",
         "o pagamento da ordem %1 não entra em nenhum OPS: o empenho pago ou a sua ficha não "
         "está no banco de dados"},
        {"AOP", Payments, "R1", "DETALHE",
         "a anulação da ordem %1 não entra em nenhum AOP: o empenho ou a sua ficha não está "
         "no banco de dados"},
        {"LQD", Liquidations, "R1", nullptr,
         "a liquidação não entra no LQD: o empenho liquidado não está em DESPES"},
        {"LQD", Liquidations, "R2", nullptr,
         "a liquidação é de um empenho sem data, que nenhum EMP informa"},
        {"LQD", Liquidations, "R3", nullptr, "a liquidação não tem data e não entra em nenhum LQD"},
        {"EXT", ExtraReceipts, "R0", "DETALHE",
         "a receita extraorçamentária não entra no EXT: a conta \"%1\" da ficha não está em "
         "CONPLA"},
        {"EXT", Commitments, "R4", "D1",
         "o empenho extraorçamentário não entra no EXT: a conta \"%1\" da ficha não está em "
         "CONPLA"},
    };
    return rules;
}

const std::vector<NestedRule>& nestedRules() {
    static const std::vector<NestedRule> rules = {
        {"DSP", "10", "TOTALACAO", "11", "TOTALORCADO"},
        {"DSP", "11", "TOTALORCADO", "12", "TOTALORCADO"},
        {"EMP", "10", "VLRBRUTO", "11", "VALOR"},
    };
    return rules;
}

QStringList bound(const std::vector<Param>& params, const Reconciliation::Period& p) {
    QStringList out;
    for (Param param : params) {
        switch (param) {
            case Param::Entity:
                out << p.empresa;
                break;
            case Param::First:
                out << p.firstMonth();
                break;
            case Param::Last:
                out << p.lastMonth();
                break;
            case Param::Year:
                out << p.exercicio;
                break;
            case Param::LastDay: {
                const QDate first(p.exercicio.toInt(), p.lastMonth().toInt(), 1);
                out << first.addDays(first.daysInMonth() - 1).toString(Qt::ISODate);
                break;
            }
        }
    }
    return out;
}

// A delivered file's lines, without their line ends.
// A file of the delivery, its records read against its layout.
struct DeliveredFile {
    QString name;
    std::vector<FileRecord> records;

    // The field of a record as an amount; nothing for a record of another type, too short, or a
    // text that is not one (the layout check reports those).
    std::optional<Decimal> amount(size_t line, const char* recordType, const char* field) const {
        if (!isType(line, recordType) || !records[line].layout || !records[line].fieldNamed(field))
            return std::nullopt;
        return FileRecords::amount(records[line].field(field));
    }
    bool isType(size_t line, const char* recordType) const {
        return records[line].text.startsWith(QLatin1String(recordType));
    }
    // The records of these types whose fields are not where their layout puts them (the layout
    // check blocks them): no total of theirs is compared.
    int outOfLayout(std::initializer_list<const char*> recordTypes) const {
        int n = 0;
        for (size_t i = 0; i < records.size(); ++i)
            for (const char* type : recordTypes)
                if (isType(i, type) && records[i].layout && !records[i].fieldsInPlace())
                    ++n;
        return n;
    }
};

std::optional<DeliveredFile> readFile(const QString& folder, const QString& code,
                                      const Reconciliation::Period& p) {
    const QString wanted = code + p.mes + p.twoDigitYear() + QStringLiteral(".TXT");
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw EnvironmentError(
                QStringLiteral("Não foi possível ler o arquivo %1: %2")
                    .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        return DeliveredFile{name, FileRecords::read(*BalanceFiles::layout(code), f.readAll())};
    }
    return std::nullopt;
}

QString withDetail(const QString& what, const QString& detail) {
    return what.contains(QLatin1String("%1")) ? what.arg(detail) : what;
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A revenue heading as REC writes it: the code without its separators.
QString headingOf(const char* codre) {
    return QStringLiteral(
               "SUBSTRING(%1 FROM 1 FOR 4)||SUBSTRING(%1 FROM 6 FOR 2)||SUBSTRING(%1 FROM 9 FOR 2)")
        .arg(QLatin1String(codre));
}

// The entity's revenue cards that REC reads, by heading.
const QString kHeadingCards =
    QStringLiteral(
        "SELECT A.FICHA, %1 AS RUBRICA FROM RECDIS A WHERE A.EMPRESA = ? AND EXISTS (SELECT 1 FROM "
        "RECTAB B WHERE B.CODRE = A.CODRE)")
        .arg(headingOf("A.CODRE"));

// The receipts of one heading's cards, card by card, in the period and before it.
const QString kHeadingReceipts =
    QStringLiteral(
        "SELECT A.FICHA, A.CODRE, SUM(CASE WHEN EXTRACT(MONTH FROM R.DTREC) BETWEEN ? AND ? THEN "
        "R.VAREC END) AS ARRECADADO, SUM(CASE WHEN EXTRACT(MONTH FROM R.DTREC) < ? THEN R.VAREC "
        "END) AS ACUMULADO FROM RECDIS A LEFT JOIN RECEIT R ON R.FICHA = A.FICHA WHERE A.EMPRESA "
        "= ? AND %1 = ? AND EXISTS (SELECT 1 FROM RECTAB B WHERE B.CODRE = A.CODRE) GROUP BY "
        "A.FICHA, A.CODRE ORDER BY A.FICHA")
        .arg(headingOf("A.CODRE"));

class Checker {
public:
    Checker(Transaction& t, const Reconciliation::Period& p, const QString& folder)
        : t_(t), p_(p), folder_(folder) {}

    Reconciliation::Result run() {
        for (const char* code : {"REC", "DSP", "AOC", "COB", "EMP", "ANL", "CTB", "NTF", "EXT",
                                 "LQD", "ALQ", "OPS", "AOP", "RSP"}) {
            const std::optional<DeliveredFile> file =
                readFile(folder_, QString::fromLatin1(code), p_);
            if (!file)
                continue;
            // REC's cards left out of a heading are named first: the totals they explain to the
            // cent need no warning of their own.
            if (qstrcmp(code, "REC") == 0)
                headingsOfSeveralCards(*file);
            for (const TotalRule& r : totalRules())
                if (qstrcmp(r.file, code) == 0)
                    total(*file, r);
            for (const NestedRule& r : nestedRules())
                if (qstrcmp(r.file, code) == 0)
                    nested(*file, r);
            for (const MissingRule& r : missingRules())
                if (qstrcmp(r.file, code) == 0)
                    missing(*file, r);
        }
        return std::move(result_);
    }

private:
    void total(const DeliveredFile& file, const TotalRule& r) {
        if (r.field && notCompared(file, {r.record}, QLatin1String(r.field)))
            return;
        Reconciliation::Total t{file.name, QLatin1String(r.record), QLatin1String(r.field), {}, {}};
        for (size_t i = 0; i < file.records.size(); ++i) {
            if (!r.field && file.isType(i, r.record))
                t.fileTotal = t.fileTotal + Decimal::fromInteger(1);
            else if (const std::optional<Decimal> d =
                         r.field ? file.amount(i, r.record, r.field) : std::nullopt)
                t.fileTotal = t.fileTotal + *d;
        }
        t.databaseTotal = databaseTotal(r);
        // A difference that is exactly the left-out cards' is already named by them.
        const bool explainedByCards =
            r.field && t.difference() == -explained(file.name, QLatin1String(r.field));
        if (!t.agrees() && !explainedByCards) {
            if (!r.field)
                warn(file.name, 0, QString(),
                     QStringLiteral("o arquivo tem %1 registros \"%2\" e o banco de dados %3 "
                                    "(diferença %4)")
                         .arg(t.fileTotal.plainText(u','))
                         .arg(t.recordType)
                         .arg(t.databaseTotal.plainText(u','), t.difference().plainText(u',')),
                     {});
            else
                warn(file.name, 0, t.field,
                     QStringLiteral(
                         "a soma de %1 dos registros \"%2\" é %3 no arquivo e %4 no banco "
                         "de dados (diferença %5)")
                         .arg(t.field, t.recordType, Reconciliation::amountText(t.fileTotal),
                              Reconciliation::amountText(t.databaseTotal),
                              Reconciliation::amountText(t.difference())),
                     {});
        }
        result_.totals.push_back(std::move(t));
    }

    Decimal databaseTotal(const TotalRule& r) {
        Decimal total;
        for (const char* name : r.columns) {
            const QString column = QString::fromLatin1(name);
            const qsizetype dot = column.indexOf(u'.');
            total = total + sourceTotals(column.left(dot)).at(column.mid(dot + 1));
        }
        return total;
    }

    // The totals of one source query, read once.
    const std::map<QString, Decimal>& sourceTotals(const QString& name) {
        const auto known = sources_.find(name);
        if (known != sources_.end())
            return known->second;
        std::map<QString, Decimal>& totals = sources_[name];
        for (const SourceQuery& q : sourceQueries()) {
            if (name != QLatin1String(q.name))
                continue;
            if (const std::optional<DbRow> row = t_.first(q.sql, bound(q.params, p_)))
                for (int c = 0; c < row->size(); ++c)
                    totals[row->columns().at(c).name] = row->at(c).toDecimal();
        }
        return totals;
    }

    // REC reads the receipts of a heading's first card only: the other cards of a heading with
    // several are left out of the file. Each heading whose record matches one of its cards names
    // the others that collected something.
    void headingsOfSeveralCards(const DeliveredFile& file) {
        std::map<QString, int> cards;
        for (const DbRow& row : t_.prepare(kHeadingCards).rows({p_.empresa}))
            ++cards[row.text(QStringLiteral("RUBRICA"))];
        Statement receipts = t_.prepare(kHeadingReceipts);
        for (size_t i = 0; i < file.records.size(); ++i) {
            const std::optional<Decimal> collected = file.amount(i, "10", "VLARRECADADO");
            const std::optional<Decimal> accumulated = file.amount(i, "10", "VLACUMULADO");
            const auto heading = cards.find(file.records[i].field("RUBRICA"));
            if (!collected || !accumulated || heading == cards.end() || heading->second < 2)
                continue;
            std::vector<DbRow> amounts = receipts.rows(
                {p_.firstMonth(), p_.lastMonth(), p_.firstMonth(), p_.empresa, heading->first});
            const auto reported = std::find_if(amounts.begin(), amounts.end(), [&](const DbRow& r) {
                return r.value(QStringLiteral("ARRECADADO")).toDecimal() == *collected &&
                       r.value(QStringLiteral("ACUMULADO")).toDecimal() == *accumulated;
            });
            if (reported == amounts.end())
                continue;
            QStringList leftOut;
            for (auto r = amounts.begin(); r != amounts.end(); ++r) {
                const Decimal a = r->value(QStringLiteral("ARRECADADO")).toDecimal();
                const Decimal b = r->value(QStringLiteral("ACUMULADO")).toDecimal();
                if (r == reported || (a.isZero() && b.isZero()))
                    continue;
                result_.leftOutCards.push_back({file.name,
                                                r->text(QStringLiteral("CODRE")).trimmed(),
                                                r->text(QStringLiteral("FICHA")), a, b});
                leftOut << QStringLiteral("ficha %1 (arrecadado %2, acumulado %3)")
                               .arg(r->text(QStringLiteral("FICHA")), Reconciliation::amountText(a),
                                    Reconciliation::amountText(b));
            }
            if (leftOut.isEmpty())
                continue;
            warn(file.name, int(i) + 1, QStringLiteral("VLARRECADADO"),
                 QStringLiteral("a receita \"%1\" tem %2 fichas e o REC informa só a arrecadação "
                                "da ficha %3; ficam de fora %4")
                     .arg(reported->text(QStringLiteral("CODRE")).trimmed())
                     .arg(heading->second)
                     .arg(reported->text(QStringLiteral("FICHA")),
                          leftOut.join(QStringLiteral(", "))),
                 file.records[i].text);
        }
    }

    // What the cards REC leaves out of their headings add up to in one of its fields.
    Decimal explained(const QString& file, const QString& field) const {
        Decimal sum;
        for (const Reconciliation::LeftOutCard& c : result_.leftOutCards) {
            if (c.file != file)
                continue;
            if (field == u"VLARRECADADO")
                sum = sum + c.collected;
            else if (field == u"VLACUMULADO")
                sum = sum + c.accumulated;
        }
        return sum;
    }

    // Says that a field's amounts were not compared when records of its types are out of their
    // layout's length, whose fields cannot be read where the layout puts them.
    bool notCompared(const DeliveredFile& file, std::initializer_list<const char*> recordTypes,
                     const QString& field) {
        const int n = file.outOfLayout(recordTypes);
        if (n == 0)
            return false;
        warn(file.name, 0, field,
             QStringLiteral("%1 dos registros \"%2\" não foi conferido: %3 registro(s) fora do "
                            "tamanho do leiaute")
                 .arg(field, QStringList(recordTypes.begin(), recordTypes.end())
                                 .join(QStringLiteral("\", \"")))
                 .arg(n),
             {});
        return true;
    }

    void nested(const DeliveredFile& file, const NestedRule& r) {
        if (notCompared(file, {r.parent, r.child}, QLatin1String(r.parentField)))
            return;
        const int parentLevel = QByteArray(r.parent).toInt();
        int parentLine = -1;
        Decimal sum;
        const auto close = [&] {
            if (parentLine < 0)
                return;
            const Decimal own =
                file.amount(size_t(parentLine), r.parent, r.parentField).value_or(Decimal());
            if (!(own == sum))
                warn(file.name, parentLine + 1, QLatin1String(r.parentField),
                     QStringLiteral("%1 do registro \"%2\" é %3, mas a soma de %4 dos seus "
                                    "registros \"%5\" é %6 (diferença %7)")
                         .arg(QLatin1String(r.parentField), QLatin1String(r.parent),
                              Reconciliation::amountText(own), QLatin1String(r.childField),
                              QLatin1String(r.child), Reconciliation::amountText(sum),
                              Reconciliation::amountText(own + -sum)),
                     file.records[size_t(parentLine)].text);
            parentLine = -1;
        };
        for (size_t i = 0; i < file.records.size(); ++i) {
            const int level = file.records[i].type().toInt();
            if (file.isType(i, r.child)) {
                if (parentLine >= 0)
                    sum = sum + file.amount(i, r.child, r.childField).value_or(Decimal());
                continue;
            }
            if (level <= parentLevel || level == 99)
                close();
            if (file.isType(i, r.parent)) {
                parentLine = int(i);
                sum = Decimal();
            }
        }
        close();
    }

    // The rows of one scan, read once however many files' rules draw on it.
    const std::vector<DbRow>& scanRows(int scan) {
        const auto known = scans_.find(scan);
        if (known != scans_.end())
            return known->second;
        const MissingScan& s = missingScans().at(size_t(scan));
        return scans_[scan] = t_.prepare(s.sql).rows(bound(s.params, p_));
    }

    void missing(const DeliveredFile& file, const MissingRule& r) {
        for (const DbRow& row : scanRows(r.scan)) {
            if (row.value(QLatin1String(r.flag)).toInteger() != 1)
                continue;
            QStringList keys;
            const auto has = [&](const char* name) {
                return row.has(QLatin1String(name)) && !row.value(QLatin1String(name)).isNull();
            };
            if (has("FICHA"))
                keys << QStringLiteral("ficha %1").arg(row.text(QStringLiteral("FICHA")));
            if (has("EMPENHO"))
                keys << QStringLiteral("empenho %1").arg(row.text(QStringLiteral("EMPENHO")));
            if (has("DATA"))
                keys << QStringLiteral("data %1").arg(
                    dateText(row.value(QStringLiteral("DATA")).toDate()));
            if (has("VALOR"))
                keys << QStringLiteral("valor %1")
                            .arg(Reconciliation::amountText(
                                row.value(QStringLiteral("VALOR")).toDecimal()));
            const QString detail =
                r.detail ? row.text(QLatin1String(r.detail)).trimmed() : QString();
            warn(file.name, 0, has("FICHA") ? QStringLiteral("FICHA") : QStringLiteral("EMPENHO"),
                 QStringLiteral("%1 (%2)").arg(withDetail(QString::fromUtf8(r.what), detail),
                                               keys.join(QStringLiteral(", "))),
                 {});
        }
    }

    void warn(const QString& file, int line, const QString& field, const QString& message,
              const QString& record) {
        result_.findings.push_back({Severity::Warning, QString::fromLatin1(Reconciliation::kRule),
                                    file, line, field, message, LayoutCheck::printable(record)});
    }

    Transaction& t_;
    const Reconciliation::Period& p_;
    QString folder_;
    Reconciliation::Result result_;
    std::map<QString, std::map<QString, Decimal>> sources_;
    std::map<int, std::vector<DbRow>> scans_;
};

}  // namespace

QString Reconciliation::Period::firstMonth() const {
    return ReportingPeriod(mes.toInt(), monthly).firstMonth();
}

QString Reconciliation::Period::lastMonth() const {
    return ReportingPeriod(mes.toInt(), monthly).lastMonth();
}

Reconciliation::Result Reconciliation::check(RunContext& context, const QString& folder) {
    Period p;
    p.empresa = context.entity.text(QStringLiteral("EMPRESA"));
    p.exercicio = context.Exercicio;
    p.mes = context.Mes;
    p.monthly = context.isMonthly();
    return check(context.transaction(), p, folder);
}

Reconciliation::Result Reconciliation::check(Transaction& transaction, const Period& period,
                                             const QString& folder) {
    return Checker(transaction, period, folder).run();
}

QString Reconciliation::amountText(const Decimal& value) {
    return value.fixedText(18, u',');
}
