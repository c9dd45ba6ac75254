#pragma once

#include <QStringList>

#include "output/RunObserver.h"

// Passes everything a run shows on to the front end's observer, and keeps the paths of the
// files the run completed, in order, for the delivery's manifest.
class DeliveryObserver : public RunObserver {
public:
    explicit DeliveryObserver(RunObserver& front) : front_(front) {}

    void clear() { completed_.clear(); }
    const QStringList& completed() const { return completed_; }

    void runStarted() override { front_.runStarted(); }
    void runFinished() override { front_.runFinished(); }
    void runFailed(const RunFailure& failure) override { front_.runFailed(failure); }
    void fileStarted(const QString& name) override { front_.fileStarted(name); }
    void fileCompleted(const FileListLine& line) override;
    void progressChanged(ProgressBar bar, int position, int maximum) override {
        front_.progressChanged(bar, position, maximum);
    }
    void processEvents() override { front_.processEvents(); }
    void showMessage(const OperatorMessage& message) override { front_.showMessage(message); }
    bool askYesNo(const OperatorMessage& question, bool defaultYes) override {
        return front_.askYesNo(question, defaultYes);
    }

private:
    RunObserver& front_;
    QStringList completed_;
};
