#include "balance/CardCodes.h"

#include <utility>

#include "balance/RecordCheck.h"
#include "output/Fields.h"
#include "run/RunContext.h"

CardCodes CardCodes::of(const DbRow& row) {
    return {row.text(QStringLiteral("CODPROGRAMA")),  row.text(QStringLiteral("CODORGAO")),
            row.text(QStringLiteral("CODUNIDADE")),   row.text(QStringLiteral("CODFUNCAO")),
            row.text(QStringLiteral("CODSUBFUNCAO")), row.text(QStringLiteral("NATUREZA")),
            row.text(QStringLiteral("PROJATIV")),     row.text(QStringLiteral("ELEMENTO")),
            row.text(QStringLiteral("SUBELEMENTO"))};
}

void CardCodes::check(RunContext& c, const QString& recordType) const {
    const QString table = QStringLiteral("DESDIS");
    const std::pair<const QString*, const char*> codes[] = {
        {&programa, "PROGRAMA"}, {&poder, "PODER"},         {&orgao, "ORGAO"},
        {&funcao, "FUNCAO"},     {&subfuncao, "SUBFUNCAO"}, {&natureza, "PROJATIV"},
        {&projativ, "PROJATIV"}, {&elemento, "CATEC"},      {&subelemento, "CATEC"}};
    for (const auto& [value, field] : codes)
        if (isBlank(*value))
            c.log_erro(recordType, c.SeqRegistro, table, QLatin1String(field), 1);
    if (subelemento == u"00")
        c.log_erro(recordType, c.SeqRegistro, table, QStringLiteral("DESDOBRO"), 4);
}

QString CardCodes::text(RecordCheck& check) const {
    return check.cardCodes(
        {programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento},
        true);
}

PeriodFilter PeriodFilter::on(const RunContext& c, const char* dateColumn) {
    const QString head = QStringLiteral(" AND EXTRACT(MONTH FROM ") + QLatin1String(dateColumn);
    if (c.isMonthly())
        return {head + QStringLiteral(") = ? "), {c.Mes}};
    return {head + QStringLiteral(") in (") + c.quadrimesterMonths() + QStringLiteral(") "), {}};
}

QString dateField(const QString& fieldText) {
    QString date = fieldText;
    date.remove(u'/');
    return date.isEmpty() ? Fields::vazio(8) : date;
}

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}
