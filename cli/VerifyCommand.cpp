#include "cli/VerifyCommand.h"

#include <QDir>

#include "app/Continuity.h"
#include "app/FolderCheck.h"
#include "output/EnvironmentError.h"

int VerifyCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList rest = arguments;
    QString previous;
    const qsizetype at = rest.indexOf(QStringLiteral("--anterior"));
    if (at >= 0 && at + 1 < rest.size()) {
        previous = rest.at(at + 1);
        rest.remove(at, 2);
    }
    if (rest.size() != 1 || rest.first().startsWith(u'-') || previous.startsWith(u'-') ||
        rest.contains(QStringLiteral("--anterior"))) {
        err << "uso: vold-tcmgo-cli verificar PASTA [--anterior PASTA_OU_ARQUIVO]\n";
        err.flush();
        return 2;
    }
    return verify(rest.first(), out, err, previous);
}

int VerifyCommand::verify(const QString& folder, QTextStream& out, QTextStream& err,
                          const QString& previous) {
    FolderCheck::Result result;
    try {
        result = FolderCheck::check(folder);
    } catch (const EnvironmentError& e) {
        err << e.message() << '\n';
        err.flush();
        return 3;
    }
    if (result.empty()) {
        err << "vold-tcmgo-cli: nenhum arquivo do TCM-GO para verificar em "
            << QDir::toNativeSeparators(folder) << " nem em suas subpastas\n";
        err.flush();
        return 1;
    }
    int status = 0;
    int blockingFolders = 0;
    for (FolderCheck::Entry& entry : result.entries) {
        if (result.batch)
            out << "== " << QDir::toNativeSeparators(entry.folder) << '\n';
        if (!entry.report) {
            out << "ERRO: " << entry.error << '\n';
            err << entry.error << '\n';
            status = 3;
            continue;
        }
        // The amounts carried over from the previous period's delivery: the one named, or the
        // one found beside the folder.
        try {
            const Continuity::Result continuity =
                Continuity::checkFolder(entry.folder, result.batch ? QString() : previous);
            for (const Finding& f : continuity.findings)
                entry.report->findings.push_back(f);
        } catch (const EnvironmentError& e) {
            entry.report->findings.push_back(
                {Finding::Severity::Warning, Continuity::kRule, QString(), 0, QString(),
                 QStringLiteral("continuidade não verificada: ") + e.message(), QString()});
        }
        out << entry.report->text();
        if (entry.report->blocking() > 0) {
            ++blockingFolders;
            status = std::max(status, 1);
        }
    }
    if (result.batch)
        out << "Resumo: " << result.entries.size() << " pasta(s) verificada(s), " << blockingFolders
            << " com erro bloqueante, " << result.unreadable() << " ilegível(is)\n";
    out.flush();
    if (result.blocking() > 0)
        err << "vold-tcmgo-cli: a verificação encontrou " << result.blocking()
            << " erro(s) bloqueante(s)"
            << (result.batch ? QStringLiteral(" em %1 pasta(s)").arg(blockingFolders) : QString())
            << '\n';
    err.flush();
    return status;
}
