/*
 * Writes the extra-budgetary movements file. One statement unites the period's receipts and
 * commitments on cards flagged EXTRA = 'S', and each grouped row becomes a "10" record. Six
 * single-row balance queries then fill the "99" trailer. The SQL is built from fixed pieces around
 * the spliced period conditions, so the pieces, the conditions and the bound parameters must stay
 * in one order.
 */
#include "balance/BC_EXTMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "output/Fields.h"
#include "output/NumberFormat.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

// TIPO is taken from the account's prefix, tested case by case in order. 3236 and 3237 are kept
// out of the 323 case so that they reach '04'. For example, a BALCO starting 3231 gives '01', one
// starting 3236 gives '04' and one starting 311 gives '99'.
#define EXT_TIPO                                                                                  \
    "CASE WHEN SUBSTRING(B.BALCO FROM 1 FOR 3) = '323' AND SUBSTRING(B.BALCO FROM 1 FOR 4) <> "   \
    "'3236' AND SUBSTRING(B.BALCO FROM 1 FOR 4) <> '3237' THEN '01' WHEN SUBSTRING(B.BALCO FROM " \
    "1 FOR 3) = '324' THEN '02' WHEN SUBSTRING(B.BALCO FROM 1 FOR 3) = '313' THEN '03' WHEN "     \
    "SUBSTRING(B.BALCO FROM 1 FOR 4) = '3236' OR SUBSTRING(B.BALCO FROM 1 FOR 4) = '3237' THEN "  \
    "'04' ELSE '99' END AS TIPO"

// Each piece stops just before a spliced condition. This one ends after the EMPRESA placeholder;
// the caller inserts " AND " and the receipts' period condition, and kCommitments resumes with the
// year test. CATEGORIA has the same cast in both branches so the union's columns agree.
const char* const kReceipts =
    "SELECT CAST('0' AS VARCHAR(1)) AS CATEGORIA," EXT_TIPO
    ",C.TITCO AS DESCRICAO,A.DTLAN AS DTLANCAMENTO,SUM(A.VAREC) AS VALOR FROM VIEWVAPAG V INNER "
    "JOIN RECEIT A ON V.PKEMP = A.PKEMP INNER JOIN RECDIS B ON B.FICHA = A.FICHA INNER JOIN "
    "CONPLA C ON C.BALCO = B.BALCO WHERE B.EXTRA = 'S' AND B.EMPRESA = ? ";
// UNION ALL keeps two equal movements (two accounts of one title, same day and amount); the
// ORDER BY gives the rows the order the duplicate-removing UNION gave them.
const char* const kCommitments =
    " AND EXTRACT(YEAR FROM A.DTLAN) = ? GROUP BY B.BALCO,C.TITCO,A.DTLAN UNION ALL SELECT "
    "CAST('1' AS VARCHAR(1)) AS CATEGORIA, " EXT_TIPO
    ",C.TITCO AS DESCRICAO,A.DATAE AS DTLANCAMENTO,SUM(A.VADEM) AS VALOR FROM DESPES A INNER "
    "JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN CONPLA C ON C.BALCO = B.BALCO WHERE B.EXTRA = "
    "'S' AND B.EMPRESA = ? ";
// The ORDER BY positions are CATEGORIA, TIPO, DESCRICAO, DTLANCAMENTO and VALOR, so receipts ('0')
// come before commitments ('1').
const char* const kTail =
    " AND EXTRACT(YEAR FROM A.DATAE) = ? GROUP BY B.BALCO,C.TITCO,A.DATAE "
    "ORDER BY 1,2,3,4,5";

// The balances of the trailer, each query giving one row under its field's name: the accounts'
// balance (DESCON) at the end of the previous year, then their movement (ORDCAI) in the month
// after the reference month.
struct Balance {
    // The trailer field is also the alias of the single column the query returns.
    const char* field;
    const char* sql;
};

// Bound as {year before Exercicio, EMPRESA}, matching the placeholder order. COALESCE gives 0
// instead of null when no rows match.
const Balance kPreviousYear[] = {
    {"SALDOEXERCANTCAIXA",
     "SELECT COALESCE(SUM(A.SALDO),0) AS SALDOEXERCANTCAIXA FROM DESCON A WHERE SUBSTRING(A.BALCO "
     "FROM 1 FOR 4) = '3111' AND EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA = ? "},
    {"SALDOEXERCANTBANCO",
     "SELECT COALESCE(SUM(A.SALDO),0) AS SALDOEXERCANTBANCO FROM DESCON A WHERE SUBSTRING(A.BALCO "
     "FROM 1 FOR 3) <> '312' AND SUBSTRING(A.BALCO FROM 1 FOR 4) <> '3111' AND EXTRACT(YEAR FROM "
     "A.DTLAN) = ? AND A.EMPRESA = ? "},
    {"SALDOEXERCANTVINCULADO",
     "SELECT COALESCE(SUM(A.SALDO),0) AS SALDOEXERCANTVINCULADO FROM DESCON A WHERE "
     "SUBSTRING(A.BALCO FROM 1 FOR 3)= '312' AND EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA = "
     "? "},
};

