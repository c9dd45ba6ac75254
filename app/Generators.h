#pragma once

#include <vector>

#include "run/Generator.h"

// The monthly balance files in the order of a run.
const std::vector<GeneratorEntry>& balanceGenerators();
// The annual planning file; null while the program has none.
Generator planningGenerator();
// Both, as a run is handed them.
RunGenerators runGenerators();
