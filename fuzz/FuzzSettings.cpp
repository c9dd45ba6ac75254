// The suite's settings file as the program reads it: any bytes, then every folder code.
#include <QByteArray>

#include "output/EnvironmentError.h"
#include "settings/DirectoryResolver.h"
#include "settings/IniFile.h"
#include "settings/VoldSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniFile ini = IniFile::fromBytes(bytes);
    (void)ini.value(QStringLiteral("VOLD"), QStringLiteral("Ano"));
    const VoldSettings s = VoldSettings::fromIni(ini);
    for (const char* code : {"D", "B", "DA", "BA3", "DA-1", "TD", "TB", "BK", "AP", "EXE", "X"}) {
        try {
            (void)DirectoryResolver::resolve(s, QString::fromLatin1(code), u'/');
        } catch (const EnvironmentError&) {
            // A year that is not a number is a conversion error for the prefix codes.
        }
    }
    return 0;
}
