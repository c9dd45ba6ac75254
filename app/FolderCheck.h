#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/DeliveryCheck.h"

// A folder as an operator hands it to be checked: one delivery (its court files lie in it), or the
// output of a batch run, whose subfolders (one per entity and month, "02_03") are deliveries.
class FolderCheck {
public:
    struct Entry {
        QString folder;
        std::optional<DeliveryCheck::Report> report;  // none when the folder could not be read
        QString error;                                // why it could not be read
    };
    struct Result {
        QString folder;
        bool batch = false;          // the deliveries are the subfolders
        std::vector<Entry> entries;  // in the order of the folders' names; empty: no court file

        bool empty() const { return entries.empty(); }
        int blocking() const;
        int unreadable() const;
    };

    // A folder holding a court file is one delivery, whatever its subfolders hold; else each
    // subfolder holding a court file is one. Throws EnvironmentError when the folder itself cannot
    // be read.
    static Result check(const QString& folder);

    // True when the folder itself holds a court file.
    static bool holdsCourtFiles(const QString& folder);
};
