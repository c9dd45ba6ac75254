#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "helpers/SavedPackets.h"
#include "params/DataPacket.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

TEST(AtomicSave, AProcessKilledWhileSavingLeavesTheOldFileOrTheNewOneWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/PARAM_ORGAO_TCMGO.XML");
    const QByteArray a = savedPacket("A", 3000).serialize();
    const QByteArray b = savedPacket("B", 2000).serialize();
    savedPacket("A", 3000).save(path);

    int sawA = 0, sawB = 0;
    for (int i = 0; i < 60; ++i) {
        QProcess saver;
        saver.start(QStringLiteral(VOLD_PARAM_SAVE_LOOP), {path});
        ASSERT_TRUE(saver.waitForReadyRead(10000)) << "the helper did not start";
        QThread::usleep(QRandomGenerator::global()->bounded(30000));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(10000));
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the helper ended by itself";

        const QByteArray found = readBytes(path);
        if (found == a)
            ++sawA;
        else if (found == b)
            ++sawB;
        else
            FAIL() << "kill " << i << " left a broken file of " << found.size() << " bytes";
        EXPECT_NO_THROW(DataPacket::load(path));
    }
    // Both outcomes came up, so the kills fell during saves and not only before the first.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

}  // namespace
