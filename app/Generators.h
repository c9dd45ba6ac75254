#pragma once

#include <vector>

#include "run/CourtFile.h"

// The monthly balance files in the order of a run.
const std::vector<const CourtFile*>& balanceGenerators();
// The annual planning file.
const CourtFile* planningGenerator();
// Both, as a run is handed them.
RunGenerators runGenerators();
// Every court file a delivery may hold: the planning file, then the balance files.
const std::vector<const CourtFile*>& courtFiles();
