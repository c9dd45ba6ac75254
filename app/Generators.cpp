/*
 * Gives the program's court file generators: the planning file alone, the balance files in
 * BalanceFiles::all order, and both together with planning first.
 */
#include "app/Generators.h"

#include "balance/BalanceFiles.h"
#include "planning/PlanningLayout.h"

const std::vector<const CourtFile*>& balanceGenerators() {
    // Each list is built once on the first call, and later calls return the same vector.
    static const std::vector<const CourtFile*> files = [] {
        std::vector<const CourtFile*> all;
        for (const CourtFile& f : BalanceFiles::all())
            all.push_back(&f);
        return all;
    }();
    return files;
}

const CourtFile* planningGenerator() {
    return &planningFile();
}

RunGenerators runGenerators() {
    return {planningGenerator(), balanceGenerators()};
}

const std::vector<const CourtFile*>& courtFiles() {
    static const std::vector<const CourtFile*> files = [] {
        std::vector<const CourtFile*> all = balanceGenerators();
        all.insert(all.begin(), planningGenerator());
        return all;
    }();
    return files;
}
