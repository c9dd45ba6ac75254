#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/Continuity.h"
#include "app/DeliveryCheck.h"
#include "app/Reconciliation.h"
#include "db/RoundTrips.h"
#include "run/GenerationRun.h"

class RunContext;

// What both front ends check at the end of a completed run, inside the run's snapshot: the
// output folder against the court's layouts and the delivery's own rules, each file's totals
// against the database, the amounts carried over from the previous delivery; then the
// delivery's report is written beside the files.
class EndOfRunCheck {
public:
    struct Options {
        // The previous period's delivery (a folder or an archive); empty: looked for beside
        // the output folder.
        QString previous;
        // Only the findings of these files (those the run wrote) count; empty: every file of
        // the folder.
        QStringList onlyFiles;
        bool writeReport = true;
        // The check of the folder against the layouts and the delivery's rules; none:
        // DeliveryCheck::check.
        std::function<DeliveryCheck::Report(const QString& folder)> layoutCheck;
    };

    struct Outcome {
        DeliveryCheck::Report report;  // every finding, the reconciliation's and continuity's too
        Reconciliation::Result reconciliation;
        Continuity::Result continuity;
        QString reportPath;  // the delivery report; empty when it was not written
        EndCheck summary;
        // The reconciliation's own share: its time and its round trips to the database.
        qint64 reconciliationNs = 0;
        RoundTrips::Counts reconciliationTrips;
    };

    // Throws EnvironmentError when the folder cannot be read.
    static Outcome run(RunContext& context, const Options& options);

    // The counts of a report and its files with a blocking finding, in the order of `order`
    // first, then the report's.
    static EndCheck summarize(const DeliveryCheck::Report& report, const QStringList& order = {});

    // The report restricted to the findings of `files`.
    static DeliveryCheck::Report ofFiles(const DeliveryCheck::Report& report,
                                         const QStringList& files);
};
