#include "balance/SettlementFields.h"

#include "balance/CommitmentQueries.h"
#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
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

// The creditor's name is checked as its field writes it: its first characters.
int nameWidth(const Record& r) {
    return r.width("NOMECREDOR");
}
int nameWidth(const RecordCheck&) {
    return 50;
}

}  // namespace

QString classificationColumns(QChar card) {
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
    const QString flagged =
        QStringLiteral("%1.EXTRA = 'S' AND SUBSTRING(%1.BALCO FROM 1 FOR 4) = '3211'").arg(card);
    auto lacks = [&](const char* column, const char* piece) {
        return QStringLiteral(
                   ",CASE WHEN %1 AND SUBSTRING(%2.%3 FROM %4) IS NULL THEN 1 ELSE 0 "
                   "END AS SEM_%3")
            .arg(flagged, commitment, QLatin1String(column), QLatin1String(piece));
    };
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

QString periodFilter(const RunContext& c, const char* dateColumn) {
    return QStringLiteral(" AND ") + c.period().inPeriod(QLatin1String(dateColumn)).text + u' ';
}

QStringList periodParams(const RunContext& c) {
    return c.period().months();
}

const char* const kShares = "RATEIO_PAGAMENTO R";

SqlCondition periodOrderShares(const RunContext& c) {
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
    q.where = QStringList{QStringLiteral("R.ORDPG = ?"),
                          QStringLiteral("R.NEMPG IS NOT DISTINCT FROM ?")} +
              q.where;
    return q;
}

QString nullableParam(const DbRow& row, const QString& column) {
    const DbValue& v = row.value(column);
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
    creditors->load(all, shares.params + QStringList{empresa},
                    {{"K_ORDPG", K::Integer}, {"K_NEMPG", K::NullableInteger}});
}

template <class Check>
Classification Classification::read(const DbRow* row, Check& check) {
    Classification k{
        field(row, "CODPROGRAMA"), field(row, "CODORGAO"),     field(row, "CODUNIDADE"),
        field(row, "CODFUNCAO"),   field(row, "CODSUBFUNCAO"), field(row, "NATUREZA"),
        field(row, "PROJATIV"),    field(row, "ELEMENTO"),     field(row, "SUBELEMENTO")};
    CommitmentQueries::checkClassification(check, k.values(), k.subelemento);
    return k;
}

QStringList Classification::values() const {
    return {programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento};
}

QString Classification::text(RecordCheck& check) const {
    return check.cardCodes(values(), false);
}

QStringList Classification::valuesWithOrgan(const QString& codaudesp) const {
    QStringList codes = values();
    if (poder == u"99")
        codes[1] = codaudesp;
    return codes;
}

QString Classification::textWithOrgan(const QString& codaudesp, RecordCheck& check) const {
    return check.cardCodes(valuesWithOrgan(codaudesp), true);
}

template Classification Classification::read(const DbRow*, RecordCheck&);
template Classification Classification::read(const DbRow*, Record&);

void Classification::put(Record& r) const {
    CommitmentQueries::putClassification(r, values(), false);
}

void Classification::putWithOrgan(Record& r, const QString& codaudesp) const {
    CommitmentQueries::putClassification(r, valuesWithOrgan(codaudesp), true);
}

template <class Check>
QString originCode(const DbRow* row, Check& check) {
    if (!row)
        return QString();
    for (const char* column : {"CODLO_ANT", "CFPRO_ANT", "CATEC_ANT"}) {
        if (row->value(QStringLiteral("SEM_") + QLatin1String(column)).toInteger() == 1)
            check.missing(QStringLiteral("DESPES"), QLatin1String(column));
    }
    return row->text(QStringLiteral("DOTORIG2001"));
}

template QString originCode(const DbRow*, RecordCheck&);
template QString originCode(const DbRow*, Record&);

QString originField(const QString& origin, RecordCheck& check) {
    return check.code(origin, 21, QStringLiteral("DESPES"), QStringLiteral("CODLO_ANT"));
}

void putOrigin(Record& r, const QString& origin) {
    r.code("DOTORIG2001", origin, QStringLiteral("DESPES"), QStringLiteral("CODLO_ANT"));
}

Creditor Creditor::of(const std::optional<DbRow>& row) {
    const DbRow* r = row ? &*row : nullptr;
    return {field(r, "DTEMPENHO"), field(r, "DTOP"), field(r, "NOMECREDOR"), field(r, "TIPOCREDOR"),
            field(r, "CPFCNPJ")};
}

template <class Check>
void Creditor::checkDates(Check& check) const {
    check.empty(dtempenho, kRateio, QStringLiteral("DATAE"));
    check.empty(dtop, kRateio, QStringLiteral("DTLAN"));
}

template void Creditor::checkDates(RecordCheck&) const;
template void Creditor::checkDates(Record&) const;

template <class Check>
void Creditor::checkParty(Check& check, bool emptyTypeLogged) const {
    const QString desfor = QStringLiteral("DESFOR");
    check.empty(nome.left(nameWidth(check)), desfor, QStringLiteral("NOME"));
    if (emptyTypeLogged)
        check.empty(tipo, desfor, QStringLiteral("CODTIP"));
    check.invalid(tipo == u"0", desfor, QStringLiteral("CODTIP"));
    check.empty(ExpenseAmounts::cpfCnpjDigits(insmf), desfor, QStringLiteral("INSMF"));
}

template void Creditor::checkParty(RecordCheck&, bool) const;
template void Creditor::checkParty(Record&, bool) const;

QString Creditor::nomeField() const {
    return Fields::text(nome.left(50), 50);
}

QString Creditor::datesField(RecordCheck& check) const {
    const QString commitment = check.number(dtempenho, 8, kRateio, QStringLiteral("DATAE"));
    return commitment + check.number(dtop, 8, kRateio, QStringLiteral("DTLAN"));
}

QString Creditor::tipoField(RecordCheck& check) const {
    return check.code(tipo, 1, QStringLiteral("DESFOR"), QStringLiteral("CODTIP"));
}

QString Creditor::cpfCnpjField(RecordCheck& check) const {
    return ExpenseAmounts::cpfCnpj(insmf, check);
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
