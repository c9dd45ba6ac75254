#include "balance/BC_EXTMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/RecordCheck.h"
#include "output/Fields.h"
#include "output/NumberFormat.h"
#include "run/RunContext.h"

namespace {

#define EXT_TIPO                                                                                  \
    "CASE WHEN SUBSTRING(B.BALCO FROM 1 FOR 3) = '323' AND SUBSTRING(B.BALCO FROM 1 FOR 4) <> "   \
    "'3236' AND SUBSTRING(B.BALCO FROM 1 FOR 4) <> '3237' THEN '01' WHEN SUBSTRING(B.BALCO FROM " \
    "1 FOR 3) = '324' THEN '02' WHEN SUBSTRING(B.BALCO FROM 1 FOR 3) = '313' THEN '03' WHEN "     \
    "SUBSTRING(B.BALCO FROM 1 FOR 4) = '3236' OR SUBSTRING(B.BALCO FROM 1 FOR 4) = '3237' THEN "  \
    "'04' ELSE '99' END AS TIPO"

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
const char* const kTail =
    " AND EXTRACT(YEAR FROM A.DATAE) = ? GROUP BY B.BALCO,C.TITCO,A.DATAE "
    "ORDER BY 1,2,3,4,5";

const char* const kPreviousYear[] = {
    "SELECT COALESCE(SUM(A.SALDO),0) AS SALDOEXERCANTCAIXA FROM DESCON A WHERE SUBSTRING(A.BALCO "
    "FROM 1 FOR 4) = '3111' AND EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA = ? ",
    "SELECT COALESCE(SUM(A.SALDO),0) AS SALDOEXERCANTBANCO FROM DESCON A WHERE SUBSTRING(A.BALCO "
    "FROM 1 FOR 3) <> '312' AND SUBSTRING(A.BALCO FROM 1 FOR 4) <> '3111' AND EXTRACT(YEAR FROM "
    "A.DTLAN) = ? AND A.EMPRESA = ? ",
    "SELECT COALESCE(SUM(A.SALDO),0) AS SALDOEXERCANTVINCULADO FROM DESCON A WHERE "
    "SUBSTRING(A.BALCO FROM 1 FOR 3)= '312' AND EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA = ? ",
};

// Each cash order counts once, however many rows of its account DESCON holds, and a side without
// values counts as zero instead of voiding the balance.
const char* const kNextMonth[] = {
    "SELECT COALESCE(SUM(O.CREDI),0) - COALESCE(SUM(O.DEBIT),0) AS SALDOMESSEGCAIXA FROM ORDCAI O "
    "WHERE O.CONTA IN (SELECT A.CONTA FROM DESCON A WHERE SUBSTRING(A.BALCO FROM 1 FOR 4) = "
    "'3111' AND EXTRACT(MONTH FROM A.DTLAN) = ? AND EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA "
    "= ? ) ",
    "SELECT COALESCE(SUM(O.CREDI),0) - COALESCE(SUM(O.DEBIT),0) AS SALDOMESSEGBANCO FROM ORDCAI O "
    "WHERE O.CONTA IN (SELECT A.CONTA FROM DESCON A WHERE SUBSTRING(A.BALCO FROM 1 FOR 4) <> "
    "'3111' AND SUBSTRING(A.BALCO FROM 1 FOR 3) <> '312' AND EXTRACT(MONTH FROM A.DTLAN) = ? AND "
    "EXTRACT(YEAR FROM A.DTLAN) = ? AND A.EMPRESA = ? ) ",
    "SELECT COALESCE(SUM(O.CREDI),0) - COALESCE(SUM(O.DEBIT),0) AS SALDOMESSEGVINCULADO FROM "
    "ORDCAI O WHERE O.CONTA IN (SELECT A.CONTA FROM DESCON A WHERE SUBSTRING(A.BALCO FROM 1 FOR "
    "3) = '312' AND EXTRACT(MONTH FROM A.DTLAN) = ? AND EXTRACT(YEAR FROM A.DTLAN) = ? AND "
    "A.EMPRESA = ? ) ",
};

QString amount(const DbValue& value) {
    return Fields::signedAmount(value.toDecimal().fixedText(18, NumberFormat::decimalSeparator()),
                                13);
}

}  // namespace

void BC_EXTMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("EXT"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    const PeriodFilter receipts = PeriodFilter::on(c, "A.DTLAN");
    const PeriodFilter commitments = PeriodFilter::on(c, "A.DATAE");
    Statement movements = c.transaction().prepare(QLatin1String(kReceipts) + receipts.sql +
                                                  QLatin1String(kCommitments) + commitments.sql +
                                                  QLatin1String(kTail));
    const std::vector<DbRow> rows =
        movements.rows(QStringList{empresa} + receipts.params + QStringList{c.Exercicio, empresa} +
                       commitments.params + QStringList{c.Exercicio});
    c.p1().reset(int(rows.size()) + 1);

    const QString r10 = QStringLiteral("10");
    for (const DbRow& row : rows) {
        const QString descricao = row.text(QStringLiteral("DESCRICAO")).left(50);
        if (isBlank(descricao))
            c.log_erro(r10, c.SeqRegistro, QStringLiteral("CONPLA"), QStringLiteral("TITCO"), 1);
        const QString data = row.text(QStringLiteral("DTLANCAMENTO"));
        if (isBlank(data))
            c.log_erro(r10, c.SeqRegistro, QStringLiteral("RECEIT"), QStringLiteral("DATAE"), 1);
        // Receipts (category 0) sum RECEIT's VAREC, commitments DESPES's VADEM.
        const bool receipt = row.text(QStringLiteral("CATEGORIA")) == u"0";
        RecordCheck fields(c, r10);
        const QString valor =
            fields.asFitted(amount(row.value(QStringLiteral("VALOR"))), 13,
                            receipt ? QStringLiteral("RECEIT") : QStringLiteral("DESPES"),
                            receipt ? QStringLiteral("VAREC") : QStringLiteral("VADEM"));
        c.arquivo().writeRecord(r10 + row.text(QStringLiteral("CATEGORIA")) +
                                row.text(QStringLiteral("TIPO")) + Fields::text(descricao, 50) +
                                dateField(data) + valor + Fields::vazio(4) +
                                Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }

    const int year = c.Exercicio.toInt();
    const int next = c.Mes.toInt() + 1;
    const QString previousYear = QString::number(year - 1);
    const QString nextMonth = QStringLiteral("%1").arg(next > 12 ? 1 : next, 2, 10, QChar(u'0'));
    const QString nextYear = next > 12 ? QString::number(year + 1) : c.Exercicio;
    // Each balance query yields one row: the saldo of the accounts (DESCON) or their movement
    // (ORDCAI).
    RecordCheck trailerFields(c, QStringLiteral("99"));
    auto balance = [&](const char* sql, const QStringList& params) {
        const auto row = c.transaction().prepare(QLatin1String(sql)).first(params);
        const bool movement = QLatin1String(sql).contains(QLatin1String("ORDCAI"));
        return trailerFields.asFitted(
            amount(row ? row->at(0) : DbValue()), 13,
            movement ? QStringLiteral("ORDCAI") : QStringLiteral("DESCON"),
            movement ? QStringLiteral("CREDI") : QStringLiteral("SALDO"));
    };
    QString trailer = QStringLiteral("99");
    for (const char* sql : kPreviousYear)
        trailer += balance(sql, {previousYear, empresa});
    for (const char* sql : kNextMonth)
        trailer += balance(sql, {nextMonth, nextYear, empresa});
    c.arquivo().writeRecord(trailer + Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
