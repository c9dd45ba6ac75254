/*
 * Guards an output folder with a lock file held through QLockFile, and while it is held a
 * background thread keeps touching the file's modification time until unlock stops and joins that
 * thread. tryLock reports Locked, Busy or Failed, and lock turns the last two into an
 * EnvironmentError. busyError reads the holder's process, application and host from the lock file
 * when it can. Both tryLock and the destructor call unlock first, so one object holds at most one
 * folder and its thread never outlives it.
 */
#include "run/OutputFolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>

const QString OutputFolderLock::kFileName = QStringLiteral("ENTREGA_TCMGO.LCK");

OutputFolderLock::OutputFolderLock() = default;

OutputFolderLock::~OutputFolderLock() {
    unlock();
}

QString OutputFolderLock::busyMessage(const QString& folder) {
    return QStringLiteral(
               "Já há uma geração de arquivos em andamento na pasta %1. Aguarde o fim dela ou "
               "escolha outra pasta.")
        .arg(QDir::toNativeSeparators(folder));
}

EnvironmentError OutputFolderLock::busyError(const QString& folder) {
    QString detail;
    qint64 pid = 0;
    QString host, app;
    // A second QLockFile on the same path only reads the holder's details; it never takes the
    // lock.
    const QLockFile probe(QDir(folder).filePath(kFileName));
    if (probe.getLockInfo(&pid, &host, &app))
        detail = QStringLiteral("Processo %1 (%2) em %3.").arg(pid).arg(app, host);
    return EnvironmentError(busyMessage(folder), detail);
}

OutputFolderLock::Outcome OutputFolderLock::tryLock(const QString& folder) {
    // This stops the previous refresher before path_ changes, because refreshLoop reads path_.
    unlock();
    path_ = QDir(folder).filePath(kFileName);
    file_ = std::make_unique<QLockFile>(path_);
    // A lock file older than kStaleAfter (five minutes) counts as left by a dead holder and can be
    // taken over.
    file_->setStaleLockTime(kStaleAfter);
    if (!file_->tryLock()) {
        // Only LockFailedError means another holder has the folder; any other error, such as a
        // missing folder or no permission, is Failed.
        const bool busy = file_->error() == QLockFile::LockFailedError;
        file_.reset();
        return busy ? Outcome::Busy : Outcome::Failed;
    }
    locked_ = true;
    // After an earlier unlock, stop_ is still true, and without this reset the new thread would
    // exit at once.
    stop_ = false;
    refresher_ = std::thread([this] { refreshLoop(); });
    return Outcome::Locked;
}

void OutputFolderLock::lock(const QString& folder) {
    switch (tryLock(folder)) {
        case Outcome::Locked:
            return;
        case Outcome::Busy:
            throw busyError(folder);
        case Outcome::Failed:
            throw EnvironmentError(
                QStringLiteral("Não foi possível criar o arquivo de bloqueio %1 na pasta onde os "
                               "arquivos serão gerados.")
                    .arg(QDir::toNativeSeparators(path_)));
    }
}

void OutputFolderLock::unlock() {
    if (refresher_.joinable()) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // stop_ is set under the mutex so that the waiting predicate sees it and the loop ends
            // at its next wake.
            stop_ = true;
        }
        wake_.notify_all();
        refresher_.join();
    }
    // The thread is joined before the release, so it cannot touch the file after the lock is given
    // up.
    if (file_)
        file_->unlock();
    file_.reset();
    locked_ = false;
}

// Keeps the lock's time fresh while the run goes on, so that a run longer than the stale time is
// not taken for a dead one by another machine.
void OutputFolderLock::refreshLoop() {
    std::unique_lock<std::mutex> guard(mutex_);
    // wait_for returns false on each 60-second timeout, which triggers a refresh, and returns true
    // once stop_ is set. The mutex stays held during the touch, so unlock waits for it to finish.
    while (!wake_.wait_for(guard, kRefreshEvery, [this] { return stop_; })) {
        QFile f(path_);
        // ExistingOnly keeps a lock file that was removed from being created again.
        if (f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    }
}
