#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "output/LayoutCheck.h"

// Checks a folder of generated files before they go to the court: the files its delivery manifest
// lists (every court file of the folder when it has none) against their layouts and the manifest,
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
    // Rules of the delivery's manifest. Blocking: a run that did not complete; a file of the
    // delivery missing, changed since the run, or a manifest that cannot be read. Warnings: no
    // manifest at all; a text file that is not of the delivery.
    static constexpr const char* kUnfinished = "entrega-incompleta";
    static constexpr const char* kDeliveryChanged = "entrega-alterada";
    static constexpr const char* kNoRecord = "entrega-sem-registro";
    static constexpr const char* kNotInDelivery = "fora-da-entrega";

    // The layout of a court file by its name ("EMP0309.TXT", "PPALOA2009.txt"); null for
    // another name.
    static const FileLayout* layoutFor(const QString& fileName);

    // Throws EnvironmentError when the folder or a file cannot be read.
    static Report check(const QString& folder);
};
