#include "cli/RunJob.h"

#include <QDir>

#include "app/DeliveryCheck.h"
#include "app/Generators.h"
#include "app/ZipPackager.h"
#include "cli/CliObserver.h"
#include "settings/Conexao.h"

namespace {

// What the check found in the files this run wrote: files of other runs lying in the folder are
// not this run's doing and are reported by `verificar` (or --verificar) instead.
DeliveryCheck::Report ofFiles(const DeliveryCheck::Report& report, const QStringList& files) {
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

EndCheck summary(const DeliveryCheck::Report& report, const QStringList& order) {
    EndCheck check;
    check.blocking = report.blocking();
    check.warnings = report.warnings();
    QStringList files = order;
    for (const QString& f : report.files)
        if (!files.contains(f, Qt::CaseInsensitive))
            files << f;
    for (const Finding& f : report.findings)
        if (!files.contains(f.file, Qt::CaseInsensitive))
            files << f.file;
    for (const QString& f : files) {
        const std::vector<Finding> found = report.forFile(f);
        if (std::any_of(found.begin(), found.end(), [](const Finding& x) { return x.blocking(); }))
            check.blockingFiles << f;
    }
    return check;
}

QString monthText(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

}  // namespace

bool RunJob::reportsMonthly(const DbRow& entity) {
    return entity.has(QStringLiteral("TIPO")) && entity.text(QStringLiteral("TIPO")) == u"1";
}

QList<int> RunJob::coveredMonths(const DbRow& entity, int month) {
    if (reportsMonthly(entity))
        return {month};
    const int first = (month - 1) / 4 * 4 + 1;
    return {first, first + 1, first + 2, first + 3};
}

RunJob::Outcome RunJob::run(Conexao& conexao, const DbRow& entity, int month, const QString& folder,
                            const GenerationOptions& options, QTextStream& out, QTextStream& err) {
    CliObserver observer(out, err, options.compactar);
    if (options.balancete && !reportsMonthly(entity)) {
        const QList<int> months = coveredMonths(entity, month);
        observer.setHeading(
            QStringLiteral("A entidade %1 (%2) presta contas por quadrimestre: os arquivos do mês "
                           "%3 cobrem os meses %4 a %5 de %6.")
                .arg(entity.text(QStringLiteral("CODAUDESP")),
                     entity.text(QStringLiteral("NOME")).trimmed(), monthText(month),
                     monthText(months.first()), monthText(months.last()), conexao.Exercicio()));
    }
    SystemClock clock;
    GenerationRun run(conexao, observer, clock, runGenerators());
    // The flag says pack: the final question and the replace question are both answered Yes.
    std::optional<PackResult> packed;
    run.setPacker([&](const RunContext& c) {
        ZipPackager packer(observer);
        packed = packer.Compacta(c);
        if (packed->status == PackResult::Status::Packed) {
            out << "Arquivo compactado: " << packed->archivePath << " (" << packed->added.size()
                << " arquivos)\n";
            out.flush();
        }
    });
    std::optional<DeliveryCheck::Report> report;
    run.setEndCheck([&](RunContext& c) {
        const DeliveryCheck::Report all = DeliveryCheck::check(c.arquivo().folder());
        report = options.verificar ? all : ofFiles(all, observer.completed());
        return summary(*report, observer.completed());
    });

    RunChoices choices;
    choices.entity = entity;
    choices.outputFolder = folder;
    choices.monthIndex = month - 1;
    choices.ppa = options.ppa;
    choices.balancete = options.balancete;

    Outcome outcome;
    try {
        const GenerationRun::Result r = run.gerarClick(choices);
        outcome.files = static_cast<int>(observer.completed().size());
        if (r.outcome != GenerationRun::Outcome::Completed) {
            outcome.status = 1;
            outcome.reason = observer.lastMessage();
            return outcome;
        }
        outcome.check = r.check;
        if (report) {
            out << report->text();
            out.flush();
        }
        if (packed && packed->status != PackResult::Status::Packed) {
            outcome.status = 3;
            outcome.reason = observer.lastMessage();
        } else if (r.check.blocking > 0) {
            err << "vold-tcmgo-cli: a verificação encontrou " << r.check.blocking
                << " erro(s) bloqueante(s)\n";
            err.flush();
            outcome.status = 1;
        }
    } catch (const RunFailed& e) {
        outcome.files = static_cast<int>(observer.completed().size());
        outcome.status = CliObserver::printError(err, e);
        outcome.reason = e.failure().message;
        if (!e.failure().fileName.isEmpty() && !outcome.reason.contains(e.failure().fileName))
            outcome.reason += QStringLiteral(" (%1)").arg(e.failure().fileName);
    } catch (const EnvironmentError& e) {
        outcome.status = CliObserver::printError(err, e);
        outcome.reason = e.message();
    }
    return outcome;
}
