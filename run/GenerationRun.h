#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "db/DbRow.h"
#include "output/Clock.h"
#include "output/EnvironmentError.h"
#include "output/RunObserver.h"
#include "run/DeliveryManifest.h"
#include "run/DeliveryObserver.h"
#include "run/Generator.h"
#include "run/RunContext.h"

class Conexao;
class OutputFolderLock;

// A run that a failure of the environment ended after its first file was started: the files
// completed before stand, the one being written was removed, the rest were not written.
class RunFailed : public EnvironmentError {
public:
    RunFailed(const RunFailure& failure);
    const RunFailure& failure() const { return failure_; }

private:
    RunFailure failure_;
};

// What the operator chose for a run, captured when it starts.
struct RunChoices {
    std::optional<DbRow> entity;  // the row of TABEMPRESA chosen in the entity lookup
    QString outputFolder;         // the folder typed or chosen
    int monthIndex = 0;           // 0 is JANEIRO ... 11 is DEZEMBRO
    bool ppa = true;              // "PPA, LDO e LOA"
    bool balancete = true;        // "Balancete "
};

// What the check of a completed run's output folder found, before the final question.
struct EndCheck {
    bool ran = false;
    int blocking = 0;
    int warnings = 0;
    QStringList blockingFiles;  // the files with a blocking finding, in the run's order
};

// The run behind "Gerar": the checks, the period state, the generators in their order, the
// final packing question. Once its checks pass, the run holds the output folder's lock until it
// (and its packing) is over, and keeps the folder's delivery manifest: in progress before it
// touches any file, complete after its last file and before the end-of-run check. An environment
// error (database, folder, parameter file) ends the run with an EnvironmentError; the remaining
// generators do not run.
class GenerationRun {
public:
    enum class Outcome { Completed, CheckFailed };
    struct Result {
        Outcome outcome = Outcome::Completed;
        int failedCheck = 0;  // 1..7
        bool packRequested = false;
        EndCheck check;  // what the end-of-run check found; not ran without one
    };

    GenerationRun(Conexao& conexao, RunObserver& observer, const Clock& clock,
                  RunGenerators generators);

    Result gerarClick(const RunChoices& choices);

    // Called when the operator answers Yes to the final question.
    void setPacker(std::function<void(const RunContext&)> packer) { packer_ = std::move(packer); }

    // Checks the output folder of every completed run, inside the run's snapshot, before the
    // final question; a blocking finding changes the question.
    void setEndCheck(std::function<EndCheck(RunContext&)> check) { endCheck_ = std::move(check); }

    // The final question after a run whose check found what it found.
    static QString finalQuestion(const EndCheck& check);

    // See RunContext::setBasedReading.
    void setSetBasedReading(bool on) { context_.setBasedReading = on; }

    // The state the last run left (month, entity code, output folder).
    const RunContext& context() const { return context_; }
    const QString& outputFolder() const { return context_.arquivo().folder(); }

    // The folder as a folder: a text without a final separator gets one.
    static QString asFolder(const QString& folder);

    static const QString kCaption;  // "Atenção"

private:
    bool check(int number, bool failed, const QString& message);
    void generate(const RunChoices& choices, const QString& folder, OutputFolderLock& lock);
    DeliveryManifest manifest(const RunChoices& choices) const;
    void runPlanning();
    void runBalance(int monthIndex);
    int balanceSteps() const;
    Conexao& conexao_;
    DeliveryObserver observer_;  // the front end's, keeping the files the run completed
    RunContext context_;
    RunGenerators generators_;
    std::function<void(const RunContext&)> packer_;
    std::function<EndCheck(RunContext&)> endCheck_;
    Result result_;
};
