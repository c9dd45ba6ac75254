#pragma once

#include <QString>

#include "balance/ActionCodes.h"
#include "db/DbRow.h"

class Record;

// The nine budget classification codes of an appropriation card as the invoice and contract
// queries select them (aliases CODPROGRAMA ... SUBELEMENTO), with their checks.
struct CardCodes {
    QString programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento;

    static CardCodes of(const DbRow& row);
    // Logs an empty code (code 1, table DESDIS) in the order of the record, then a sub-element
    // that reads exactly "00" (code 4, field DESDOBRO).
    void check(Record& record) const;
    // Hands the codes to the record's classification fields as read, the organ zero-filled
    // unless the file writes it as read; nothing is cut, and a code wider than its field is
    // logged.
    void put(Record& record, ActionCodes::Organ organ = ActionCodes::Organ::Number) const;
};
