/*
 * Writes the ALQ file of cancelled liquidations: one type 10 record per group of negative VIEWLIQ
 * entries, with the liquidation each cancels. A UNION query gathers two kinds: the budget cards'
 * cancellations dated in the period, and the 'S' cards' cancellations up to the period's end. It
 * sums VADEM by classification, origin, commitment number, date and cancelled entry. For each row
 * a second query fetches the cancelled entry by PKEMPA, and blank values are logged before the
 * record is filled and written.
 */
#include "balance/BC_ALQMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/OriginCode.h"
#include "balance/SettlementFields.h"
#include "db/SqlQuery.h"
#include "output/Record.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

// The cancelled liquidations of one kind, each with the entry (PKEMPA) it cancels.
SqlQuery branch(char kind, const QStringList& conditions) {
    // Both branches select the same columns in the same order, as UNION requires. VADEM < 0
    // follows the caller's conditions, so the placeholders bind empresa first and then the
    // caller's own.
    return {{QStringLiteral("B.PKEMPA"), classificationColumns(u'A'),
             QStringLiteral("CAST('%1' AS VARCHAR(1)) AS TIPO").arg(QLatin1Char(kind)),
             originColumns(u'A', u'B'), QStringLiteral("V.NEMPG AS EMPENHO"),
             QStringLiteral("V.DATAE AS DTLIQ"), QStringLiteral("SUM(V.VADEM) AS VALORLIQ")},
            QStringLiteral("VIEWLIQ V INNER JOIN DESDIS A ON A.FICHA = V.FICHA INNER JOIN DESPES B "
                           "ON B.PKEMP = V.PKEMP"),
            QStringList{QStringLiteral("A.EMPRESA = ?")} + conditions +
                QStringList{QStringLiteral("V.VADEM < 0")},
            {QStringLiteral("B.PKEMPA"), classificationGrouping(u'A'), QStringLiteral("V.NEMPG"),
             QStringLiteral("V.DATAE"), QStringLiteral("V.NEMPG"), QStringLiteral("A.EXTRA"),
             QStringLiteral("A.BALCO"), originGrouping(u'B')},
            {}};
}

// The last day kind 2 reports: before the first day of the month after the period, or up to
// 31 December.
SqlCondition cutOff(const RunContext& c) {
    // For example, lastMonth 04 gives 5 and the condition DATAE < 01.05 of the year. lastMonth 12
    // gives 13, past December, so the bound becomes DATAE <= 31.12 of the year.
    const int next = c.period().lastMonth().toInt() + 1;
    if (next > 12)
        return {QStringLiteral("V.DATAE <= ?"), {QStringLiteral("31.12.") + c.Exercicio}};
    return {QStringLiteral("V.DATAE < ?"),
            {QStringLiteral("01.") + ReportingPeriod::twoDigits(next) + u'.' + c.Exercicio}};
}

}  // namespace

void BC_ALQMMAA(RunContext& c) {
    // A provisional size of two until the row count is known.
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("ALQ"));

    const SqlCondition period = c.period().inPeriod(QStringLiteral("V.DATAE"));
    const SqlCondition last = cutOff(c);
    // Kind 1 on the budget's cards in the period; kind 2 on the cards flagged 'S' with a ledger
    // account beginning 3211, up to the period's end.
    Statement query = c.transaction().prepare(
        branch('1', {period.text, QStringLiteral("EXTRACT(YEAR FROM V.DATAE) = ?"),
                     QStringLiteral("A.EXTRA = 'N'")})
            .text() +
        QStringLiteral(" UNION ") +
        branch('2', {last.text, QStringLiteral("A.EXTRA = 'S'"),
                     QStringLiteral("SUBSTRING(A.BALCO FROM 1 FOR 4) = '3211'")})
            .text());
    // An entry without PKEMPA binds an empty text against the integer key: no row.
    Statement reference = c.transaction().prepare(
        QStringLiteral("SELECT nempg,datae,vadem from viewliq WHERE PKEMP = ?"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    // The parameters follow the placeholders of the UNION: empresa, the period's own, and the year
    // for kind 1, then empresa and the cut-off for kind 2.
    const std::vector<DbRow> rows = query.rows(QStringList{empresa} + period.params +
                                               QStringList{c.Exercicio, empresa} + last.params);
    // One step per row, plus the step taken after the loop.
    c.p1().reset(int(rows.size()) + 1);

    const QString viewliq = QStringLiteral("VIEWLIQ");
    for (const DbRow& row : rows) {
        Record r(c.arquivo(), QStringLiteral("10"));
        const CardCodes codes = CardCodes::of(row);
        codes.check(r);
        const OriginCode origin = OriginCode::read(&row, r);
        const QString dtliq = row.text(QStringLiteral("DTLIQ"));
        r.empty(dtliq, viewliq, QStringLiteral("DATAE"));
        const QString nempg = row.text(QStringLiteral("EMPENHO"));
        r.empty(nempg, viewliq, QStringLiteral("NEMPG"));
        r.amount("VALORLIQ", row.value(QStringLiteral("VALORLIQ")).toDecimal(), viewliq,
                 QStringLiteral("VADEM"));

        // The cancelled liquidation: its number (the first three digits of its commitment
        // number), date and amount.
        const auto ref = reference.first({row.text(QStringLiteral("PKEMPA"))});
        // When no entry matches, the number and date stay empty and the amount is a default
        // Decimal; the blank values are then logged.
        const QString refNumber = ref ? ref->text(QStringLiteral("NEMPG")).left(3) : QString();
        r.empty(refNumber, viewliq, QStringLiteral("NEMPG"));
        const QString refDate = ref ? ref->text(QStringLiteral("DATAE")) : QString();
        r.empty(refDate, viewliq, QStringLiteral("DATAE"));
        r.amount("VALORLIQUIDACAO",
                 ref ? ref->value(QStringLiteral("VADEM")).toDecimal() : Decimal(), viewliq,
                 QStringLiteral("VADEM"));

        codes.put(r, ActionCodes::Organ::AsRead);
        origin.put(r);
        // DTLIQUIDACAO takes the cancelled entry's date, while DTANULACAO takes this row's own
        // date, read under the alias DTLIQ.
        r.number("EMPENHO", nempg, viewliq, QStringLiteral("NEMPG"))
            .number("DTLIQUIDACAO", refDate, viewliq, QStringLiteral("DATAE"))
            .text("DTANULACAO", dtliq)
            .number("NROLIQUIDACAO", refNumber, viewliq, QStringLiteral("NEMPG"))
            .text("TIPO", row.text(QStringLiteral("TIPO")))
            .write();
        c.p1().step();
    }
    c.p1().step();
    c.arquivo().finish();
}
