/*
 * Builds the SQL pieces and row readers of the payment files: the card classification columns with
 * zero defaults, the grouping shared with CommitmentQueries, the earlier-format origin code with
 * its missing-piece flags, and the creditor of a payment-order share. A creditor is found either
 * by running creditorQuery per order and commitment, or by loading the period's shares once into
 * KeyedRows through loadPeriodCreditors. The Creditor read from the row, or from no row, is then
 * checked and written.
 */
#include "balance/SettlementFields.h"

#include "balance/CommitmentQueries.h"
#include "balance/ExpenseAmounts.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace SettlementFields {

namespace {

const QString kRateio = QStringLiteral("RATEIO_PAGAMENTO");

QString field(const DbRow* row, const char* column) {
    return row ? row->text(QLatin1String(column)) : QString();
}

}  // namespace

QString classificationColumns(QChar card) {
    // Each defaulted piece falls back to zeros of its own width, so a missing piece gives zeros
    // rather than a null element. PODER and ORGAO have no fallback.
    return QStringLiteral(
               "COALESCE(%1.PROGRAMA,'0000') AS CODPROGRAMA,%1.PODER AS CODORGAO,%1.ORGAO AS "
               "CODUNIDADE,COALESCE(%1.FUNCAO,'00') AS CODFUNCAO,COALESCE(%1.SUBFUNCAO,'000') AS "
               "CODSUBFUNCAO,COALESCE(SUBSTRING(%1.PROJATIV FROM 1 FOR 1),'0') AS "
               "NATUREZA,COALESCE(SUBSTRING(%1.PROJATIV FROM 2 FOR 4),'000') AS "
               "PROJATIV,COALESCE(SUBSTRING(%1.CATEC FROM 1 FOR 1),'0')||COALESCE(SUBSTRING(%1."
               "CATEC FROM 3 FOR 1),'0')||COALESCE(SUBSTRING(%1.CATEC FROM 5 FOR "
               "2),'00')||COALESCE(SUBSTRING(%1.CATEC FROM 8 FOR 2),'00') AS "
               "ELEMENTO,COALESCE(SUBSTRING(%1.CATEC FROM 11 FOR 2),'00') AS SUBELEMENTO")
        .arg(card);
}

QString classificationGrouping(QChar card) {
    return CommitmentQueries::grouping(card).join(u',');
}

QString originColumns(QChar card, QChar commitment) {
    // Only shares whose card is EXTRA = 'S' with a BALCO starting with 3211 get an origin code and
    // can raise a flag; all other shares get 21 zeros.
    const QString flagged =
        QStringLiteral("%1.EXTRA = 'S' AND SUBSTRING(%1.BALCO FROM 1 FOR 4) = '3211'").arg(card);
    // The multi-argument arg fills %1 to %4 in one pass. Each SEM_ column is 1 only when the share
    // is flagged and that piece's SUBSTRING is null.
    auto lacks = [&](const char* column, const char* piece) {
        return QStringLiteral(
                   ",CASE WHEN %1 AND SUBSTRING(%2.%3 FROM %4) IS NULL THEN 1 ELSE 0 "
                   "END AS SEM_%3")
            .arg(flagged, commitment, QLatin1String(column), QLatin1String(piece));
    };
    // The pieces are 4+2+5+4+1+1+2+2 characters, the fixed '00000' included, which gives the 21
    // characters of the ELSE branch.
    return QStringLiteral("CASE WHEN ") + flagged +
           QStringLiteral(
               " THEN COALESCE(SUBSTRING(%1.CODLO_ANT FROM 1 FOR "
               "4),'0000')||COALESCE(SUBSTRING(%1.CFPRO_ANT FROM 1 FOR "
               "2),'00')||'00000'||COALESCE(SUBSTRING(%1.CFPRO_ANT FROM 13 FOR "
               "4),'0000')||COALESCE(SUBSTRING(%1.CATEC_ANT FROM 1 FOR "
               "1),'0')||COALESCE(SUBSTRING(%1.CATEC_ANT FROM 3 FOR "
               "1),'0')||COALESCE(SUBSTRING(%1.CATEC_ANT FROM 5 FOR "
               "2),'00')||COALESCE(SUBSTRING(%1.CATEC_ANT FROM 8 FOR 2),'00') ELSE "
               "'000000000000000000000' END AS DOTORIG2001")
               .arg(commitment) +
           lacks("CODLO_ANT", "1 FOR 4") + lacks("CFPRO_ANT", "1 FOR 2") +
           lacks("CATEC_ANT", "1 FOR 1");
}

QStringList originTerms(QChar commitment) {
    QStringList terms;
    for (const char* term :
         {"SUBSTRING(%1.CODLO_ANT FROM 1 FOR 4)", "SUBSTRING(%1.CFPRO_ANT FROM 1 FOR 2)",
          "SUBSTRING(%1.CFPRO_ANT FROM 13 FOR 4)", "SUBSTRING(%1.CATEC_ANT FROM 1 FOR 1)",
          "SUBSTRING(%1.CATEC_ANT FROM 3 FOR 1)", "SUBSTRING(%1.CATEC_ANT FROM 5 FOR 2)",
          "SUBSTRING(%1.CATEC_ANT FROM 8 FOR 2)"})
        terms << QString::fromLatin1(term).arg(commitment);
    return terms;
}

QString originGrouping(QChar commitment) {
    return originTerms(commitment).join(u',');
}

