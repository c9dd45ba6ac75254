/*
 * Checks a folder through FolderCheck and prints each entry's report. A batch result adds a header
 * for each subfolder and a summary. The status is the worst found, with 3 for an unreadable folder
 * ranking above 1 for blocking findings.
 */
#include "cli/VerifyCommand.h"

#include <QDir>

#include "app/FolderCheck.h"
#include "output/EnvironmentError.h"

int VerifyCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.size() != 1 || arguments.first().startsWith(u'-')) {
        err << "uso: vold-tcmgo-cli verificar PASTA\n";
        err.flush();
        return 2;
    }
    return verify(arguments.first(), out, err);
}

int VerifyCommand::verify(const QString& folder, QTextStream& out, QTextStream& err) {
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
        // A folder with no court file in it or its subfolders gives status 1, not 0, so an empty
        // or wrong folder does not count as passing.
        return 1;
    }
    int status = 0;
    int blockingFolders = 0;
    for (const FolderCheck::Entry& entry : result.entries) {
        if (result.batch)
            out << "== " << QDir::toNativeSeparators(entry.folder) << '\n';
        if (!entry.report) {
            out << "ERRO: " << entry.error << '\n';
            // An unreadable folder is reported on both streams and sets status 3; the loop goes
            // on, so the other folders are still checked.
            err << entry.error << '\n';
            status = 3;
            continue;
        }
        out << entry.report->text();
        if (entry.report->blocking() > 0) {
            ++blockingFolders;
            // std::max keeps a 3 set by an earlier unreadable folder.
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
