#pragma once

#include <QString>

#include "output/Decimal.h"

// One total of a delivered file beside the same total computed straight from the database, for
// the delivery report: the sum of an amount field over the records of one type, or their count.
struct DatabaseTotal {
    QString file;        // "EMP0309.TXT"
    QString recordType;  // "10"
    QString field;       // the amount field ("VLRBRUTO"); empty for the count of records
    Decimal fileTotal;
    Decimal databaseTotal;
};
