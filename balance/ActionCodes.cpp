/*
 * Reads the seven action codes from a row, then checks them or writes them field by field. Both
 * walk values() alongside two parallel tables, one of card columns and one of record fields,
 * indexed the same way.
 */
#include "balance/ActionCodes.h"

#include "db/DbRow.h"
#include "output/Record.h"

namespace {

const QString kCard = QStringLiteral("DESDIS");

// The card's column of each code: the nature and the number are both pieces of PROJATIV.
const char* const kColumns[] = {"PROGRAMA",  "PODER",    "ORGAO",   "FUNCAO",
                                "SUBFUNCAO", "PROJATIV", "PROJATIV"};
// Must stay in step with values() and kColumns, so that index i of each names the same code.
const char* const kFields[] = {"CODPROGRAMA",  "CODORGAO", "CODUNIDADE", "CODFUNCAO",
                               "CODSUBFUNCAO", "NATUREZA", "NROPROJATIV"};

}  // namespace

ActionCodes ActionCodes::of(const DbRow& row) {
    // The nature is read from the column NATUREZAACAO and is later written to the field NATUREZA.
    return {row.text(QStringLiteral("CODPROGRAMA")),  row.text(QStringLiteral("CODORGAO")),
            row.text(QStringLiteral("CODUNIDADE")),   row.text(QStringLiteral("CODFUNCAO")),
            row.text(QStringLiteral("CODSUBFUNCAO")), row.text(QStringLiteral("NATUREZAACAO")),
            row.text(QStringLiteral("NROPROJATIV"))};
}

QStringList ActionCodes::values() const {
    return {programa, poder, orgao, funcao, subfuncao, natureza, numero};
}

void ActionCodes::checkEmpty(Record& record) const {
    const QStringList codes = values();
    for (qsizetype i = 0; i < codes.size(); ++i)
        record.empty(codes[i], kCard, QLatin1String(kColumns[i]));
}

void ActionCodes::put(Record& record, Organ organ) const {
    const QStringList codes = values();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString column = QLatin1String(kColumns[i]);
        // Only index 1, the code written to CODORGAO, becomes a zero-filled number when the file
        // asks for Organ::Number; every other code is written as a code.
        if (i == 1 && organ == Organ::Number)
            record.number(kFields[i], codes[i], kCard, column);
        else
            record.code(kFields[i], codes[i], kCard, column);
    }
}
