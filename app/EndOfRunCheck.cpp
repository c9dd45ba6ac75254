#include "app/EndOfRunCheck.h"

#include <algorithm>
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
    Outcome o;
    // The layout check only reads the files, while the reconciliation mostly waits on the
    // database: the layout check runs beside it on a thread of its own.
    std::future<DeliveryCheck::Report> layout =
        std::async(std::launch::async, [&folder, check = options.layoutCheck] {
            return check ? check(folder) : DeliveryCheck::check(folder);
        });
    try {
        o.reconciliation = Reconciliation::check(context, folder);
    } catch (...) {
        // A folder the layout check cannot read is the reason given, as when it ran first.
        layout.get();
        throw;
    }
    o.report = layout.get();
    if (!options.onlyFiles.isEmpty())
        o.report = ofFiles(o.report, options.onlyFiles);
    const Continuity::Period period = Continuity::periodOf(context);
    o.continuity = Continuity::check(folder, options.previous, period);
    for (const Finding& f : o.reconciliation.findings)
        o.report.findings.push_back(f);
    for (const Finding& f : o.continuity.findings)
        o.report.findings.push_back(f);
    o.summary = summarize(o.report, options.onlyFiles);

    // The report describes a month's delivery: a run of the planning file alone has none.
    if (options.writeReport && context.balanceGroup) {
        DeliveryReport::Input input;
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
