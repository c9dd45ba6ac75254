#include "balance/BC_OPSMMAA.h"

#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/RecordCheck.h"
#include "balance/SettlementFields.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

const QString kRateio = QStringLiteral("RATEIO_PAGAMENTO");

QString sharesQuery(const RunContext& c) {
    return QStringLiteral("SELECT ") + classificationColumns(u'B') + u',' +
           originColumns(u'B', u'A') +
           QStringLiteral(
               ",R.NEMPG AS EMPENHO,R.ORDPG AS ORDEM_PAGAMENTO,CASE WHEN B.EXTRA = 'S' AND "
               "SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' THEN '3' WHEN B.EXTRA = 'S' AND "
               "SUBSTRING(B.BALCO FROM 1 FOR 4) <> '3211' THEN '9' ELSE '1' END AS "
               "TIPOOP,SUM(R.VALOR) AS VALOR,CAST('0000000000,00' AS VARCHAR(13)) AS VALORIRRF "
               "FROM RATEIO_PAGAMENTO R INNER JOIN DESPES A ON A.PKEMP = R.PKEMP INNER JOIN "
               "DESDIS B ON B.FICHA = A.FICHA WHERE B.EMPRESA = ? ") +
           periodFilter(c, "R.DTLAN") +
           QStringLiteral(" AND EXTRACT(YEAR FROM R.DTLAN) = ? AND R.VALOR > 0 GROUP BY ") +
           classificationGrouping(u'B') + u',' + originGrouping(u'A') +
           QStringLiteral(",B.EXTRA,B.BALCO,R.NEMPG,R.ORDPG");
}

// The cheques of the share's order and commitment on the entity's cards, drawn on the entity's
// accounts. Each cheque row is summed once, however many shares or accounts the joins meet.
// Without an order and a commitment, the cheques of every share at once, grouped by the order
// and the commitment first, so that each share gets its groups in the order of its own query,
// with the shape of the grouped texts.
QString chequesQuery(bool everyShare = false) {
    const QString grouped = classificationGrouping(u'B') + u',' + originGrouping(u'A') +
                            QStringLiteral(",B.EXTRA,B.BALCO,D.BANCO,D.AGENCIA,C.CONTA,C.CHEQN");
    return QStringLiteral("SELECT ") +
           (everyShare ? KeyedRows::shapeColumns(KeyedRows::groupedTerms(grouped)) : QString()) +
           classificationColumns(u'B') + u',' + originColumns(u'B', u'A') +
           QStringLiteral(
               ",R.NEMPG AS EMPENHO,R.ORDPG AS ORDEM_PAGAMENTO,COALESCE(D.BANCO,'000') AS "
               "BANCO,COALESCE(D.AGENCIA,'000000') AS AGENCIA,COALESCE(C.CONTA,'000000000000') "
               "AS CONTA,COALESCE(C.CHEQN,'000000000000000') AS CHEQUE,(SELECT SUM(E.VALOR) FROM "
               "CHEQORD E WHERE E.ORDPG = R.ORDPG AND ") +
           // Read for every share, the index on the account (a few values, thousands of rows
           // each) would be merged into every order's lookup and the entity's index into every
           // account's: the order and the account number alone find the rows.
           (everyShare ? QStringLiteral("E.CONTA||'' = C.CONTA")
                       : QStringLiteral("E.CONTA = C.CONTA")) +
           QStringLiteral(
               " AND E.CHEQN IS NOT "
               "DISTINCT FROM C.CHEQN AND E.DTLAN IS NOT DISTINCT FROM C.DTLAN AND E.VALOR > 0) "
               "AS VALOR_CHEQUE,C.DTLAN AS DATACHEQUE FROM RATEIO_PAGAMENTO R INNER JOIN DESPES "
               "A ON A.PKEMP = R.PKEMP INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN "
               "CHEQORD C ON R.ORDPG = C.ORDPG INNER JOIN DESCON D ON D.CONTA = C.CONTA WHERE ") +
           (everyShare ? QString()
                       : QStringLiteral("R.ORDPG = ? AND R.NEMPG IS NOT DISTINCT FROM ? AND ")) +
           (everyShare ? QStringLiteral("B.EMPRESA = ? AND D.EMPRESA+0 = ?")
                       : QStringLiteral("B.EMPRESA = ? AND D.EMPRESA = ?")) +
           QStringLiteral(" AND C.VALOR > 0 GROUP BY ") +
           (everyShare ? QStringLiteral("R.ORDPG,R.NEMPG,") : QString()) +
           classificationGrouping(u'B') + u',' + originGrouping(u'A') +
           QStringLiteral(
               ",B.EXTRA,B.BALCO,R.NEMPG,R.ORDPG,D.BANCO,D.AGENCIA,C.CONTA,C.CHEQN,"
               "C.DTLAN");
}

