#include "balance/BC_AOPMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/RecordCheck.h"
#include "balance/SettlementFields.h"
#include "output/Fields.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

const QString kRateio = QStringLiteral("RATEIO_PAGAMENTO");

#define AOP_KIND                                                                                  \
    "CASE WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' THEN '3' WHEN B.EXTRA " \
    "= 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) <> '3211' THEN '9' ELSE '1' END AS "               \
    "TIPOOP,SUM(R.VALOR) AS VALOR,CAST('0000000000,00' AS VARCHAR(13)) AS VALORIRRF FROM "        \
    "RATEIO_PAGAMENTO R INNER JOIN DESPES A ON A.PKEMP = R.PKEMP INNER JOIN DESDIS B ON B.FICHA " \
    "= A.FICHA WHERE "

QString cancellationsQuery(const RunContext& c) {
    return QStringLiteral("SELECT ") + classificationColumns(u'B') + u',' +
           originColumns(u'B', u'A') +
           QStringLiteral(
               ",R.NEMPG AS EMPENHO,R.ORDPG AS ORDEM_PAGAMENTO,R.DTLAN AS "
               "DATAANULACAO," AOP_KIND "R.VALOR < 0 AND B.EMPRESA = ? ") +
           periodFilter(c, "R.DTLAN") +
           QStringLiteral(" AND EXTRACT(YEAR FROM R.DTLAN) = ? GROUP BY ") +
           classificationGrouping(u'B') + u',' + originGrouping(u'A') +
           QStringLiteral(",B.EXTRA,B.BALCO,R.NEMPG,R.ORDPG,R.DTLAN");
}

// The positive payment the cancellation undoes: same commitment number, same order, on the
// entity's cards. Only its VALOR is read.
QString paymentQuery() {
    return QStringLiteral("SELECT ") + classificationColumns(u'B') +
           QStringLiteral(
               ",CASE WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' THEN     "
               "      SUBSTRING(A.CODLO_ANT FROM 1 FOR 4)||           SUBSTRING(A.CFPRO_ANT "
               "FROM 1 FOR 2)||          '00000'||          SUBSTRING(A.CFPRO_ANT FROM 13 FOR "
               "4)||          SUBSTRING(A.CATEC_ANT FROM 1 FOR 1)||          "
               "SUBSTRING(A.CATEC_ANT FROM 3 FOR 1)||          SUBSTRING(A.CATEC_ANT FROM 5 FOR "
               "2)||          SUBSTRING(A.CATEC_ANT FROM 8 FOR 2) ELSE '000000000000000000000' "
               "END AS DOTORIG2001,R.NEMPG AS EMPENHO,R.ORDPG AS ORDEM_PAGAMENTO," AOP_KIND
               "R.VALOR > 0 AND R.NEMPG = ? AND B.EMPRESA = ? AND R.ORDPG = ? GROUP BY ") +
           classificationGrouping(u'B') + u',' + originGrouping(u'A') +
           QStringLiteral(",B.EXTRA,B.BALCO,R.NEMPG,R.ORDPG");
}

}  // namespace

void BC_AOPMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("AOP"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    const QString codaudesp = c.entity.text(QStringLiteral("CODAUDESP"));
    Statement cancellations = c.transaction().prepare(cancellationsQuery(c));
    // Both asked per cancellation: the cancellations of a month are few, and their orders' rows
    // with creditors and payments read at once would cost more than the lookups.
    Statement creditors = c.transaction().prepare(creditorQuery().text());
    Statement payments = c.transaction().prepare(paymentQuery());

    const std::vector<DbRow> rows =
        cancellations.rows(QStringList{empresa} + periodParams(c) + QStringList{c.Exercicio});
    c.p1().reset(int(rows.size()) + 1);

    for (const DbRow& row : rows) {
        const QString op = row.text(QStringLiteral("ORDEM_PAGAMENTO"));
        const QString ne = row.text(QStringLiteral("EMPENHO"));
        const Creditor creditor = Creditor::of(
            creditors.first({op, nullableParam(row, QStringLiteral("EMPENHO")), empresa}));
        const auto payment = payments.first({ne, empresa, op});

        RecordCheck check(c, QStringLiteral("10"));
        const QString codes = Classification::read(&row, check).textWithOrgan(codaudesp, check);
        const QString origin = originCode(&row, check);
        check.empty(ne, kRateio, QStringLiteral("NEMPG"));
        const QString empenho = check.number(ne, 6, kRateio, QStringLiteral("NEMPG"));
        check.empty(op, kRateio, QStringLiteral("ORDPG"));
        const QString dataAnulacao = row.text(QStringLiteral("DATAANULACAO"));
        check.empty(dataAnulacao, kRateio, QStringLiteral("DATAE"));
        const QString number = empenho.mid(3, 3);
        check.empty(number, kRateio, QStringLiteral("NEMPG"));
        const QString tipoop = row.text(QStringLiteral("TIPOOP"));
        creditor.checkDates(check);
        creditor.checkParty(check, false);
        const QString paid =
            check.amount(payment ? payment->value(QStringLiteral("VALOR")).toDecimal() : Decimal(),
                         kRateio, QStringLiteral("VALOR"));
        const QString cancelled = check.amount(row.value(QStringLiteral("VALOR")).toDecimal(),
                                               kRateio, QStringLiteral("VALOR"));

        QString record = QStringLiteral("10") + codes + originField(origin, check) + empenho;
        record += check.number(op, 6, kRateio, QStringLiteral("ORDPG"));
        record += dataAnulacao + Fields::number(number, 3) + tipoop;
        record += creditor.datesField(check);
        record += paid + cancelled + creditor.nomeField();
        record += creditor.tipoField(check);
        record += creditor.cpfCnpjField(check);
        c.arquivo().writeRecord(record + Fields::vazio(200) + Fields::sequence(c.SeqRegistro));
        ++c.SeqRegistro;
        c.p1().step();
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(377) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
