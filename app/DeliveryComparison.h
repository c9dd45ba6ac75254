#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/DeliveryFiles.h"

// What changed between two deliveries of the same period, file by file: the records added,
// removed and changed, each record matched with its own by its type's key (RecordKeys), not by its
// line; a changed record names each field that changed with its old and new text.
class DeliveryComparison {
public:
    struct FieldChange {
        QString field;
        QString before;
        QString after;
    };
    struct Record {
        QString type;
        QString key;  // the key's values, as the file writes them
        int lineBefore = 0;
        int lineAfter = 0;
        QString text;  // the record as it stands (the new text for a changed record)
        std::vector<FieldChange> changes;
    };
    struct File {
        QString name;
        bool onlyBefore = false;  // the second delivery lacks the file
        bool onlyAfter = false;   // the first delivery lacks it
        std::vector<Record> added, removed, changed;
        // The same records, yet other bytes: in another order, or other line ends.
        bool otherBytes = false;

        bool same() const {
            return !onlyBefore && !onlyAfter && added.empty() && removed.empty() &&
                   changed.empty() && !otherBytes;
        }
    };
    struct Result {
        QString before, after;    // the deliveries compared
        std::vector<File> files;  // every file of either delivery, in name order

        bool identical() const;
        // The report as the command line prints it.
        QString text() const;
    };

    static Result compare(const DeliveryFiles& before, const DeliveryFiles& after);
};
