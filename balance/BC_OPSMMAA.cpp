#include "balance/BC_OPSMMAA.h"

#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/CommitmentQueries.h"
#include "balance/OriginCode.h"
#include "balance/SettlementFields.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

const QString kRateio = QStringLiteral("RATEIO_PAGAMENTO");

// The shares' commitments A and their cards B.
QString sharesWithCards(const QString& shares) {
    return shares + QStringLiteral(
                        " INNER JOIN DESPES A ON A.PKEMP = R.PKEMP INNER JOIN DESDIS B ON B.FICHA "
                        "= A.FICHA");
}

// The classification, the appropriation of origin and the share's commitment and order.
QStringList shareColumns() {
    return {classificationColumns(u'B'), originColumns(u'B', u'A'),
            QStringLiteral("R.NEMPG AS EMPENHO"), QStringLiteral("R.ORDPG AS ORDEM_PAGAMENTO")};
}
QStringList shareGrouping() {
    return CommitmentQueries::grouping(u'B') + originTerms(u'A')
           << QStringLiteral("B.EXTRA") << QStringLiteral("B.BALCO");
}

// The payment shares of the period on the entity's cards.
SqlQuery sharesQuery(const SqlCondition& period) {
    return {shareColumns() << QStringLiteral(
                                  "CASE WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = "
                                  "'3211' THEN '3' WHEN B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 "
                                  "FOR 4) <> '3211' THEN '9' ELSE '1' END AS TIPOOP")
                           << QStringLiteral("SUM(R.VALOR) AS VALOR")
                           << QStringLiteral("CAST('0000000000,00' AS VARCHAR(13)) AS VALORIRRF"),
            sharesWithCards(QLatin1String(kShares)),
            {QStringLiteral("B.EMPRESA = ?"), period.text,
             QStringLiteral("EXTRACT(YEAR FROM R.DTLAN) = ?"), QStringLiteral("R.VALOR > 0")},
            shareGrouping() << QStringLiteral("R.NEMPG") << QStringLiteral("R.ORDPG"),
            {}};
}

// The texts the cheques are grouped by: a reading of every share's cheques carries their shape.
QStringList chequeTexts() {
    return shareGrouping() << QStringLiteral("D.BANCO") << QStringLiteral("D.AGENCIA")
                           << QStringLiteral("C.CONTA") << QStringLiteral("C.CHEQN");
}

// The cheques of the share's order and commitment on the entity's cards, drawn on the entity's
// accounts. Each cheque row is summed once, however many shares or accounts the joins meet.
// For every share at once (on `shares`, without the share's conditions), grouped by the order
// and the commitment first, so that each share gets its groups in the order of its own query.
SqlQuery chequesQuery(bool everyShare, const QString& shares = QLatin1String(kShares)) {
    // Read for every share, the index on the account (a few values, thousands of rows each)
    // would be merged into every order's lookup and the entity's index into every account's:
    // the order and the account number alone find the rows.
    const QString account = everyShare ? QStringLiteral("E.CONTA||''") : QStringLiteral("E.CONTA");
    const QString entity = everyShare ? QStringLiteral("D.EMPRESA+0") : QStringLiteral("D.EMPRESA");
    SqlQuery q{
        shareColumns() << QStringLiteral("COALESCE(D.BANCO,'000') AS BANCO")
                       << QStringLiteral("COALESCE(D.AGENCIA,'000000') AS AGENCIA")
                       << QStringLiteral("COALESCE(C.CONTA,'000000000000') AS CONTA")
                       << QStringLiteral("COALESCE(C.CHEQN,'000000000000000') AS CHEQUE")
                       << QStringLiteral("(SELECT SUM(E.VALOR) FROM CHEQORD E WHERE E.ORDPG = "
                                         "R.ORDPG AND ") +
                              account +
                              QStringLiteral(" = C.CONTA AND E.CHEQN IS NOT DISTINCT FROM "
                                             "C.CHEQN AND E.DTLAN IS NOT DISTINCT FROM "
                                             "C.DTLAN AND E.VALOR > 0) AS VALOR_CHEQUE")
                       << QStringLiteral("C.DTLAN AS DATACHEQUE"),
        sharesWithCards(shares) +
            QStringLiteral(" INNER JOIN CHEQORD C ON R.ORDPG = C.ORDPG INNER JOIN DESCON D "
                           "ON D.CONTA = C.CONTA"),
        {QStringLiteral("B.EMPRESA = ?"), entity + QStringLiteral(" = ?"),
         QStringLiteral("C.VALOR > 0")},
        shareGrouping() << QStringLiteral("R.NEMPG") << QStringLiteral("R.ORDPG")
                        << QStringLiteral("D.BANCO") << QStringLiteral("D.AGENCIA")
                        << QStringLiteral("C.CONTA") << QStringLiteral("C.CHEQN")
                        << QStringLiteral("C.DTLAN"),
        {}};
    const QStringList share = {QStringLiteral("R.ORDPG"), QStringLiteral("R.NEMPG")};
    if (everyShare)
        q.groupBy = share + q.groupBy;
    else
        q.where = QStringList{QStringLiteral("R.ORDPG = ?"),
                              QStringLiteral("R.NEMPG IS NOT DISTINCT FROM ?")} +
                  q.where;
    return q;
}

