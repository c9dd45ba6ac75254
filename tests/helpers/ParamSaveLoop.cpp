// Saves two different parameter files over one path, one after the other, until it is killed;
// the test that kills it at random moments finds one of the two whole, never a broken one.
// Usage: param-save-loop PATH

#include <cstdio>

#include "helpers/SavedPackets.h"
#include "params/DataPacket.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const DataPacket a = savedPacket("A", 3000);
    const DataPacket b = savedPacket("B", 2000);
    std::puts("saving");
    std::fflush(stdout);
    for (;;) {
        a.save(path);
        b.save(path);
    }
}
