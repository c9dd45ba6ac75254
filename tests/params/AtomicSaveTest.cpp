#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <vector>

#include "helpers/SavedPackets.h"
#include "params/DataPacket.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

// The save-loop helper, driven one save at a time: the test says which packet to save and the
// helper says when the save has ended, so every wait is measured against the helper's own pace
// and never against the machine's speed.
class Saver {
public:
    explicit Saver(const QString& path) {
        process_.start(QStringLiteral(VOLD_PARAM_SAVE_LOOP), {path});
        started_ = expectLine("ready");
    }
    bool started() const { return started_; }
    void startSave(const char* marker) {
        process_.write(marker);
        process_.write("\n");
        process_.waitForBytesWritten(10000);
    }
    bool expectLine(const char* line) {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(60000))
                return false;
        }
        return process_.readLine().trimmed() == line;
    }
    // How long one whole save takes here, from the request to the helper's word that it ended.
    qint64 measureSaveMicroseconds(const char* marker) {
        QElapsedTimer timer;
        timer.start();
        startSave(marker);
        if (!expectLine("saved"))
            return -1;
        return timer.nsecsElapsed() / 1000;
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    bool started_ = false;
};

TEST(AtomicSave, AProcessKilledWhileSavingLeavesTheOldFileOrTheNewOneWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/PARAM_ORGAO_TCMGO.XML");
    const QByteArray a = savedPacket("A", kSavedRowsA).serialize();
    const QByteArray b = savedPacket("B", kSavedRowsB).serialize();
    savedPacket("A", kSavedRowsA).save(path);

    // The length of a save on this machine, in this build: the longest of a few.
    qint64 saveLength = 0;
    {
        Saver saver(path);
        ASSERT_TRUE(saver.started()) << "the helper did not start";
        std::vector<qint64> lengths;
        for (const char* marker : {"B", "A", "B", "A"}) {
            lengths.push_back(saver.measureSaveMicroseconds(marker));
            ASSERT_GE(lengths.back(), 0) << "the helper did not finish a save";
        }
        saveLength = std::max<qint64>(*std::max_element(lengths.begin(), lengths.end()), 1);
        saver.process().closeWriteChannel();
        ASSERT_TRUE(saver.process().waitForFinished(60000));
    }
    ASSERT_EQ(readBytes(path), a) << "the last save of the measurement was not the one on disk";

    int sawOld = 0, sawNew = 0;
    QByteArray onDisk = a;
    for (int i = 0; i < 60; ++i) {
        const bool saveB = onDisk == a;
        const QByteArray next = saveB ? b : a;
        Saver saver(path);
        ASSERT_TRUE(saver.started()) << "the helper did not start";
        saver.startSave(saveB ? "B" : "A");
        // Anywhere from the start of the save to well after its measured end.
        QThread::usleep(QRandomGenerator::global()->bounded(2 * saveLength));
        saver.process().kill();
        ASSERT_TRUE(saver.process().waitForFinished(60000));
        ASSERT_EQ(saver.process().exitStatus(), QProcess::CrashExit)
            << "the helper ended by itself";

        const QByteArray found = readBytes(path);
        if (found == onDisk)
            ++sawOld;
        else if (found == next)
            ++sawNew;
        else
            FAIL() << "kill " << i << " left a broken file of " << found.size() << " bytes";
        EXPECT_NO_THROW(DataPacket::load(path));
        onDisk = found;
    }
    // Both outcomes came up: kills fell before the save ended and after it.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
