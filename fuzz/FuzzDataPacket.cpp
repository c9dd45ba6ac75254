// A parameter file as the program reads it: any bytes; what parses must write and read back the
// same.
#include <QByteArray>
#include <cstdlib>

#include "params/DataPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const DataPacket p = DataPacket::parse(bytes, QStringLiteral("PARAM_MUNIC_TCMGO.XML"));
        for (int r = 0; r < p.rowCount(); ++r) {
            for (const DataPacket::Field& f : p.fields())
                (void)p.text(r, f.name);
        }
        const DataPacket back = DataPacket::parse(p.serialize(), QStringLiteral("copia"));
        if (back.rowCount() != p.rowCount() || back.fields().size() != p.fields().size())
            std::abort();
    } catch (const ParamFileError&) {
        // A file that cannot be read is reported; that is the expected outcome for most inputs.
    }
    return 0;
}
