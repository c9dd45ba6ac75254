#pragma once

#include <vector>

class RunContext;

// A generator writes one file (or, for the planning file, one file with all its record types)
// over the run's state.
using Generator = void (*)(RunContext&);

struct GeneratorEntry {
    const char* name;
    Generator run;
};

// What a run is handed: the planning file's generator (null while there is none) and the monthly
// balance files in the order of a run.
struct RunGenerators {
    Generator planning = nullptr;
    std::vector<GeneratorEntry> balance;
};
