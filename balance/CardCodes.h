#pragma once

#include <QString>
#include <QStringList>

#include "db/DbRow.h"

class RecordCheck;
class RunContext;

// The nine budget classification codes of an appropriation card as the invoice and contract
// queries select them (aliases CODPROGRAMA ... SUBELEMENTO), with their checks.
struct CardCodes {
    QString programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento;

    static CardCodes of(const DbRow& row);
    // Logs an empty code (code 1, table DESDIS) in the order of the record, then a sub-element
    // that reads exactly "00" (code 4, field DESDOBRO).
    void check(RunContext& c, const QString& recordType) const;
    // The codes as read, the organ zero-filled to 2, each in its field
    // (RecordCheck::cardCodes); nothing is cut.
    QString text(RecordCheck& check) const;
};

// The month condition of a period query on a date column, and the values it binds: the month
// for a monthly entity, the four months of the period written out otherwise.
struct PeriodFilter {
    QString sql;
    QStringList params;

    static PeriodFilter on(const RunContext& c, const char* dateColumn);
};

// A date field: the ddmmyyyy text without "/"; a missing date keeps its eight columns as blanks.
QString dateField(const QString& fieldText);

// True when the text is empty after trimming blanks.
bool isBlank(const QString& s);
