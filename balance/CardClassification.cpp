/*
 * Reads an appropriation card's nine codes from a row, checks them and writes them to a record.
 * The seven action codes go through ActionCodes; the element and sub-element are handled here and
 * logged under DESDIS and its CATEC column.
 */
#include "balance/CardClassification.h"

#include "db/DbRow.h"
#include "output/Record.h"

namespace {

const QString kCard = QStringLiteral("DESDIS");
const QString kCategory = QStringLiteral("CATEC");

// Without a row every code reads as an empty text, so check then logs each one as blank.
QString field(const DbRow* row, const char* column) {
    return row ? row->text(QLatin1String(column)) : QString();
}

}  // namespace

CardClassification CardClassification::of(const DbRow* row) {
    return {{field(row, "CODPROGRAMA"), field(row, "CODORGAO"), field(row, "CODUNIDADE"),
             field(row, "CODFUNCAO"), field(row, "CODSUBFUNCAO"), field(row, "NATUREZA"),
             field(row, "PROJATIV")},
            field(row, "ELEMENTO"),
            field(row, "SUBELEMENTO")};
}

void CardClassification::check(Record& record) const {
    action.checkEmpty(record);
    record.empty(elemento, kCard, kCategory);
    record.empty(subelemento, kCard, kCategory);
    record.invalid(subelemento == u"00", kCard, QStringLiteral("DESDOBRO"));
}

void CardClassification::put(Record& record, ActionCodes::Organ organ) const {
    action.put(record, organ);
    record.code("ELEMENTO", elemento, kCard, kCategory)
        .code("SUBELEMENTO", subelemento, kCard, kCategory);
}
