#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "output/EnvironmentError.h"

class QLockFile;

// One run per output folder at a time, across processes and machines sharing the folder: a lock
// file in the folder, held from before a run writes anything until the run (and its packing) is
// over. A lock left by a process that died does not block: on its own machine the dead process
// is seen at once; from another machine the lock is stale once its time is older than
// kStaleAfter, and a living holder refreshes that time every kRefreshEvery.
class OutputFolderLock {
public:
    static const QString kFileName;  // "ENTREGA_TCMGO.LCK"
    static constexpr std::chrono::minutes kStaleAfter{5};
    static constexpr std::chrono::seconds kRefreshEvery{60};

    enum class Outcome {
        Locked,
        Busy,    // another run holds the folder
        Failed,  // the lock file could not be written (no folder, no permission)
    };

    OutputFolderLock();
    ~OutputFolderLock();
    OutputFolderLock(const OutputFolderLock&) = delete;
    OutputFolderLock& operator=(const OutputFolderLock&) = delete;

    Outcome tryLock(const QString& folder);
    // As tryLock, throwing EnvironmentError when the folder is not taken: a busy folder with the
    // message that names it and says a run is in progress there.
    void lock(const QString& folder);
    bool isLocked() const { return locked_; }
    void unlock();

    // The message of a busy folder.
    static QString busyMessage(const QString& folder);
    // The error of a busy folder, with the holder's process and machine when they can be read.
    static EnvironmentError busyError(const QString& folder);

private:
    void refreshLoop();
    std::unique_ptr<QLockFile> file_;
    QString path_;
    bool locked_ = false;
    std::thread refresher_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};
