/*
 * Runs one generation through GenerationRun and turns its result into an exit status. The packer
 * and end-check callbacks store their results in locals during gerarClick, and afterwards those
 * results decide between status 0, 1 and 3. RunFailed and EnvironmentError become a status and a
 * reason through CliObserver::printError.
 */
#include "cli/RunJob.h"

#include <QDir>

#include "app/EndOfRunCheck.h"
#include "app/Generators.h"
#include "app/ZipPackager.h"
#include "cli/CliObserver.h"
#include "settings/Conexao.h"

namespace {

QString monthText(int month) {
    // Two digits with a leading zero: 3 gives "03" and 11 gives "11".
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

}  // namespace

QList<int> RunJob::coveredMonths(const DbRow& entity, int month) {
    QList<int> months;
    // ReportingPeriod gives the months as text. For a monthly entity the list holds only `month`;
    // otherwise it holds the months of its four-month period.
    for (const QString& m : ReportingPeriod(month, RunContext::reportsMonthly(entity)).months())
        months << m.toInt();
    return months;
}

RunJob::Outcome RunJob::run(Conexao& conexao, const DbRow& entity, int month, const QString& folder,
                            const GenerationOptions& options, QTextStream& out, QTextStream& err) {
    CliObserver observer(out, err, options.compactar);
    // A balancete run for an entity that reports by four-month period gets a heading naming the
    // months its files cover, from the first and last of coveredMonths.
    if (options.balancete && !RunContext::reportsMonthly(entity)) {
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
    // Files of other runs lying in the folder are not this run's doing: `verificar` (or
    // --verificar) reports them.
    std::optional<EndOfRunCheck::Outcome> checked;
    run.setEndCheck([&](RunContext& c) {
        EndOfRunCheck::Options o;
        o.previous = options.anterior;
        if (!options.verificar)
            o.onlyFiles = observer.completed();
        checked = EndOfRunCheck::run(c, o);
        return checked->summary;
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
        // The count of files written whole is taken whether or not the run completed, so a stopped
        // run still reports how far it got.
        outcome.files = static_cast<int>(observer.completed().size());
        // Any outcome other than Completed is status 1, with the observer's last message as the
        // reason; the check report is not printed.
        if (r.outcome != GenerationRun::Outcome::Completed) {
            outcome.status = 1;
            outcome.reason = observer.lastMessage();
            return outcome;
        }
        outcome.check = r.check;
        if (checked) {
            out << checked->report.text();
            if (!checked->reportPath.isEmpty())
                out << "Resumo da entrega: " << QDir::toNativeSeparators(checked->reportPath)
                    << '\n';
            out.flush();
        }
        // An archive that failed outranks blocking findings: status 3 wins over 1, and the
        // blocking message is then not printed.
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
        // The file name is appended only when the message does not already contain it, so it
        // appears once.
        if (!e.failure().fileName.isEmpty() && !outcome.reason.contains(e.failure().fileName))
            outcome.reason += QStringLiteral(" (%1)").arg(e.failure().fileName);
    } catch (const EnvironmentError& e) {
        outcome.status = CliObserver::printError(err, e);
        outcome.reason = e.message();
    }
    return outcome;
}
