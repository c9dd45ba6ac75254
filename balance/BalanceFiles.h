#pragma once

#include <QString>
#include <vector>

#include "run/CourtFile.h"

// The monthly balance files, each declared once (code, name, log, layout, generator), in the
// order a run writes them: IDE, ORGAO, then REC … RSP under their three-letter codes.
namespace BalanceFiles {

const std::vector<CourtFile>& all();
// The file with that code ("IDE", "ORGAO", "EMP"…), in any case; null when there is none.
const CourtFile* find(const QString& code);
// The file a generator writes: its code must be one of these.
const CourtFile& file(const char* code);
// Its layout; null when there is none.
const FileLayout* layout(const QString& code);

}  // namespace BalanceFiles
