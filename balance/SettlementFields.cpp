#include "balance/SettlementFields.h"

#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "run/RunContext.h"

namespace SettlementFields {

namespace {

const QString kDesdis = QStringLiteral("DESDIS");
const QString kRateio = QStringLiteral("RATEIO_PAGAMENTO");

QString field(const DbRow* row, const char* column) {
    return row ? row->text(QLatin1String(column)) : QString();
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
    return QStringLiteral(
               "%1.PROGRAMA,%1.PODER,%1.ORGAO,%1.FUNCAO,%1.SUBFUNCAO,SUBSTRING(%1.PROJATIV FROM 1 "
               "FOR 1),SUBSTRING(%1.PROJATIV FROM 2 FOR 4),SUBSTRING(%1.CATEC FROM 1 FOR "
               "1),SUBSTRING(%1.CATEC FROM 3 FOR 1),SUBSTRING(%1.CATEC FROM 5 FOR "
               "2),SUBSTRING(%1.CATEC FROM 8 FOR 2),SUBSTRING(%1.CATEC FROM 11 FOR 2)")
        .arg(card);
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

QString originGrouping(QChar commitment) {
    return QStringLiteral(
               "SUBSTRING(%1.CODLO_ANT FROM 1 FOR 4),SUBSTRING(%1.CFPRO_ANT FROM 1 FOR "
               "2),SUBSTRING(%1.CFPRO_ANT FROM 13 FOR 4),SUBSTRING(%1.CATEC_ANT FROM 1 FOR "
               "1),SUBSTRING(%1.CATEC_ANT FROM 3 FOR 1),SUBSTRING(%1.CATEC_ANT FROM 5 FOR "
               "2),SUBSTRING(%1.CATEC_ANT FROM 8 FOR 2)")
        .arg(commitment);
}

QString periodFilter(const RunContext& c, const char* dateColumn) {
    if (c.isMonthly())
        return QStringLiteral(" AND EXTRACT(MONTH FROM %1) = ? ").arg(QLatin1String(dateColumn));
    return QStringLiteral(" AND EXTRACT(MONTH FROM %1) in (%2)")
        .arg(QLatin1String(dateColumn), c.quadrimesterMonths());
}

QStringList periodParams(const RunContext& c) {
    return c.isMonthly() ? QStringList{c.Mes} : QStringList{};
}

const char* const kCreditorQuery =
    "SELECT A.DATAE AS DTEMPENHO,R.DTLAN AS DTOP,B.NOME AS NOMECREDOR,CASE WHEN B.CODTIP = '01' "
    "THEN '2' WHEN B.CODTIP = '02' THEN '1' ELSE '0' END AS TIPOCREDOR, B.INSMF AS CPFCNPJ FROM "
    "RATEIO_PAGAMENTO R INNER JOIN DESPES A ON A.PKEMP = R.PKEMP INNER JOIN DESFOR B ON B.codif "
    "= A.CODIF INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE R.ORDPG = ? AND R.NEMPG IS NOT "
    "DISTINCT FROM ? AND C.EMPRESA = ? ";

QString nullableParam(const DbRow& row, const QString& column) {
    const DbValue& v = row.value(column);
    return v.isNull() ? QString() : v.fieldText();
}

QString inPeriodOrders(const RunContext& c, QString sql) {
    const QString periodOrders =
        QStringLiteral(
            "FROM (SELECT DISTINCT P.ORDPG FROM RATEIO_PAGAMENTO P WHERE EXTRACT(YEAR FROM "
            "P.DTLAN) = ?") +
        periodFilter(c, "P.DTLAN") +
        QStringLiteral(") P INNER JOIN RATEIO_PAGAMENTO R ON R.ORDPG = P.ORDPG ");
    return sql.replace(QStringLiteral("FROM RATEIO_PAGAMENTO R "), periodOrders);
}

QStringList periodOrdersParams(const RunContext& c) {
    return QStringList{c.Exercicio} + periodParams(c);
}

void loadPeriodCreditors(RunContext& c, const QString& empresa, KeyedRows* creditors) {
    // The creditor query with its order and commitment selected rather than compared.
    Statement all = c.transaction().prepare(inPeriodOrders(
        c, QString::fromLatin1(kCreditorQuery)
               .replace(QStringLiteral("SELECT "),
                        QStringLiteral("SELECT R.ORDPG AS K_ORDPG,R.NEMPG AS K_NEMPG,"))
               .replace(QStringLiteral("R.ORDPG = ? AND R.NEMPG IS NOT DISTINCT FROM ? AND "),
                        QString())));
    using K = KeyedRows::Kind;
    creditors->load(all, periodOrdersParams(c) + QStringList{empresa},
                    {{"K_ORDPG", K::Integer}, {"K_NEMPG", K::NullableInteger}});
}

Classification Classification::read(const DbRow* row, RecordCheck& check) {
    Classification k{
        field(row, "CODPROGRAMA"), field(row, "CODORGAO"),     field(row, "CODUNIDADE"),
        field(row, "CODFUNCAO"),   field(row, "CODSUBFUNCAO"), field(row, "NATUREZA"),
        field(row, "PROJATIV"),    field(row, "ELEMENTO"),     field(row, "SUBELEMENTO")};
    check.empty(k.programa, kDesdis, QStringLiteral("PROGRAMA"));
    check.empty(k.poder, kDesdis, QStringLiteral("PODER"));
    check.empty(k.orgao, kDesdis, QStringLiteral("ORGAO"));
    check.empty(k.funcao, kDesdis, QStringLiteral("FUNCAO"));
    check.empty(k.subfuncao, kDesdis, QStringLiteral("SUBFUNCAO"));
    check.empty(k.natureza, kDesdis, QStringLiteral("PROJATIV"));
    check.empty(k.projativ, kDesdis, QStringLiteral("PROJATIV"));
    check.empty(k.elemento, kDesdis, QStringLiteral("CATEC"));
    check.empty(k.subelemento, kDesdis, QStringLiteral("CATEC"));
    check.invalid(k.subelemento == u"00", kDesdis, QStringLiteral("DESDOBRO"));
    return k;
}

QStringList Classification::values() const {
    return {programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento};
}

QString Classification::text(RecordCheck& check) const {
    return check.cardCodes(values(), false);
}

QString Classification::textWithOrgan(const QString& codaudesp, RecordCheck& check) const {
    QStringList codes = values();
    if (poder == u"99")
        codes[1] = codaudesp;
    return check.cardCodes(codes, true);
}

QString originCode(const DbRow* row, RecordCheck& check) {
    if (!row)
        return QString();
    for (const char* column : {"CODLO_ANT", "CFPRO_ANT", "CATEC_ANT"}) {
        if (row->value(QStringLiteral("SEM_") + QLatin1String(column)).toInteger() == 1)
            check.missing(QStringLiteral("DESPES"), QLatin1String(column));
    }
    return row->text(QStringLiteral("DOTORIG2001"));
}

QString originField(const QString& origin, RecordCheck& check) {
    return check.code(origin, 21, QStringLiteral("DESPES"), QStringLiteral("CODLO_ANT"));
}

Creditor Creditor::of(const std::optional<DbRow>& row) {
    const DbRow* r = row ? &*row : nullptr;
    return {field(r, "DTEMPENHO"), field(r, "DTOP"), field(r, "NOMECREDOR"), field(r, "TIPOCREDOR"),
            field(r, "CPFCNPJ")};
}

void Creditor::checkDates(RecordCheck& check) const {
    check.empty(dtempenho, kRateio, QStringLiteral("DATAE"));
    check.empty(dtop, kRateio, QStringLiteral("DTLAN"));
}

void Creditor::checkParty(RecordCheck& check, bool emptyTypeLogged) const {
    const QString desfor = QStringLiteral("DESFOR");
    check.empty(nome.left(50), desfor, QStringLiteral("NOME"));
    if (emptyTypeLogged)
        check.empty(tipo, desfor, QStringLiteral("CODTIP"));
    check.invalid(tipo == u"0", desfor, QStringLiteral("CODTIP"));
    check.empty(ExpenseAmounts::cpfCnpjDigits(insmf), desfor, QStringLiteral("INSMF"));
}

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

}  // namespace SettlementFields
