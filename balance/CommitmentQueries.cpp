/*
 * Builds the SQL text shared by the commitment queries and reads a row back into a Key that it
 * checks or writes. The text covers the twelve grouped card expressions, the nine classification
 * codes made from them, their select items, the key conditions and the base conditions. grouping
 * is the single source: classificationCodes, select and classificationKey all derive from it, so
 * the selected, grouped and compared texts stay identical. The params list of base follows its
 * where list placeholder by placeholder.
 */
#include "balance/CommitmentQueries.h"

#include "output/Record.h"
#include "run/RunContext.h"

namespace CommitmentQueries {

QStringList classificationCodes() {
    // The element is the four pieces of the category, the sub-element its last piece.
    const QStringList terms = grouping();
    // Twelve terms become nine: indices 0 to 6 stay, 7 to 10 are joined with || into the element,
    // and index 11, the last, also stands alone as the sub-element.
    return terms.mid(0, 7) << terms.mid(7, 4).join(QStringLiteral("||")) << terms.last();
}

QStringList select(const char* numberAlias) {
    const char* const aliases[] = {"CODPROGRAMA", "CODORGAO",     "CODUNIDADE",
                                   "CODFUNCAO",   "CODSUBFUNCAO", "NATUREZA",
                                   numberAlias,   "ELEMENTO",     "SUBELEMENTO"};
    QStringList items;
    const QStringList codes = classificationCodes();
    // The codes and the aliases are both nine long, so each code gets the alias at its position;
    // the seventh, the action number, takes numberAlias.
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

QStringList grouping(QChar card) {
    QStringList terms;
    for (const char* term :
         {"%1.PROGRAMA", "%1.PODER", "%1.ORGAO", "%1.FUNCAO", "%1.SUBFUNCAO",
          "SUBSTRING(%1.PROJATIV FROM 1 FOR 1)", "SUBSTRING(%1.PROJATIV FROM 2 FOR 4)",
          "SUBSTRING(%1.CATEC FROM 1 FOR 1)", "SUBSTRING(%1.CATEC FROM 3 FOR 1)",
          "SUBSTRING(%1.CATEC FROM 5 FOR 2)", "SUBSTRING(%1.CATEC FROM 8 FOR 2)",
          "SUBSTRING(%1.CATEC FROM 11 FOR 2)"})
        terms << QString::fromLatin1(term).arg(card);
    return terms;
}

Base base(const RunContext& c, bool period, QChar commitment, QChar card) {
    const QString date = QStringLiteral("%1.DATAE").arg(commitment);
    // The entity condition binds one value and EXTRA = 'N' binds none, so params starts with
    // EMPRESA alone.
    Base b{{QStringLiteral("%1.EMPRESA = ?").arg(card), QStringLiteral("%1.EXTRA = 'N'").arg(card)},
           {c.entity.text(QStringLiteral("EMPRESA"))}};
    if (period) {
        const SqlCondition months = c.period().inPeriod(date);
        b.where << months.text;
        b.params << months.params;
    }
    // It is added after the period, so its year value is bound after the months' params, matching
    // the order of the placeholders.
    b.where << QStringLiteral("EXTRACT(YEAR FROM %1) = ?").arg(date);
    b.params << c.Exercicio;
    return b;
}

Key Key::of(const DbRow& row, const QString& numberAlias) {
    // The action number is read under the alias the query used, and the other eight codes under
    // their fixed aliases.
    return {{row.text(QStringLiteral("CODPROGRAMA")), row.text(QStringLiteral("CODORGAO")),
             row.text(QStringLiteral("CODUNIDADE")), row.text(QStringLiteral("CODFUNCAO")),
             row.text(QStringLiteral("CODSUBFUNCAO")), row.text(QStringLiteral("NATUREZA")),
             row.text(numberAlias), row.text(QStringLiteral("ELEMENTO")),
             row.text(QStringLiteral("SUBELEMENTO"))},
            row.text(QStringLiteral("NROEMPENHO"))};
}

QStringList Key::classificationValues() const {
    return {codes.programa, codes.poder,    codes.orgao,    codes.funcao,     codes.subfuncao,
            codes.natureza, codes.projativ, codes.elemento, codes.subelemento};
}

void checkKey(Record& r, const Key& k, const QString& subelement, const QString& nempg) {
    // A blank sub-element is blank however it is read: `subelement` only decides the "00".
    CardCodes checked = k.codes;
    checked.subelemento = subelement;
    checked.check(r);
    r.empty(nempg, QStringLiteral("DESPES"), QStringLiteral("NEMPG"));
}

void putAmount(Record& r, const char* field, const DbValue& value) {
    r.amount(field, value.toDecimal(), QStringLiteral("DESPES"), QStringLiteral("VADEM"));
}

}  // namespace CommitmentQueries
