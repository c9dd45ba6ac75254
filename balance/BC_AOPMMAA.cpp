#include "balance/BC_AOPMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/ExpenseAmounts.h"
#include "balance/OriginCode.h"
#include "balance/SettlementFields.h"
#include "db/SqlQuery.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

const QString kRateio = QStringLiteral("RATEIO_PAGAMENTO");
const QString kDesfor = QStringLiteral("DESFOR");

// A payment order's shares by card, commitment and order, with the kind of order: 3 on a card
// flagged 'S' with a ledger account beginning 3211, 9 on the other flagged cards, 1 on the
// budget's.
SqlQuery shares(const QStringList& head, const QStringList& conditions,
                const QStringList& groupedAfter) {
    return {
        QStringList{classificationColumns(u'B')} + head +
            QStringList{QStringLiteral(
                            "CASE WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' "
                            "THEN '3' WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) <> "
                            "'3211' THEN '9' ELSE '1' END AS TIPOOP"),
                        QStringLiteral("SUM(R.VALOR) AS VALOR"),
                        QStringLiteral("CAST('0000000000,00' AS VARCHAR(13)) AS VALORIRRF")},
        QStringLiteral("RATEIO_PAGAMENTO R INNER JOIN DESPES A ON A.PKEMP = R.PKEMP INNER JOIN "
                       "DESDIS B ON B.FICHA = A.FICHA"),
        conditions,
        QStringList{classificationGrouping(u'B'), originGrouping(u'A'), QStringLiteral("B.EXTRA"),
                    QStringLiteral("B.BALCO"), QStringLiteral("R.NEMPG"),
                    QStringLiteral("R.ORDPG")} +
            groupedAfter,
        {}};
}

// The period's cancelled shares (binds the entity, the period's months and the year).
QString cancellationsQuery(const SqlCondition& period) {
    return shares({originColumns(u'B', u'A'), QStringLiteral("R.NEMPG AS EMPENHO"),
                   QStringLiteral("R.ORDPG AS ORDEM_PAGAMENTO"),
                   QStringLiteral("R.DTLAN AS DATAANULACAO")},
                  {QStringLiteral("R.VALOR < 0"), QStringLiteral("B.EMPRESA = ?"), period.text,
                   QStringLiteral("EXTRACT(YEAR FROM R.DTLAN) = ?")},
                  {QStringLiteral("R.DTLAN")})
        .text();
}

// The positive payment the cancellation undoes: same commitment number, same order, on the
// entity's cards. Only its VALOR is read.
QString paymentQuery() {
    return shares(
               {QStringLiteral(
                    "CASE WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' THEN "
                    "SUBSTRING(A.CODLO_ANT FROM 1 FOR 4)||SUBSTRING(A.CFPRO_ANT FROM 1 FOR "
                    "2)||'00000'||SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4)||SUBSTRING(A.CATEC_ANT "
                    "FROM 1 FOR 1)||SUBSTRING(A.CATEC_ANT FROM 3 FOR 1)||SUBSTRING(A.CATEC_ANT "
                    "FROM 5 FOR 2)||SUBSTRING(A.CATEC_ANT FROM 8 FOR 2) ELSE "
                    "'000000000000000000000' END AS DOTORIG2001"),
                QStringLiteral("R.NEMPG AS EMPENHO"), QStringLiteral("R.ORDPG AS ORDEM_PAGAMENTO")},
               {QStringLiteral("R.VALOR > 0"), QStringLiteral("R.NEMPG = ?"),
                QStringLiteral("B.EMPRESA = ?"), QStringLiteral("R.ORDPG = ?")},
               {})
        .text();
}

}  // namespace

void BC_AOPMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("AOP"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    const QString codaudesp = c.entity.text(QStringLiteral("CODAUDESP"));
    const SqlCondition period = c.period().inPeriod(QStringLiteral("R.DTLAN"));
    Statement cancellations = c.transaction().prepare(cancellationsQuery(period));
    // Both asked per cancellation: the cancellations of a month are few, and their orders' rows
    // with creditors and payments read at once would cost more than the lookups.
    Statement creditors = c.transaction().prepare(creditorQuery().text());
    Statement payments = c.transaction().prepare(paymentQuery());

    const std::vector<DbRow> rows =
        cancellations.rows(QStringList{empresa} + period.params + QStringList{c.Exercicio});
    c.p1().reset(int(rows.size()) + 1);

    for (const DbRow& row : rows) {
        const QString op = row.text(QStringLiteral("ORDEM_PAGAMENTO"));
        const QString ne = row.text(QStringLiteral("EMPENHO"));
        const Creditor creditor = Creditor::of(
            creditors.first({op, nullableParam(row, QStringLiteral("EMPENHO")), empresa}));
        const auto payment = payments.first({ne, empresa, op});

        Record r(c.arquivo(), QStringLiteral("10"));
        CardCodes codes = CardCodes::of(row);
        codes.check(r);
        // The organ "99" stands for the entity itself: its court code is written.
        if (codes.poder == u"99")
            codes.poder = codaudesp;
        codes.put(r);
        const OriginCode origin = OriginCode::read(&row, r);
        r.empty(ne, kRateio, QStringLiteral("NEMPG"));
        // The cancellation's number: the last three digits of the six-digit commitment number.
        const QString number = Fields::number(ne, r.width("EMPENHO")).mid(3, 3);
        r.number("EMPENHO", ne, kRateio, QStringLiteral("NEMPG"));
        r.empty(op, kRateio, QStringLiteral("ORDPG"));
        const QString dataAnulacao = row.text(QStringLiteral("DATAANULACAO"));
        r.empty(dataAnulacao, kRateio, QStringLiteral("DATAE"));
        r.empty(number, kRateio, QStringLiteral("NEMPG"));
        creditor.checkDates(r);
        // The party is checked as the other files do, save that an empty type is not logged.
        r.empty(creditor.nome.left(r.width("NOMECREDOR")), kDesfor, QStringLiteral("NOME"));
        r.invalid(creditor.tipo == u"0", kDesfor, QStringLiteral("CODTIP"));
        r.empty(ExpenseAmounts::cpfCnpjDigits(creditor.insmf), kDesfor, QStringLiteral("INSMF"));
        r.amount("VALORPAGO",
                 payment ? payment->value(QStringLiteral("VALOR")).toDecimal() : Decimal(), kRateio,
                 QStringLiteral("VALOR"));
        r.amount("VALOR", row.value(QStringLiteral("VALOR")).toDecimal(), kRateio,
                 QStringLiteral("VALOR"));
        origin.put(r);
        r.number("ORDEM_PAGAMENTO", op, kRateio, QStringLiteral("ORDPG"))
            .text("DATAANULACAO", dataAnulacao)
            .number("NROANULACAO", number, kRateio, QStringLiteral("NEMPG"))
            .text("TIPOOP", row.text(QStringLiteral("TIPOOP")));
        creditor.putDates(r);
        creditor.putParty(r);
        r.write();
        c.p1().step();
    }
    c.p1().step();
    c.arquivo().finish();
}
