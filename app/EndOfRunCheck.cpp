#include "app/EndOfRunCheck.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>
#include <future>

#include "app/DatabaseTotal.h"
#include "app/DeliveryReport.h"
#include "run/RunContext.h"

EndCheck EndOfRunCheck::summarize(const DeliveryCheck::Report& report, const QStringList& order) {
    EndCheck check;
    check.ran = true;
    check.blocking = report.blocking();
    check.warnings = report.warnings();
    QStringList files = order;
    for (const QString& f : report.files)
        if (!files.contains(f, Qt::CaseInsensitive))
            files << f;
    for (const Finding& f : report.findings) {
        // A blocking finding of the folder as a whole (a file missing) names the folder.
        const QString file = f.file.isEmpty() ? report.folder : f.file;
        if (!files.contains(file, Qt::CaseInsensitive))
            files << file;
    }
    for (const QString& f : files) {
        const bool blocking =
            std::any_of(report.findings.begin(), report.findings.end(), [&](const Finding& x) {
                return x.blocking() && (x.file.isEmpty() ? report.folder : x.file)
                                               .compare(f, Qt::CaseInsensitive) == 0;
            });
        if (blocking)
            check.blockingFiles << f;
    }
    return check;
}

DeliveryCheck::Report EndOfRunCheck::ofFiles(const DeliveryCheck::Report& report,
                                             const QStringList& files) {
    DeliveryCheck::Report own;
    own.folder = report.folder;
    for (const QString& f : report.files)
        if (files.contains(f, Qt::CaseInsensitive))
            own.files << f;
    for (const Finding& f : report.findings)
        if (files.contains(f.file, Qt::CaseInsensitive))
            own.findings.push_back(f);
    return own;
}

EndOfRunCheck::Outcome EndOfRunCheck::run(RunContext& context, const Options& options) {
    const QString folder = context.arquivo().folder();
    const Continuity::Period period = Continuity::periodOf(context);
    const bool report = options.writeReport && context.balanceGroup;
    Outcome o;
    // What only reads files (the layout check, the continuity with the previous delivery, the
    // report's records and totals) runs on a thread of its own beside the reconciliation, which
    // mostly waits on the database. A failure is given in the order the parts ran in before:
    // the layout check's first, then the reconciliation's, then the continuity's.
    struct FilesOnly {
        DeliveryCheck::Report report;
        Continuity::Result continuity;
        std::exception_ptr continuityError;
        std::optional<std::vector<DeliveryReport::FileSums>> files;
    };
    std::future<FilesOnly> filesOnly =
        std::async(std::launch::async, [&folder, &options, &period, report] {
            FilesOnly r;
            r.report =
                options.layoutCheck ? options.layoutCheck(folder) : DeliveryCheck::check(folder);
            try {
                r.continuity = Continuity::check(folder, options.previous, period);
            } catch (...) {
                r.continuityError = std::current_exception();
            }
            try {
                if (report)
                    r.files = DeliveryReport::filesOf(folder);
            } catch (...) {
                // Left to the report, which reads the folder itself and says why it cannot.
            }
            return r;
        });
    try {
        const RoundTrips::Counts before = RoundTrips::counts();
        QElapsedTimer timer;
        timer.start();
        o.reconciliation = Reconciliation::check(context, folder);
        o.reconciliationNs = timer.nsecsElapsed();
        o.reconciliationTrips = RoundTrips::counts() - before;
    } catch (...) {
        filesOnly.get();
        throw;
    }
    FilesOnly side = filesOnly.get();
    if (side.continuityError)
        std::rethrow_exception(side.continuityError);
    o.report = std::move(side.report);
    if (!options.onlyFiles.isEmpty())
        o.report = ofFiles(o.report, options.onlyFiles);
    o.continuity = std::move(side.continuity);
    for (const Finding& f : o.reconciliation.findings)
        o.report.findings.push_back(f);
    for (const Finding& f : o.continuity.findings)
        o.report.findings.push_back(f);
    o.summary = summarize(o.report, options.onlyFiles);

    // The report describes a month's delivery: a run of the planning file alone has none.
    if (report) {
        DeliveryReport::Input input;
        input.files = std::move(side.files);
        input.folder = folder;
        input.entityName = context.entity.text(QStringLiteral("NOME")).trimmed();
        input.entityCode = context.CodEntidade;
        input.period = period;
        input.snapshot = context.snapshotTime();
        input.findings = o.report.findings;
        input.continuity = o.continuity;
        for (const Reconciliation::Total& t : o.reconciliation.totals)
            input.databaseTotals.push_back(
                {t.file, t.recordType, t.field, t.fileTotal, t.databaseTotal});
        o.reportPath = DeliveryReport::write(input);
    }
    return o;
}
