/*
 * Reads DOTORIG2001 and its three SEM_ flags from a settlement row, logging each missing
 * earlier-format piece, then writes the code to the record.
 */
#include "balance/OriginCode.h"

#include "db/DbRow.h"
#include "output/Record.h"

namespace {

const QString kCommitment = QStringLiteral("DESPES");

}  // namespace

OriginCode OriginCode::read(const DbRow* row, Record& record) {
    if (!row)
        return {};
    for (const char* column : {"CODLO_ANT", "CFPRO_ANT", "CATEC_ANT"}) {
        // Only a flag equal to 1 logs its piece.
        if (row->value(QStringLiteral("SEM_") + QLatin1String(column)).toInteger() == 1)
            record.missing(kCommitment, QLatin1String(column));
    }
    return {row->text(QStringLiteral("DOTORIG2001"))};
}

void OriginCode::put(Record& record) const {
    record.code("DOTORIG2001", code, kCommitment, QStringLiteral("CODLO_ANT"));
}
