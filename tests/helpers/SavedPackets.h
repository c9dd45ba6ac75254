#pragma once

#include "params/DataPacket.h"

inline constexpr int kSavedRowsA = 3000;
inline constexpr int kSavedRowsB = 2000;

// The two parameter files the save loop alternates between, and the atomic-save test expects to
// find whole: `rows` rows, each marked with `marker`.
inline DataPacket savedPacket(const char* marker, int rows) {
    DataPacket p;
    p.addField({QStringLiteral("CODPODER"), QStringLiteral("i4"), 0, false});
    p.addField({QStringLiteral("NOMEGESTOR"), QStringLiteral("string"), 45, false});
    for (int i = 0; i < rows; ++i)
        p.addRow({QString::number(i), QStringLiteral("%1 GESTÃO %2").arg(marker).arg(i)});
    return p;
}
