// Saves parameter files over one path on request, so that a test can kill it in the middle of a
// save and find the old file or the new one whole, never a broken one.
// Usage: param-save-loop PATH
// It says "ready", then for each line "A" or "B" read from its input saves that packet over PATH
// and says "saved"; it ends at the end of its input.

#include <cstdio>
#include <cstring>

#include "helpers/SavedPackets.h"
#include "params/DataPacket.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const DataPacket a = savedPacket("A", kSavedRowsA);
    const DataPacket b = savedPacket("B", kSavedRowsB);
    std::puts("ready");
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
        (line[0] == 'B' ? b : a).save(path);
        std::puts("saved");
        std::fflush(stdout);
    }
    return 0;
}