// The entity's accounts; one of them by bank and account number.
SqlQuery accountsQuery(bool everyAccount) {
    SqlQuery q{
        {QStringLiteral("*")}, QStringLiteral("DESCON"), {QStringLiteral("EMPRESA = ?")}, {}, {}};
    if (!everyAccount)
        q.where = QStringList{QStringLiteral("BANCO = ?"), QStringLiteral("CONTA = ?")} + q.where;
    return q;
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
          period_(c.period().inPeriod(QStringLiteral("R.DTLAN"))),
          shares_(c.transaction().prepare(sharesQuery(period_).text())),
          creditor_(c.transaction().prepareWhenUsed(creditorQuery().text())),
          cheques_(c.transaction().prepareWhenUsed(chequesQuery(false).text())),
          account_(c.transaction().prepareWhenUsed(accountsQuery(false).text())),
          setBased_(c.setBasedReading) {
        if (!setBased_)
            return;
        using K = KeyedRows::Kind;
        loadPeriodCreditors(c, empresa_, &creditors_);
        const SqlCondition shares = periodOrderShares(c);
        const SqlQuery everyShare =
            KeyedRows::withShape(chequesQuery(true, shares.text), chequeTexts());
        Statement cheques = c.transaction().prepare(everyShare.text());
        allCheques_.load(cheques, shares.params + QStringList{empresa_, empresa_},
                         {{"ORDEM_PAGAMENTO", K::Integer}, {"EMPENHO", K::NullableInteger}});
        // The entity's accounts, found by bank and account number as the account lookup binds
        // them.
        Statement accounts = c.transaction().prepare(accountsQuery(true).text());
        accounts_.load(accounts, QStringList{empresa_}, {{"BANCO", K::Text}, {"CONTA", K::Text}});
    }

    void run() {
        const std::vector<DbRow> rows =
            shares_.rows(QStringList{empresa_} + period_.params + QStringList{c_.Exercicio});
        c_.p1().reset(int(rows.size()) + 1);
        for (const DbRow& row : rows) {
            const QString op = row.text(QStringLiteral("ORDEM_PAGAMENTO"));
            const QString nempg = nullableParam(row, QStringLiteral("EMPENHO"));
            writeShare(
                row, creditors_.firstOr(creditor_, {op, nempg}, {op, nempg, empresa_}, setBased_));
            writeCheque(firstCheque(op, nempg));
            c_.p1().step();
        }
        c_.p1().step();
    }

private:
    // The first of the share's cheque groups, the lowest in the grouping's order.
    std::optional<DbRow> firstCheque(const QString& op, const QString& nempg) {
        return allCheques_.firstGroupOr(cheques_, {op, nempg}, {op, nempg, empresa_, empresa_},
                                        setBased_);
    }

    // The classification, the appropriation of origin, the commitment and the order of a share
    // (none when the cheque lookup found no row), checked and in their fields.
    void putShare(Record& r, const DbRow* row) {
        CardCodes codes = row ? CardCodes::of(*row) : CardCodes{};
        codes.check(r);
        // The organ "99" stands for the entity itself: its court code is written.
        if (codes.poder == u"99")
            codes.poder = codaudesp_;
        codes.put(r, ActionCodes::Organ::Number);
        OriginCode::read(row, r).put(r);
        const QString nempg = row ? row->text(QStringLiteral("EMPENHO")) : QString();
        r.empty(nempg, kRateio, QStringLiteral("NEMPG"));
        const QString ordpg = row ? row->text(QStringLiteral("ORDEM_PAGAMENTO")) : QString();
        r.empty(ordpg, kRateio, QStringLiteral("ORDPG"));
        r.number("EMPENHO", nempg, kRateio, QStringLiteral("NEMPG"))
            .number("ORDEM_PAGAMENTO", ordpg, kRateio, QStringLiteral("ORDPG"));
    }

    void writeShare(const DbRow& row, const std::optional<DbRow>& creditorRow) {
        Record r(c_.arquivo(), QStringLiteral("10"));
        putShare(r, &row);
        r.formatted("TIPOOP", row.text(QStringLiteral("TIPOOP")));
        const Creditor creditor = Creditor::of(creditorRow);
        creditor.checkDates(r);
        r.amount("VALOR", row.value(QStringLiteral("VALOR")).toDecimal(), kRateio,
                 QStringLiteral("VALOR"));
        creditor.checkParty(r);
        creditor.putDates(r);
        r.formatted("VALORIRRF", row.text(QStringLiteral("VALORIRRF")));
        creditor.putParty(r);
        r.write();
    }

    void writeCheque(const std::optional<DbRow>& cheque) {
        Record r(c_.arquivo(), QStringLiteral("11"));
        const DbRow* row = cheque ? &*cheque : nullptr;
        auto text = [&](const char* column) {
            return row ? row->text(QLatin1String(column)) : QString();
        };
        putShare(r, row);

        const QString banco = text("BANCO"), conta = text("CONTA");
        const auto account =
            accounts_.firstOr(account_, {banco, conta}, {banco, conta, empresa_}, setBased_);
        // An account of ledger 3211 writes nines for its bank, agency and account number.
        const bool ledger3211 =
            account && account->text(QStringLiteral("BALCO")).left(4) == u"3211";
        auto nines = [&](const char* field) { r.formatted(field, QString(r.width(field), u'9')); };
        r.empty(banco, kRateio, QStringLiteral("BANCO"));
        if (ledger3211) {
            nines("BANCO");
            nines("AGENCIA");
            nines("CONTA");
        } else {
            r.number("BANCO", banco, kRateio, QStringLiteral("BANCO"))
                .number("AGENCIA", removed(text("AGENCIA"), "-Xx"), kRateio,
                        QStringLiteral("AGENCIA"));
            const QString cleaned = removed(conta, "-.Xx");
            r.empty(cleaned, kRateio, QStringLiteral("CONTA"));
            r.number("CONTA", cleaned, kRateio, QStringLiteral("CONTA"));
        }
        // The cheque's number is written for such an account only.
        if (ledger3211) {
            r.empty(text("CHEQUE"), kRateio, QStringLiteral("CHEQUE"));
            r.number("CHEQUE", text("CHEQUE"), kRateio, QStringLiteral("CHEQUE"));
        } else {
            nines("CHEQUE");
        }
        const QString date = text("DATACHEQUE");
        r.empty(date, kRateio, QStringLiteral("DATACHEQUE"));
        r.amount("VALOR_CHEQUE",
                 row ? row->value(QStringLiteral("VALOR_CHEQUE")).toDecimal() : Decimal(),
                 QStringLiteral("CHEQORD"), QStringLiteral("VALOR"));
        r.formatted("DATACHEQUE", Fields::number(date, r.width("DATACHEQUE")));
        r.write();
    }

    RunContext& c_;
    QString empresa_, codaudesp_;
    SqlCondition period_;
    Statement shares_, creditor_, cheques_, account_;
    bool setBased_;
    KeyedRows creditors_, allCheques_, accounts_;
};

}  // namespace

void BC_OPSMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("OPS"));
    OpsWriter(c).run();
    c.arquivo().finish();
}
