#pragma once

#include <QString>
#include <QStringList>

class DbRow;
class Record;

// The seven codes of a budget action on an appropriation card (DESDIS), as read: program,
// organ, unit, function, subfunction, and the project or activity's nature and number. They
// open the records of the files that report by action and by card.
struct ActionCodes {
    QString programa, poder, orgao, funcao, subfuncao, natureza, numero;

    // The codes of a row that names them CODPROGRAMA, CODORGAO, CODUNIDADE, CODFUNCAO,
    // CODSUBFUNCAO, NATUREZAACAO and NROPROJATIV.
    static ActionCodes of(const DbRow& row);
    // In the order of their fields: what a lookup by action binds.
    QStringList values() const;

    // Logs each blank code (code 1) under the card's column that holds it.
    void checkEmpty(Record& record) const;
    // Hands each code to its field, CODPROGRAMA to NROPROJATIV, as read: a code wider than its
    // field is written whole and logged. Where the file numbers the organ, it is zero-filled.
    enum class Organ { AsRead, Number };
    void put(Record& record, Organ organ = Organ::AsRead) const;
};
