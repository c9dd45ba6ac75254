/*
 * Hands run events from the run's thread to the main window's thread. List lines and run ends are
 * posted as queued calls. Progress is stored under a mutex, and at most one delivery is waiting at
 * any time. Each event that ends a file or the run, and each message, first queues a delivery, so
 * the bars are current before the window reacts. Messages and questions block the run's thread
 * until the window has handled them.
 */
#include "gui/WindowObserver.h"

#include <QMetaObject>
#include <QThread>

#include "gui/TFrmPrincipal.h"

void WindowObserver::queue(std::function<void()> call) {
    // Queued calls to the same window run on its thread in the order they were posted.
    QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection);
}

void WindowObserver::runStarted() {
    queue([w = window_] { w->onRunStarted(); });
}

void WindowObserver::runFinished() {
    // Progress is delivered before onRunFinished, so the bars show their last values when the
    // window handles the end.
    queue([this] { deliverProgress(); });
    queue([w = window_] { w->onRunFinished(); });
}

void WindowObserver::runFailed(const RunFailure& failure) {
    queue([this] { deliverProgress(); });
    queue([w = window_, failure] { w->onRunFailed(failure); });
}

void WindowObserver::fileStarted(const QString& name) {
    queue([w = window_, name] { w->onFileStarted(name); });
}

void WindowObserver::fileCompleted(const FileListLine& line) {
    queue([this] { deliverProgress(); });
    queue([w = window_, line] { w->onFileCompleted(line); });
}

void WindowObserver::progressChanged(ProgressBar bar, int position, int maximum) {
    std::lock_guard lock(mutex_);
    Bar& b = bars_[bar == ProgressBar::File ? 0 : 1];
    b.position = position;
    b.maximum = maximum;
    b.changed = true;
    // While a delivery is waiting, later changes only overwrite the stored values. A thousand
    // record updates before the window gets to run therefore produce one setProgress per bar, with
    // the latest values.
    if (pending_)
        return;
    pending_ = true;
    queue([this] { deliverProgress(); });
}

void WindowObserver::deliverProgress() {
    // The bars are copied under the lock, and the window is called outside it, so the run's thread
    // never waits on a repaint.
    Bar bars[2];
    {
        std::lock_guard lock(mutex_);
        bars[0] = bars_[0];
        bars[1] = bars_[1];
        // Clearing changed and pending_ lets the next change queue a fresh delivery.
        bars_[0].changed = bars_[1].changed = false;
        pending_ = false;
    }
    if (bars[0].changed)
        window_->setProgress(ProgressBar::File, bars[0].position, bars[0].maximum);
    if (bars[1].changed)
        window_->setProgress(ProgressBar::Run, bars[1].position, bars[1].maximum);
}

void WindowObserver::showMessage(const OperatorMessage& message) {
    // On the window's own thread a blocking queued call would deadlock, so the call is made
    // directly.
    if (QThread::currentThread() == window_->thread()) {
        window_->showOperatorMessage(message);
        return;
    }
    queue([this] { deliverProgress(); });
    QMetaObject::invokeMethod(
        window_, [w = window_, message] { w->showOperatorMessage(message); },
        Qt::BlockingQueuedConnection);
}

bool WindowObserver::askYesNo(const OperatorMessage& question, bool defaultYes) {
    if (QThread::currentThread() == window_->thread())
        return window_->askOperator(question, defaultYes);
    queue([this] { deliverProgress(); });
    // The lambda writes through a reference, which stays valid because the blocking call returns
    // only after the lambda has run.
    bool answer = defaultYes;
    QMetaObject::invokeMethod(
        window_,
        [&answer, w = window_, question, defaultYes] {
            answer = w->askOperator(question, defaultYes);
        },
        Qt::BlockingQueuedConnection);
    return answer;
}
