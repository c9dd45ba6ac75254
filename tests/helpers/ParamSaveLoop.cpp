// Saves two different parameter files over one path, one after the other, until it is killed;
// the test that kills it at random moments finds one of the two whole, never a broken one.
// Usage: param-save-loop PATH

#include <cstdio>

#include "params/DataPacket.h"

DataPacket packet(const char* marker, int rows) {
    DataPacket p;
    p.addField({QStringLiteral("CODPODER"), QStringLiteral("i4"), 0, false});
    p.addField({QStringLiteral("NOMEGESTOR"), QStringLiteral("string"), 45, false});
    for (int i = 0; i < rows; ++i)
        p.addRow({QString::number(i), QStringLiteral("%1 GESTÃO %2").arg(marker).arg(i)});
    return p;
}

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const DataPacket a = packet("A", 3000);
    const DataPacket b = packet("B", 2000);
    std::puts("saving");
    std::fflush(stdout);
    for (;;) {
        a.save(path);
        b.save(path);
    }
}
