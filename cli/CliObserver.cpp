/*
 * Writes a run's progress for the command line. Each completed file becomes one line of
 * fixed-width columns under a title line, and a failed run ends with the failed file and the
 * number of files completed. Messages go to the error stream, and the last one is kept for the
 * caller. Environment errors print their message and detail, and printError gives exit status 3.
 */
#include "cli/CliObserver.h"

#include <QFileInfo>

#include "output/EnvironmentError.h"

namespace {

// Pads name on the right to 18 characters (a negative width in QString::arg pads on the right) and
// right-aligns lines, date and size to 7, 9 and 9. Longer values are not cut, so they push the
// columns over.
QString columns(const QString& name, const QString& lines, const QString& date, const QString& size,
                const QString& state) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(name, -18)
        .arg(lines, 7)
        .arg(date, 9)
        .arg(size, 9)
        .arg(state);
}

}  // namespace

QString CliObserver::format(const FileListLine& line) {
    const QString state = line.state == FileState::Errors
                              ? QStringLiteral("ERROS ") + QFileInfo(line.logPath).fileName()
                              : QStringLiteral("OK");
    return columns(line.name, line.lines, line.date, line.size, state);
}

QString CliObserver::titles() {
    return columns(QStringLiteral("ARQUIVO"), QStringLiteral("LINHAS"), QStringLiteral("DATA"),
                   QStringLiteral("TAMANHO"), QStringLiteral("SITUAÇÃO"));
}

void CliObserver::runStarted() {
    // Cleared on every start so that runFailed reports only the files of the current run when an
    // observer is reused.
    completed_.clear();
    if (!heading_.isEmpty())
        out_ << heading_ << '\n';
    out_ << titles() << '\n';
    out_.flush();
}

void CliObserver::fileCompleted(const FileListLine& line) {
    out_ << format(line) << '\n';
    out_.flush();
    completed_ << line.name;
}

void CliObserver::runFailed(const RunFailure& failure) {
    if (!failure.fileName.isEmpty())
        out_ << QStringLiteral("%1 FALHOU (apagado)").arg(failure.fileName, -18) << '\n';
    out_ << QStringLiteral("GERAÇÃO INTERROMPIDA: %1 arquivo(s) completo(s) acima")
                .arg(completed_.size())
         << '\n';
    out_.flush();
}

void CliObserver::showMessage(const OperatorMessage& message) {
    lastMessage_ = message.text;
    err_ << message.text << '\n';
    err_.flush();
}

int CliObserver::printError(QTextStream& err, const EnvironmentError& e) {
    err << e.message() << '\n';
    if (!e.detail().isEmpty())
        err << e.detail() << '\n';
    err.flush();
    return 3;
}