const char* const kShares = "RATEIO_PAGAMENTO R";

SqlCondition periodOrderShares(const RunContext& c) {
    // Picks every order with a launch in the fiscal year and period, then joins back all shares of
    // those orders, so shares of such an order dated outside the period come along too.
    const SqlCondition months = c.period().inPeriod(QStringLiteral("P.DTLAN"));
    const SqlQuery orders{{QStringLiteral("DISTINCT P.ORDPG")},
                          QStringLiteral("RATEIO_PAGAMENTO P"),
                          {QStringLiteral("EXTRACT(YEAR FROM P.DTLAN) = ?"), months.text},
                          {},
                          {}};
    return {u'(' + orders.text() +
                QStringLiteral(") P INNER JOIN RATEIO_PAGAMENTO R ON R.ORDPG = P.ORDPG"),
            QStringList{c.Exercicio} + months.params};
}

namespace {

// The creditor query's parts, on the given shares, without the share's own conditions.
SqlQuery creditorParts(const QString& shares) {
    return {
        {QStringLiteral("A.DATAE AS DTEMPENHO"), QStringLiteral("R.DTLAN AS DTOP"),
         QStringLiteral("B.NOME AS NOMECREDOR"),
         QStringLiteral("CASE WHEN B.CODTIP = '01' THEN '2' WHEN B.CODTIP = '02' THEN '1' "
                        "ELSE '0' END AS TIPOCREDOR"),
         QStringLiteral("B.INSMF AS CPFCNPJ")},
        shares + QStringLiteral(" INNER JOIN DESPES A ON A.PKEMP = R.PKEMP INNER JOIN DESFOR B "
                                "ON B.codif = A.CODIF INNER JOIN DESDIS C ON C.FICHA = A.FICHA"),
        {QStringLiteral("C.EMPRESA = ?")},
        {},
        {}};
}

}  // namespace

SqlQuery creditorQuery() {
    SqlQuery q = creditorParts(QLatin1String(kShares));
    // The order and commitment conditions go first, so their two values bind before EMPRESA. IS
    // NOT DISTINCT FROM lets a null commitment number match a null bound value.
    q.where = QStringList{QStringLiteral("R.ORDPG = ?"),
                          QStringLiteral("R.NEMPG IS NOT DISTINCT FROM ?")} +
              q.where;
    return q;
}

QString nullableParam(const DbRow& row, const QString& column) {
    const DbValue& v = row.value(column);
    // A database null gives a null QString. For a NullableInteger column, KeyedRows::find turns
    // that into its null key instead of refusing the lookup.
    return v.isNull() ? QString() : v.fieldText();
}

void loadPeriodCreditors(RunContext& c, const QString& empresa, KeyedRows* creditors) {
    // The creditor query with its order and commitment selected rather than compared.
    const SqlCondition shares = periodOrderShares(c);
    SqlQuery q = creditorParts(shares.text);
    q.select =
        QStringList{QStringLiteral("R.ORDPG AS K_ORDPG"), QStringLiteral("R.NEMPG AS K_NEMPG")} +
        q.select;
    Statement all = c.transaction().prepare(q.text());
    using K = KeyedRows::Kind;
    // The params are the subquery's year and months, then EMPRESA. NEMPG is NullableInteger, so
    // shares without a commitment number stay in the index.
    creditors->load(all, shares.params + QStringList{empresa},
                    {{"K_ORDPG", K::Integer}, {"K_NEMPG", K::NullableInteger}});
}

Creditor Creditor::of(const std::optional<DbRow>& row) {
    // With no row every field is empty, so the checks log each one as blank.
    const DbRow* r = row ? &*row : nullptr;
    return {field(r, "DTEMPENHO"), field(r, "DTOP"), field(r, "NOMECREDOR"), field(r, "TIPOCREDOR"),
            field(r, "CPFCNPJ")};
}

void Creditor::checkDates(Record& r) const {
    r.empty(dtempenho, kRateio, QStringLiteral("DATAE"));
    r.empty(dtop, kRateio, QStringLiteral("DTLAN"));
}

void Creditor::checkParty(Record& r) const {
    const QString desfor = QStringLiteral("DESFOR");
    // The name is tested as the field would hold it: a name whose characters up to the field's
    // width are all blank is logged as blank.
    r.empty(nome.left(r.width("NOMECREDOR")), desfor, QStringLiteral("NOME"));
    r.empty(tipo, desfor, QStringLiteral("CODTIP"));
    // An empty tipo is logged with code 1, and "0", the type the query gives any CODTIP other than
    // 01 or 02, is logged with code 4.
    r.invalid(tipo == u"0", desfor, QStringLiteral("CODTIP"));
    r.empty(ExpenseAmounts::cpfCnpjDigits(insmf), desfor, QStringLiteral("INSMF"));
}

void Creditor::putDates(Record& r) const {
    r.number("DTEMPENHO", dtempenho, kRateio, QStringLiteral("DATAE"))
        .number("DTOP", dtop, kRateio, QStringLiteral("DTLAN"));
}

void Creditor::putParty(Record& r) const {
    r.text("NOMECREDOR", nome)
        .code("TIPOCREDOR", tipo, QStringLiteral("DESFOR"), QStringLiteral("CODTIP"));
    ExpenseAmounts::putCpfCnpj(r, "CPFCNPJ", insmf);
}

}  // namespace SettlementFields