QString removed(QString s, const char* characters) {
    for (const char* ch = characters; *ch; ++ch)
        s.remove(QLatin1Char(*ch));
    return s;
}

class OpsWriter {
public:
    explicit OpsWriter(RunContext& c)
        : c_(c),
          empresa_(c.entity.text(QStringLiteral("EMPRESA"))),
          codaudesp_(c.entity.text(QStringLiteral("CODAUDESP"))),
          shares_(c.transaction().prepare(sharesQuery(c))),
          creditor_(c.transaction().prepareWhenUsed(QLatin1String(kCreditorQuery))),
          cheques_(c.transaction().prepareWhenUsed(chequesQuery())),
          account_(c.transaction().prepareWhenUsed(
              QStringLiteral("SELECT * FROM DESCON WHERE BANCO = ? AND CONTA = ? AND EMPRESA = "
                             "? "))),
          setBased_(c.setBasedReading) {
        if (!setBased_)
            return;
        using K = KeyedRows::Kind;
        loadPeriodCreditors(c, empresa_, &creditors_);
        Statement cheques = c.transaction().prepare(inPeriodOrders(c, chequesQuery(true)));
        allCheques_.load(cheques, periodOrdersParams(c) + QStringList{empresa_, empresa_},
                         {{"ORDEM_PAGAMENTO", K::Integer}, {"EMPENHO", K::NullableInteger}});
        // The entity's accounts, found by bank and account number as the account lookup binds
        // them.
        Statement accounts =
            c.transaction().prepare(QStringLiteral("SELECT * FROM DESCON WHERE EMPRESA = ? "));
        accounts_.load(accounts, QStringList{empresa_}, {{"BANCO", K::Text}, {"CONTA", K::Text}});
    }

    void run() {
        const std::vector<DbRow> rows =
            shares_.rows(QStringList{empresa_} + periodParams(c_) + QStringList{c_.Exercicio});
        c_.p1().reset(int(rows.size()) + 1);
        for (const DbRow& row : rows) {
            const QString op = row.text(QStringLiteral("ORDEM_PAGAMENTO"));
            const QString nempg = nullableParam(row, QStringLiteral("EMPENHO"));
            writeShare(
                row, creditors_.firstOr(creditor_, {op, nempg}, {op, nempg, empresa_}, setBased_));
            writeCheque(firstCheque(op, nempg));
            c_.p1().step();
        }
        c_.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(366) +
                                 Fields::sequence(c_.SeqRegistro));
        c_.p1().step();
    }

