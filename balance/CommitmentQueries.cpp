#include "balance/CommitmentQueries.h"

#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "db/KeyedRows.h"
#include "run/RunContext.h"

namespace CommitmentQueries {

namespace {

const char* const kClassification =
    "SELECT B.PROGRAMA AS CODPROGRAMA,B.PODER AS CODORGAO,B.ORGAO AS CODUNIDADE,B.FUNCAO AS "
    "CODFUNCAO,B.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZA,SUBSTRING(B.PROJATIV FROM 2 FOR 4) AS ";
const char* const kElement =
    ",SUBSTRING(B.CATEC FROM 1 FOR 1)||SUBSTRING(B.CATEC FROM 3 FOR 1)||SUBSTRING(B.CATEC FROM "
    "5 FOR 2)||SUBSTRING(B.CATEC FROM 8 FOR 2) AS ELEMENTO,SUBSTRING(B.CATEC FROM 11 FOR 2) AS "
    "SUBELEMENTO,A.NEMPG AS NROEMPENHO,";

const QString kDesdis = QStringLiteral("DESDIS");

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

}  // namespace

const char* const kClassificationKey =
    "AND B.PROGRAMA = ? AND B.PODER = ? AND B.ORGAO = ? AND B.FUNCAO = ? AND B.SUBFUNCAO = ? "
    "AND SUBSTRING(B.PROJATIV FROM 1 FOR 1) = ? AND SUBSTRING(B.PROJATIV FROM 2 FOR 4) = ? "
    "AND SUBSTRING(B.CATEC FROM 1 FOR 1)||SUBSTRING(B.CATEC FROM 3 FOR 1)||SUBSTRING(B.CATEC "
    "FROM 5 FOR 2)||SUBSTRING(B.CATEC FROM 8 FOR 2) = ? AND SUBSTRING(B.CATEC FROM 11 FOR 2) = ? ";

const char* const kGrouping =
    "GROUP BY B.PROGRAMA,B.PODER,B.ORGAO,B.FUNCAO,B.SUBFUNCAO,SUBSTRING(B.PROJATIV FROM 1 FOR "
    "1),SUBSTRING(B.PROJATIV FROM 2 FOR 4),SUBSTRING(B.CATEC FROM 1 FOR 1),SUBSTRING(B.CATEC "
    "FROM 3 FOR 1),SUBSTRING(B.CATEC FROM 5 FOR 2),SUBSTRING(B.CATEC FROM 8 FOR "
    "2),SUBSTRING(B.CATEC FROM 11 FOR 2),";

const QStringList kGroupedTexts = KeyedRows::groupedTerms(QLatin1String(kGrouping));

QString select(const char* numberAlias) {
    return QLatin1String(kClassification) + QLatin1String(numberAlias) + QLatin1String(kElement);
}

QString commitmentKey() {
    return QLatin1String(kClassificationKey) + QStringLiteral("AND A.NEMPG = ? ");
}

Base base(const RunContext& c, bool period) {
    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    if (!period)
        return {QStringLiteral("? AND B.EXTRA = 'N' AND EXTRACT(YEAR FROM A.DATAE) = ? "),
                {empresa, c.Exercicio}};
    if (c.isMonthly())
        return {QStringLiteral("? AND B.EXTRA = 'N'  AND EXTRACT(MONTH FROM A.DATAE) = ?  AND "
                               "EXTRACT(YEAR FROM A.DATAE) = ? "),
                {empresa, c.Mes, c.Exercicio}};
    return {QStringLiteral("? AND B.EXTRA = 'N'  AND EXTRACT(MONTH FROM A.DATAE) in (") +
                c.quadrimesterMonths() + QStringLiteral(") AND EXTRACT(YEAR FROM A.DATAE) = ? "),
            {empresa, c.Exercicio}};
}

Key Key::of(const DbRow& row, const QString& numberAlias) {
    return {row.text(QStringLiteral("CODPROGRAMA")),
            row.text(QStringLiteral("CODORGAO")),
            row.text(QStringLiteral("CODUNIDADE")),
            row.text(QStringLiteral("CODFUNCAO")),
            row.text(QStringLiteral("CODSUBFUNCAO")),
            row.text(QStringLiteral("NATUREZA")),
            row.text(numberAlias),
            row.text(QStringLiteral("ELEMENTO")),
            row.text(QStringLiteral("SUBELEMENTO")),
            row.text(QStringLiteral("NROEMPENHO"))};
}

QStringList Key::classificationValues() const {
    return {programa, poder, orgao, funcao, subfuncao, natureza, numero, elemento, subelemento};
}

QString Key::classification(RecordCheck& check) const {
    return check.cardCodes(classificationValues(), false);
}

void checkKey(RunContext& c, const Key& k, const QString& recordType, const QString& subelement,
              const QString& nempg) {
    auto check = [&](bool failed, const QString& table, const QString& field, int code = 1) {
        if (failed)
            c.log_erro(recordType, c.SeqRegistro, table, field, code);
    };
    check(blank(k.programa), kDesdis, QStringLiteral("PROGRAMA"));
    check(blank(k.poder), kDesdis, QStringLiteral("PODER"));
    check(blank(k.orgao), kDesdis, QStringLiteral("ORGAO"));
    check(blank(k.funcao), kDesdis, QStringLiteral("FUNCAO"));
    check(blank(k.subfuncao), kDesdis, QStringLiteral("SUBFUNCAO"));
    check(blank(k.natureza), kDesdis, QStringLiteral("PROJATIV"));
    check(blank(k.numero), kDesdis, QStringLiteral("PROJATIV"));
    check(blank(k.elemento), kDesdis, QStringLiteral("CATEC"));
    check(blank(k.subelemento), kDesdis, QStringLiteral("CATEC"));
    check(subelement == u"00", kDesdis, QStringLiteral("DESDOBRO"), 4);
    check(blank(nempg), QStringLiteral("DESPES"), QStringLiteral("NEMPG"));
}

QString amount(RunContext& c, const DbValue& value, const QString& recordType) {
    return ExpenseAmounts::amount13(c.arquivo().fixedAmount(value.toDecimal(), 9, recordType,
                                                            c.SeqRegistro, QStringLiteral("DESPES"),
                                                            QStringLiteral("VADEM")));
}

}  // namespace CommitmentQueries
