// An error log as the viewer reads it: any bytes.
#include <QByteArray>
#include <cstdlib>

#include "app/ErrorLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const ErrorLog::Entry& e : ErrorLog::parse(bytes)) {
        if (e.parsed && (e.recordType.size() > e.line.size() || e.field.size() > e.line.size()))
            std::abort();
    }
    return 0;
}
