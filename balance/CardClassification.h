#pragma once

#include <QString>
#include <QStringList>

#include "balance/ActionCodes.h"

class DbRow;
class Record;

// The nine classification codes of an appropriation card (DESDIS), as read: the action's seven,
// then the element and the sub-element. The records of the files that report by card open
// with them.
struct CardClassification {
    ActionCodes action;
    QString elemento, subelemento;

    // The codes of a row that names them CODPROGRAMA, CODORGAO, CODUNIDADE, CODFUNCAO,
    // CODSUBFUNCAO, NATUREZA, PROJATIV, ELEMENTO and SUBELEMENTO; empty codes when there is no
    // row.
    static CardClassification of(const DbRow* row);

    // Logs each blank code (code 1) under the card's column that holds it, then a sub-element
    // "00", which the court does not take (code 4, DESDOBRO).
    void check(Record& record) const;
    // Hands each code to its field, CODPROGRAMA to SUBELEMENTO, as ActionCodes::put does.
    void put(Record& record, ActionCodes::Organ organ = ActionCodes::Organ::AsRead) const;
};
