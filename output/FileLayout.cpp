/*
 * Linear lookup of a record layout by its type; null when none matches.
 */
#include "output/FileLayout.h"

const RecordLayout* FileLayout::record(const QString& type) const {
    for (const RecordLayout& r : records)
        if (type == QLatin1String(r.type))
            return &r;
    return nullptr;
}
