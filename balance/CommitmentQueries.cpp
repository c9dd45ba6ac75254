#include "balance/CommitmentQueries.h"

#include "output/Record.h"
#include "run/RunContext.h"

namespace CommitmentQueries {

namespace {

const QString kDesdis = QStringLiteral("DESDIS");

}  // namespace

QStringList classificationCodes() {
    return {QStringLiteral("B.PROGRAMA"),
            QStringLiteral("B.PODER"),
            QStringLiteral("B.ORGAO"),
            QStringLiteral("B.FUNCAO"),
            QStringLiteral("B.SUBFUNCAO"),
            QStringLiteral("SUBSTRING(B.PROJATIV FROM 1 FOR 1)"),
            QStringLiteral("SUBSTRING(B.PROJATIV FROM 2 FOR 4)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 1 FOR 1)||SUBSTRING(B.CATEC FROM 3 FOR "
                           "1)||SUBSTRING(B.CATEC FROM 5 FOR 2)||SUBSTRING(B.CATEC FROM 8 FOR 2)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 11 FOR 2)")};
}

QStringList select(const char* numberAlias) {
    const char* const aliases[] = {"CODPROGRAMA", "CODORGAO",     "CODUNIDADE",
                                   "CODFUNCAO",   "CODSUBFUNCAO", "NATUREZA",
                                   numberAlias,   "ELEMENTO",     "SUBELEMENTO"};
    QStringList items;
    const QStringList codes = classificationCodes();
    for (qsizetype i = 0; i < codes.size(); ++i)
        items << codes[i] + QStringLiteral(" AS ") + QLatin1String(aliases[i]);
    return items << QStringLiteral("A.NEMPG AS NROEMPENHO");
}

std::vector<KeyedRows::Column> classificationColumns() {
    using K = KeyedRows::Kind;
    return {{"CODPROGRAMA", K::Text}, {"CODORGAO", K::Text},     {"CODUNIDADE", K::Text},
            {"CODFUNCAO", K::Text},   {"CODSUBFUNCAO", K::Text}, {"NATUREZA", K::Text},
            {"PROJATIV", K::Text},    {"ELEMENTO", K::Text},     {"SUBELEMENTO", K::Text}};
}

QStringList classificationKey() {
    QStringList conditions;
    for (const QString& code : classificationCodes())
        conditions << code + QStringLiteral(" = ?");
    return conditions;
}

QStringList commitmentKey() {
    return classificationKey() << QStringLiteral("A.NEMPG = ?");
}

QStringList grouping() {
    return {QStringLiteral("B.PROGRAMA"),
            QStringLiteral("B.PODER"),
            QStringLiteral("B.ORGAO"),
            QStringLiteral("B.FUNCAO"),
            QStringLiteral("B.SUBFUNCAO"),
            QStringLiteral("SUBSTRING(B.PROJATIV FROM 1 FOR 1)"),
            QStringLiteral("SUBSTRING(B.PROJATIV FROM 2 FOR 4)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 1 FOR 1)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 3 FOR 1)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 5 FOR 2)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 8 FOR 2)"),
            QStringLiteral("SUBSTRING(B.CATEC FROM 11 FOR 2)")};
}

Base base(const RunContext& c, bool period, QChar commitment, QChar card) {
    const QString date = QStringLiteral("%1.DATAE").arg(commitment);
    Base b{{QStringLiteral("%1.EMPRESA = ?").arg(card), QStringLiteral("%1.EXTRA = 'N'").arg(card)},
           {c.entity.text(QStringLiteral("EMPRESA"))}};
    if (period) {
        const SqlCondition months = c.period().inPeriod(date);
        b.where << months.text;
        b.params << months.params;
    }
    b.where << QStringLiteral("EXTRACT(YEAR FROM %1) = ?").arg(date);
    b.params << c.Exercicio;
    return b;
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

void putClassification(Record& r, const QStringList& codes, bool organNumber) {
    struct Piece {
        const char* field;
        const char* column;
    };
    static const Piece pieces[] = {
        {"CODPROGRAMA", "PROGRAMA"}, {"CODORGAO", "PODER"},         {"CODUNIDADE", "ORGAO"},
        {"CODFUNCAO", "FUNCAO"},     {"CODSUBFUNCAO", "SUBFUNCAO"}, {"NATUREZA", "PROJATIV"},
        {"NROPROJATIV", "PROJATIV"}, {"ELEMENTO", "CATEC"},         {"SUBELEMENTO", "CATEC"}};
    for (int i = 0; i < 9; ++i) {
        const Piece& p = pieces[i];
        if (i == 1 && organNumber)
            r.number(p.field, codes[i], kDesdis, QLatin1String(p.column));
        else
            r.code(p.field, codes[i], kDesdis, QLatin1String(p.column));
    }
}

void checkKey(Record& r, const Key& k, const QString& subelement, const QString& nempg) {
    r.empty(k.programa, kDesdis, QStringLiteral("PROGRAMA"));
    r.empty(k.poder, kDesdis, QStringLiteral("PODER"));
    r.empty(k.orgao, kDesdis, QStringLiteral("ORGAO"));
    r.empty(k.funcao, kDesdis, QStringLiteral("FUNCAO"));
    r.empty(k.subfuncao, kDesdis, QStringLiteral("SUBFUNCAO"));
    r.empty(k.natureza, kDesdis, QStringLiteral("PROJATIV"));
    r.empty(k.numero, kDesdis, QStringLiteral("PROJATIV"));
    r.empty(k.elemento, kDesdis, QStringLiteral("CATEC"));
    r.empty(k.subelemento, kDesdis, QStringLiteral("CATEC"));
    r.invalid(subelement == u"00", kDesdis, QStringLiteral("DESDOBRO"));
    r.empty(nempg, QStringLiteral("DESPES"), QStringLiteral("NEMPG"));
}

void putAmount(Record& r, const char* field, const DbValue& value) {
    r.amount(field, value.toDecimal(), QStringLiteral("DESPES"), QStringLiteral("VADEM"));
}

}  // namespace CommitmentQueries
