/*
 * Maps the nine card codes read from a query row to the record's classification fields through one
 * table. Because of that table, check and put visit the codes in the same order and log each under
 * the DESDIS column it comes from.
 */
#include "balance/CardCodes.h"

#include "output/Record.h"

namespace {

struct Code {
    QString CardCodes::*value;
    const char* field;    // of the layout
    const char* column;   // of DESDIS
    bool number = false;  // zero-filled; the others are written as read
};

// The order is the record's field order. The action's nature and number both come from PROJATIV,
// and the element and sub-element both come from CATEC, so their logs name the same column.
constexpr Code kCodes[] = {{&CardCodes::programa, "CODPROGRAMA", "PROGRAMA"},
                           {&CardCodes::poder, "CODORGAO", "PODER", true},
                           {&CardCodes::orgao, "CODUNIDADE", "ORGAO"},
                           {&CardCodes::funcao, "CODFUNCAO", "FUNCAO"},
                           {&CardCodes::subfuncao, "CODSUBFUNCAO", "SUBFUNCAO"},
                           {&CardCodes::natureza, "NATUREZA", "PROJATIV"},
                           {&CardCodes::projativ, "NROPROJATIV", "PROJATIV"},
                           {&CardCodes::elemento, "ELEMENTO", "CATEC"},
                           {&CardCodes::subelemento, "SUBELEMENTO", "CATEC"}};

const QString kDesdis = QStringLiteral("DESDIS");

}  // namespace

CardCodes CardCodes::of(const DbRow& row) {
    return {row.text(QStringLiteral("CODPROGRAMA")),  row.text(QStringLiteral("CODORGAO")),
            row.text(QStringLiteral("CODUNIDADE")),   row.text(QStringLiteral("CODFUNCAO")),
            row.text(QStringLiteral("CODSUBFUNCAO")), row.text(QStringLiteral("NATUREZA")),
            row.text(QStringLiteral("PROJATIV")),     row.text(QStringLiteral("ELEMENTO")),
            row.text(QStringLiteral("SUBELEMENTO"))};
}

void CardCodes::check(Record& record) const {
    for (const Code& code : kCodes)
        record.empty(this->*code.value, kDesdis, QLatin1String(code.column));
    record.invalid(subelemento == u"00", kDesdis, QStringLiteral("DESDOBRO"));
}

void CardCodes::put(Record& record, ActionCodes::Organ organ) const {
    for (const Code& code : kCodes) {
        // Only the organ (PODER) is marked as a number, so only it switches to Record::number
        // under Organ::Number. With AsRead it goes through code like the other eight.
        if (code.number && organ == ActionCodes::Organ::Number)
            record.number(code.field, this->*code.value, kDesdis, QLatin1String(code.column));
        else
            record.code(code.field, this->*code.value, kDesdis, QLatin1String(code.column));
    }
}
