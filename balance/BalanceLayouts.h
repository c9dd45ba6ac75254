#pragma once

#include <QString>
#include <vector>

#include "output/FileLayout.h"

// The court's layouts of the monthly balance files, in the order a run writes them: IDE, ORGAO,
// then REC … RSP under their three-letter codes.
namespace BalanceLayouts {

const std::vector<FileLayout>& all();
// The layout of the file with that code ("IDE", "ORGAO", "EMP"…); null when there is none.
const FileLayout* find(const QString& code);

}  // namespace BalanceLayouts
