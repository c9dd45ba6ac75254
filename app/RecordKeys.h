#pragma once

#include <QString>
#include <QStringList>

#include "output/FileLayout.h"

// What identifies a record of a court file across two deliveries of the same period, so that a
// record is matched with its own in the other delivery whatever line it stands on: a commitment
// by its number, an action by its classification, an element by its action and element…
// Record types without a declared key are keyed by every field that is not an amount, blanks or
// the sequence.
namespace RecordKeys {

struct Key {
    // The type records are matched under: "90-91" for AOC's law records, whose type follows
    // their amount; otherwise the record type.
    QString group;
    QStringList fields;
    // A record whose key only holds within the record before it of that type (AOC's sources under
    // each alteration, ANL's sources under each cancellation): that record's key comes first.
    QString parent;
};

Key of(const FileLayout& file, const RecordLayout& record);

}  // namespace RecordKeys
