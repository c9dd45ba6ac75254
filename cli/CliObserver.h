#pragma once

#include <QStringList>
#include <QTextStream>

#include "output/RunObserver.h"

class EnvironmentError;

// The command line's side of a run: a line per generated file on standard output under a line of
// column titles, the run's messages on standard error, the final question answered from the flags.
class CliObserver : public RunObserver {
public:
    CliObserver(QTextStream& out, QTextStream& err, bool pack)
        : out_(out), err_(err), pack_(pack) {}

    // Lines printed once the run starts writing, above the column titles.
    void setHeading(const QString& heading) { heading_ = heading; }

    void fileStarted(const QString&) override {}
    void fileCompleted(const FileListLine& line) override;
    void runStarted() override;
    void runFailed(const RunFailure& failure) override;
    void progressChanged(ProgressBar, int, int) override {}
    void showMessage(const OperatorMessage& message) override;
    bool askYesNo(const OperatorMessage&, bool) override { return pack_; }

    // The files completed in the run, in its order.
    const QStringList& completed() const { return completed_; }
    // The last message the run showed ("" when none).
    const QString& lastMessage() const { return lastMessage_; }

    static QString format(const FileListLine& line);
    // Prints an environment error and what lies behind it; returns its exit status, 3.
    static int printError(QTextStream& err, const EnvironmentError& e);
    static QString titles();

private:
    QTextStream& out_;
    QTextStream& err_;
    bool pack_;
    QString heading_;
    QStringList completed_;
    QString lastMessage_;
};
