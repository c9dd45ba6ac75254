/*
 * Writes the period's liquidations. One builder produces two grouped queries, budgetary cards as
 * kind 1 and extra cards on ledger 3211 as kind 2, joined with UNION. Each resulting row becomes a
 * "10" record with classification, origin, commitment, date, amount and a liquidation number cut
 * from the commitment. Every value is first checked, which logs problems, and then written.
 */
#include "balance/BC_LQDMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/OriginCode.h"
#include "balance/SettlementFields.h"
#include "db/SqlQuery.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

// The period's liquidations of one kind: 1 on the budget's cards, 2 on the cards flagged 'S'
// with a ledger account beginning 3211.
SqlQuery branch(const SqlCondition& period, char kind, const QStringList& cards) {
    // The conditions are listed as EMPRESA, period, year, cards and value. The card conditions
    // bind nothing, so both branches take the same parameter list.
    return {{classificationColumns(u'A'),
             QStringLiteral("CAST('%1' AS VARCHAR(1)) AS TIPO").arg(QLatin1Char(kind)),
             originColumns(u'A', u'B'), QStringLiteral("V.NEMPG AS EMPENHO"),
             QStringLiteral("V.DATAE AS DTLIQ"), QStringLiteral("SUM(V.VADEM) AS VALORLIQ")},
            QStringLiteral("VIEWLIQ V INNER JOIN DESDIS A ON A.FICHA = V.FICHA INNER JOIN DESPES B "
                           "ON B.PKEMP = V.PKEMP"),
            QStringList{QStringLiteral("A.EMPRESA = ?"), period.text,
                        QStringLiteral("EXTRACT(YEAR FROM V.DATAE) = ?")} +
                cards + QStringList{QStringLiteral("V.VADEM > 0")},
            {classificationGrouping(u'A'), QStringLiteral("V.NEMPG"), QStringLiteral("V.DATAE"),
             QStringLiteral("V.NEMPG"), QStringLiteral("A.EXTRA"), QStringLiteral("A.BALCO"),
             originGrouping(u'B')},
            {}};
}

}  // namespace

void BC_LQDMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("LQD"));

    const SqlCondition period = c.period().inPeriod(QStringLiteral("V.DATAE"));
    Statement query = c.transaction().prepare(
        branch(period, '1', {QStringLiteral("A.EXTRA = 'N'")}).text() + QStringLiteral(" UNION ") +
        branch(period, '2',
               {QStringLiteral("A.EXTRA = 'S'"),
                QStringLiteral("SUBSTRING(A.BALCO FROM 1 FOR 4) = '3211'")})
            .text());
    // EMPRESA, the period's values, the year: this order matches the placeholders of one branch.
    const QStringList branchParams = QStringList{c.entity.text(QStringLiteral("EMPRESA"))} +
                                     period.params + QStringList{c.Exercicio};
    // The list is doubled because the statement holds two branches with the same placeholders.
    const std::vector<DbRow> rows = query.rows(branchParams + branchParams);
    // One step per record, plus a final step after the loop.
    c.p1().reset(int(rows.size()) + 1);

    const QString viewliq = QStringLiteral("VIEWLIQ");
    for (const DbRow& row : rows) {
        Record r(c.arquivo(), QStringLiteral("10"));
        // The card codes are checked before any other value and are written only after all the
        // checks.
        const CardCodes codes = CardCodes::of(row);
        codes.check(r);
        const OriginCode origin = OriginCode::read(&row, r);
        const QString nempg = row.text(QStringLiteral("EMPENHO"));
        r.empty(nempg, viewliq, QStringLiteral("NEMPG"));
        // The liquidation's number: the last three digits of the six-digit commitment number.
        const QString number = Fields::number(nempg, r.width("EMPENHO")).mid(3, 3);
        r.number("EMPENHO", nempg, viewliq, QStringLiteral("NEMPG"));
        const QString dtliq = row.text(QStringLiteral("DTLIQ"));
        r.empty(dtliq, viewliq, QStringLiteral("DATAE"));
        r.empty(number, viewliq, QStringLiteral("NEMPG"));
        // This is a grouped sum of VADEM; rows with VADEM of 0 or less are already left out by the
        // query.
        r.amount("VALORLIQ", row.value(QStringLiteral("VALORLIQ")).toDecimal(), viewliq,
                 QStringLiteral("VADEM"));
        codes.put(r, ActionCodes::Organ::AsRead);
        origin.put(r);
        r.text("DTLIQ", dtliq)
            .number("NROLIQUIDACAO", number, viewliq, QStringLiteral("NEMPG"))
            .text("TIPO", row.text(QStringLiteral("TIPO")))
            .write();
        c.p1().step();
    }
    c.p1().step();
    c.arquivo().finish();
}
