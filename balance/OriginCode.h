#pragma once

#include <QString>

class DbRow;
class Record;

// DOTORIG2001: the appropriation a commitment came from, in the earlier classification format
// (21 characters), as the settlement queries select it with the columns SEM_CODLO_ANT,
// SEM_CFPRO_ANT and SEM_CATEC_ANT that say which earlier-format piece the commitment lacks.
struct OriginCode {
    QString code;

    // The row's code (empty when there is no row); each piece the commitment lacks is logged
    // (code 1, DESPES) in the order CODLO_ANT, CFPRO_ANT, CATEC_ANT.
    static OriginCode read(const DbRow* row, Record& record);
    // Hands the code to DOTORIG2001 as read: a wider code is written whole and logged.
    void put(Record& record) const;
};