// Each cash order counts once, however many rows of its account DESCON holds, and a side without
// values counts as zero instead of voiding the balance.
const Balance kNextMonth[] = {
    {"SALDOMESSEGCAIXA",
     "SELECT COALESCE(SUM(O.CREDI),0) - COALESCE(SUM(O.DEBIT),0) AS SALDOMESSEGCAIXA FROM ORDCAI "
     "O WHERE O.CONTA IN (SELECT A.CONTA FROM DESCON A WHERE SUBSTRING(A.BALCO FROM 1 FOR 4) = "
     "'3111' AND EXTRACT(MONTH FROM A.DTLAN) = ? AND EXTRACT(YEAR FROM A.DTLAN) = ? AND "
     "A.EMPRESA = ? ) "},
    {"SALDOMESSEGBANCO",
     "SELECT COALESCE(SUM(O.CREDI),0) - COALESCE(SUM(O.DEBIT),0) AS SALDOMESSEGBANCO FROM ORDCAI "
     "O WHERE O.CONTA IN (SELECT A.CONTA FROM DESCON A WHERE SUBSTRING(A.BALCO FROM 1 FOR 4) <> "
     "'3111' AND SUBSTRING(A.BALCO FROM 1 FOR 3) <> '312' AND EXTRACT(MONTH FROM A.DTLAN) = ? AND "
     "EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA = ? ) "},
    {"SALDOMESSEGVINCULADO",
     "SELECT COALESCE(SUM(O.CREDI),0) - COALESCE(SUM(O.DEBIT),0) AS SALDOMESSEGVINCULADO FROM "
     "ORDCAI O WHERE O.CONTA IN (SELECT A.CONTA FROM DESCON A WHERE SUBSTRING(A.BALCO FROM 1 FOR "
     "3) = '312' AND EXTRACT(MONTH FROM A.DTLAN) = ? AND EXTRACT(YEAR FROM A.DTLAN) = ? AND "
     "A.EMPRESA = ? ) "},
};

// The file's amounts: two decimals at eighteen digits, the regional separator, zeros after the
// sign up to the width.
QString amount(const DbValue& value, int width) {
    // When a balance query returns no row, a default DbValue reaches this function and is
    // formatted like any other value.
    return Fields::signedAmount(value.toDecimal().fixedText(18, NumberFormat::decimalSeparator()),
                                width);
}

}  // namespace

void BC_EXTMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("EXT"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    const SqlCondition receipts = c.period().inPeriod(QStringLiteral("A.DTLAN"));
    const SqlCondition commitments = c.period().inPeriod(QStringLiteral("A.DATAE"));
    const QString sqlAnd = QStringLiteral(" AND ");
    Statement movements = c.transaction().prepare(QLatin1String(kReceipts) + sqlAnd +
                                                  receipts.text + QLatin1String(kCommitments) +
                                                  sqlAnd + commitments.text + QLatin1String(kTail));
    // The parameters follow the placeholders from left to right: EMPRESA, the receipts' period
    // values, the year, then EMPRESA, the commitments' period values and the year again.
    const std::vector<DbRow> rows =
        movements.rows(QStringList{empresa} + receipts.params + QStringList{c.Exercicio, empresa} +
                       commitments.params + QStringList{c.Exercicio});
    // One step per record, plus one for the trailer.
    c.p1().reset(int(rows.size()) + 1);

    for (const DbRow& row : rows) {
        Record r(c.arquivo(), QStringLiteral("10"));
        // The text is cut to the field's width before the blank check, so the text that is checked
        // is the text that is written.
        const QString descricao = row.text(QStringLiteral("DESCRICAO")).left(r.width("DESCRICAO"));
        r.empty(descricao, QStringLiteral("CONPLA"), QStringLiteral("TITCO"));
        const QString data = row.text(QStringLiteral("DTLANCAMENTO"));
        r.empty(data, QStringLiteral("RECEIT"), QStringLiteral("DATAE"));
        // Receipts (category 0) sum RECEIT's VAREC, commitments DESPES's VADEM.
        const QString categoria = row.text(QStringLiteral("CATEGORIA"));
        // Any CATEGORIA other than "0" is logged against the commitment columns.
        const bool receipt = categoria == u"0";
        r.checked("VALOR", amount(row.value(QStringLiteral("VALOR")), r.width("VALOR")),
                  receipt ? QStringLiteral("RECEIT") : QStringLiteral("DESPES"),
                  receipt ? QStringLiteral("VAREC") : QStringLiteral("VADEM"))
            .formatted("CATEGORIA", categoria)
            .formatted("TIPO", row.text(QStringLiteral("TIPO")))
            .text("DESCRICAO", descricao)
            .text("DTLANCAMENTO", QString(data).remove(u'/'))
            .write();
        c.p1().step();
    }

    const int year = c.Exercicio.toInt();
    // The month after Mes rolls over the year. Mes "05" gives "06" in Exercicio; Mes "12" gives
    // 13, which becomes "01" of Exercicio plus one.
    const int next = c.Mes.toInt() + 1;
    const QString previousYear = QString::number(year - 1);
    const QString nextMonth = ReportingPeriod::twoDigits(next > 12 ? 1 : next);
    const QString nextYear = next > 12 ? QString::number(year + 1) : c.Exercicio;
    // The trailer carries the balances as well as the line count.
    Record trailer(c.arquivo(), QStringLiteral("99"));
    // Takes the query's first row and writes that row's first column into b.field, logging against
    // the given table and column.
    auto balance = [&](const Balance& b, const QString& table, const QString& column,
                       const QStringList& params) {
        const auto row = c.transaction().prepare(QLatin1String(b.sql)).first(params);
        trailer.checked(b.field, amount(row ? row->at(0) : DbValue(), trailer.width(b.field)),
                        table, column);
    };
    for (const Balance& b : kPreviousYear)
        balance(b, QStringLiteral("DESCON"), QStringLiteral("SALDO"), {previousYear, empresa});
    // Bound in placeholder order: month, year, EMPRESA.
    for (const Balance& b : kNextMonth)
        balance(b, QStringLiteral("ORDCAI"), QStringLiteral("CREDI"),
                {nextMonth, nextYear, empresa});
    trailer.write();
    c.p1().step();
    c.arquivo().close();
}
