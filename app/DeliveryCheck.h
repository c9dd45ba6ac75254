#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "output/LayoutCheck.h"

// Checks a folder of generated files before they go to the court: every file against its layout,
// the monthly delivery for missing files, and the rules that tie its files together (works of the
// commitment files in COB, one organ code for the entity, organs and units of the balance files in
// the planning file when it is there).
class DeliveryCheck {
public:
    struct Report {
        QString folder;
        QStringList files;  // the files checked, in the run's order
        std::vector<Finding> findings;

        int blocking() const;
        int warnings() const;
        // The findings of one file, in the order of its lines.
        std::vector<Finding> forFile(const QString& fileName) const;
        // The report as the command line prints it.
        QString text() const;
    };

    // Rule names of the delivery, beside those of LayoutCheck.
    static constexpr const char* kMissingFile = "arquivo-ausente";
    static constexpr const char* kWorkNotInCob = "obra-fora-do-cob";
    static constexpr const char* kEntityOrgan = "orgao-da-entidade";
    static constexpr const char* kOrganNotPlanned = "orgao-fora-do-planejamento";
    static constexpr const char* kUnitNotPlanned = "unidade-fora-do-planejamento";

    // The layout of a court file by its name ("EMP0309.TXT", "PPALOA2009.txt"); null for
    // another name.
    static const FileLayout* layoutFor(const QString& fileName);

    // Throws EnvironmentError when the folder or a file cannot be read.
    static Report check(const QString& folder);
};
