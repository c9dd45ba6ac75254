#pragma once

#include <QtGlobal>
#include <chrono>

// What the database layer asks of the database engine: every statement prepared and every
// statement executed (a query opened or a command run) is one round trip to a server. The
// counters are process-wide and only ever grow; take the difference around what you measure.
// A fixed delay added to every round trip shows what a slower network would make of a run.
namespace RoundTrips {

struct Counts {
    quint64 prepared = 0;
    quint64 executed = 0;
    quint64 total() const { return prepared + executed; }
    // The round trips between two readings of the counters.
    Counts operator-(const Counts& before) const {
        return {prepared - before.prepared, executed - before.executed};
    }
};

Counts counts();
// Added before every prepare and every execution; zero (the default) adds nothing.
void setDelay(std::chrono::microseconds delay);
std::chrono::microseconds delay();

// Called by the layer itself.
void prepared();
void executed();

}  // namespace RoundTrips
