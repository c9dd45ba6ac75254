#include "app/Generators.h"

#include "balance/BalanceFiles.h"
#include "planning/PlanningLayout.h"

std::vector<const CourtFile*> balanceGenerators() {
    std::vector<const CourtFile*> files;
    for (const CourtFile& f : BalanceFiles::all())
        files.push_back(&f);
    return files;
}

const CourtFile* planningGenerator() {
    return &planningFile();
}

RunGenerators runGenerators() {
    return {planningGenerator(), balanceGenerators()};
}

std::vector<const CourtFile*> courtFiles() {
    std::vector<const CourtFile*> files = balanceGenerators();
    files.insert(files.begin(), planningGenerator());
    return files;
}
