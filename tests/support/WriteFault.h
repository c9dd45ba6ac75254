#pragma once

#include <QString>

#include "output/OutputFile.h"

// Makes the write of record `record` (0 the first) of the output file `fileName` fail half-way,
// as a full disk does, while it lives.
class WriteFault {
public:
    WriteFault(const QString& fileName, int record) {
        OutputFile::setWriteFault([fileName, record](const QString& name, int written) {
            return !(name == fileName && written == record);
        });
    }
    ~WriteFault() { OutputFile::setWriteFault({}); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};
