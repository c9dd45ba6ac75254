/*
 * Tests OutputFolderLock, which lets one holder at a time write into an output folder through a
 * lock file named kFileName. tryLock reports Locked or Busy. lock throws an EnvironmentError that
 * carries busyMessage and a detail naming the holder's process. A lock file left by a dead holder
 * is taken over. On this machine that happens when the process number no longer runs. From another
 * machine it happens once the file's time is older than kStaleAfter. A run into a locked folder
 * stops before the observer hears anything.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "app/EntityList.h"
#include "app/Generators.h"
#include "run/OutputFolderLock.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

using Outcome = OutputFolderLock::Outcome;

// A lock file as a holder on another machine, or a process of this one, leaves it.
void writeLockFile(const QString& folder, qint64 pid, const QString& host, qint64 ageSeconds) {
    // /proc/self/exe gives this test program's path, which the lock file records as the holder's
    // program.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString path = QDir(folder).filePath(OutputFolderLock::kFileName);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lock file holds three lines: process number, program path and host name.
    f.write(QByteArray::number(pid) + '\n' + QFile::encodeName(program) + '\n' + host.toUtf8() +
            '\n');
    ASSERT_TRUE(f.flush());
    // Moving the modification time back by ageSeconds is how the file's age is simulated.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                              QFileDevice::FileModificationTime));
}

// The number of a process that has ended.
qint64 deadProcess() {
    // Starts a shell that exits at once and waits for it to finish, so the number it returns
    // belongs to a process that has ended.
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    EXPECT_TRUE(p.waitForStarted());
    const qint64 pid = p.processId();
    EXPECT_TRUE(p.waitForFinished());
    return pid;
}

TEST(OutputFolderLock, OneHolderAtATimeAndTheFolderIsFreeAgainAfterIt) {
    QTemporaryDir dir;
    OutputFolderLock first, second;
    ASSERT_EQ(first.tryLock(dir.path()), Outcome::Locked);
    EXPECT_EQ(second.tryLock(dir.path()), Outcome::Busy);
    try {
        second.lock(dir.path());
        ADD_FAILURE() << "a second lock was taken";
    } catch (const EnvironmentError& e) {
        EXPECT_EQ(e.message(), OutputFolderLock::busyMessage(dir.path()));
        // The message shows the folder with native separators and the detail names this process,
        // the current holder.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(dir.path())));
        EXPECT_TRUE(e.message().contains(QStringLiteral("em andamento")));
        EXPECT_TRUE(e.detail().contains(QString::number(QCoreApplication::applicationPid())))
            << e.detail().toStdString();
    }
    first.unlock();
    // unlock removes the lock file, and only then can the second holder take the folder.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(OutputFolderLock::kFileName)));
    EXPECT_EQ(second.tryLock(dir.path()), Outcome::Locked);
}

// A lock whose holder died is taken over: on this machine at once, from another machine once its
// time is older than the stale time that a living holder keeps refreshing.
TEST(OutputFolderLock, ALockLeftByAHolderThatDiedDoesNotBlock) {
    const qint64 stale = std::chrono::seconds(OutputFolderLock::kStaleAfter).count();
    const qint64 refresh = std::chrono::seconds(OutputFolderLock::kRefreshEvery).count();
    // Requires that two refresh periods fit within the stale time, so the fresh other-machine case
    // at age refresh stays Busy.
    ASSERT_LT(2 * refresh, stale);  // a living holder refreshes well before it looks dead
    const struct {
        const char* name;
        qint64 pid;
        QString host;
        qint64 age;
        Outcome expected;
    } cases[] = {
        {"dead process here", deadProcess(), QSysInfo::machineHostName(), 0, Outcome::Locked},
        {"living process here", QCoreApplication::applicationPid(), QSysInfo::machineHostName(), 0,
         Outcome::Busy},
        {"another machine, fresh", 1, QStringLiteral("outra-maquina"), refresh, Outcome::Busy},
        {"another machine, stale", 1, QStringLiteral("outra-maquina"), stale + 60, Outcome::Locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeLockFile(dir.path(), c.pid, c.host, c.age);
        OutputFolderLock lock;
        EXPECT_EQ(lock.tryLock(dir.path()), c.expected);
    }
}

// A run into a folder another run holds stops before it shows or writes anything.
TEST(OutputFolderLock, ARunIntoAFolderInUseStopsBeforeWritingAnything) {
    RunFixture f;
    f.addEntity(1, QStringLiteral("PREFEITURA"), 1, 1);
    f.seedInstallation();
    // A file from an earlier run is placed in the folder so the test can show the blocked run
    // leaves it untouched.
    writeBytes(f.inst.outputFolder() + QStringLiteral("IDE.TXT"), "10 de uma geração anterior\r\n");
    OutputFolderLock other;
    ASSERT_EQ(other.tryLock(f.inst.outputFolder()), Outcome::Locked);
    const auto before = folderContents(f.inst.outputFolder());

    try {
        f.run(QStringLiteral("1"), 3, true, true);
        ADD_FAILURE() << "the run went on";
    } catch (const RunFailed&) {
        ADD_FAILURE() << "the run started";
    } catch (const EnvironmentError& e) {
        EXPECT_EQ(e.message(),
                  OutputFolderLock::busyMessage(GenerationRun::asFolder(f.inst.outputFolder())));
    }
    EXPECT_TRUE(f.observer.events.isEmpty()) << f.observer.events.join(", ").toStdString();
    EXPECT_TRUE(f.observer.questions.empty());
    EXPECT_EQ(folderContents(f.inst.outputFolder()), before);

    other.unlock();
    f.observer = RecordingObserver();
    // Once the other holder lets go, the same run completes.
    EXPECT_EQ(f.run(QStringLiteral("1"), 3, true, true).outcome, GenerationRun::Outcome::Completed);
}

}  // namespace