private:
    // The first of the share's cheque groups, the lowest in the grouping's order.
    std::optional<DbRow> firstCheque(const QString& op, const QString& nempg) {
        return allCheques_.firstGroupOr(cheques_, {op, nempg}, {op, nempg, empresa_, empresa_},
                                        setBased_);
    }

    // Commitment and order numbers, checked, padded to 6.
    QString numbers(const DbRow* row, RecordCheck& check) {
        const QString nempg = row ? row->text(QStringLiteral("EMPENHO")) : QString();
        check.empty(nempg, kRateio, QStringLiteral("NEMPG"));
        const QString ordpg = row ? row->text(QStringLiteral("ORDEM_PAGAMENTO")) : QString();
        check.empty(ordpg, kRateio, QStringLiteral("ORDPG"));
        const QString commitment = check.number(nempg, 6, kRateio, QStringLiteral("NEMPG"));
        return commitment + check.number(ordpg, 6, kRateio, QStringLiteral("ORDPG"));
    }

    void writeShare(const DbRow& row, const std::optional<DbRow>& creditorRow) {
        RecordCheck check(c_, QStringLiteral("10"));
        const QString codes = Classification::read(&row, check).textWithOrgan(codaudesp_, check);
        const QString origin = originField(originCode(&row, check), check);
        const QString nums = numbers(&row, check);
        const QString tipoop = row.text(QStringLiteral("TIPOOP"));
        const Creditor creditor = Creditor::of(creditorRow);
        creditor.checkDates(check);
        const QString valor = check.amount(row.value(QStringLiteral("VALOR")).toDecimal(), kRateio,
                                           QStringLiteral("VALOR"));
        creditor.checkParty(check, true);
        QString record = QStringLiteral("10") + codes + origin + nums + tipoop;
        record += creditor.datesField(check);
        record += valor + creditor.nomeField();
        record += creditor.tipoField(check);
        record += row.text(QStringLiteral("VALORIRRF"));
        record += creditor.cpfCnpjField(check);
        write(record + Fields::vazio(200));
    }

    void writeCheque(const std::optional<DbRow>& cheque) {
        RecordCheck check(c_, QStringLiteral("11"));
        const DbRow* row = cheque ? &*cheque : nullptr;
        auto text = [&](const char* column) {
            return row ? row->text(QLatin1String(column)) : QString();
        };
        const QString codes = Classification::read(row, check).textWithOrgan(codaudesp_, check);
        const QString origin = originField(originCode(row, check), check);
        const QString nums = numbers(row, check);

        const QString banco = text("BANCO"), conta = text("CONTA");
        const auto account =
            accounts_.firstOr(account_, {banco, conta}, {banco, conta, empresa_}, setBased_);
        const bool ledger3211 =
            account && account->text(QStringLiteral("BALCO")).left(4) == u"3211";
        check.empty(banco, kRateio, QStringLiteral("BANCO"));
        const QString bank = ledger3211 ? QStringLiteral("999")
                                        : check.number(banco, 3, kRateio, QStringLiteral("BANCO"));
        const QString agency = ledger3211 ? QStringLiteral("999999")
                                          : check.number(removed(text("AGENCIA"), "-Xx"), 6,
                                                         kRateio, QStringLiteral("AGENCIA"));
        QString accountField;
        if (ledger3211) {
            accountField = QString(12, u'9');
        } else {
            const QString cleaned = removed(conta, "-.Xx");
            check.empty(cleaned, kRateio, QStringLiteral("CONTA"));
            accountField = check.number(cleaned, 12, kRateio, QStringLiteral("CONTA"));
        }
        QString chequeField = QString(15, u'9');
        if (ledger3211) {
            check.empty(text("CHEQUE"), kRateio, QStringLiteral("CHEQUE"));
            chequeField = check.number(text("CHEQUE"), 15, kRateio, QStringLiteral("CHEQUE"));
        }
        const QString date = text("DATACHEQUE");
        check.empty(date, kRateio, QStringLiteral("DATACHEQUE"));
        const QString amount =
            check.amount(row ? row->value(QStringLiteral("VALOR_CHEQUE")).toDecimal() : Decimal(),
                         QStringLiteral("CHEQORD"), QStringLiteral("VALOR"));
        write(QStringLiteral("11") + codes + origin + nums + bank + agency + accountField +
              chequeField + amount + Fields::number(date, 8) + Fields::vazio(251));
    }

    void write(const QString& record) {
        c_.arquivo().writeRecord(record + Fields::sequence(c_.SeqRegistro));
        ++c_.SeqRegistro;
    }

    RunContext& c_;
    QString empresa_, codaudesp_;
    Statement shares_, creditor_, cheques_, account_;
    bool setBased_;
    KeyedRows creditors_, allCheques_, accounts_;
};

}  // namespace

void BC_OPSMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("OPS"));
    OpsWriter(c).run();
    c.arquivo().close();
}
