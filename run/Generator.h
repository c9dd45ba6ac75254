#pragma once

class RunContext;

// A generator writes one file (or, for the planning file, one file with all its record types)
// over the run's state.
using Generator = void (*)(RunContext&);
