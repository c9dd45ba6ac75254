/*
 * Tests batch runs. BatchRun::months turns a --mes value into a sorted month list or rejects it.
 * Through CliFixture, the command line then runs several entities or months, each into an
 * "<entity>_<month>" subfolder, with an archive when --compactar is given. The tests check the
 * summary that closes the output, an exit status equal to the worst run, a usage error that
 * creates nothing, and the "verificar" subcommand judging a folder after a run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "cli/BatchRun.h"
#include "cli/CommandLine.h"
#include "support/CliFixture.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

TEST(BatchRunMonths, RangesAndLists) {
    // Leading zeros are accepted, repeats merge and the result is sorted: "05-06,6" gives {5, 6}
    // and "12,1" gives {1, 12}. Anything outside 1–12, a reversed or double range, an empty item,
    // a non-number or an empty value gives nullopt.
    struct Case {
        const char* value;
        std::optional<QList<int>> months;
    } cases[] = {
        {"1-12", QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"3", QList<int>{3}},
        {"1,3,5", QList<int>{1, 3, 5}},
        {"1-3,7", QList<int>{1, 2, 3, 7}},
        {"05-06,6", QList<int>{5, 6}},
        {"12,1", QList<int>{1, 12}},
        {"0-3", std::nullopt},
        {"3-1", std::nullopt},
        {"1-13", std::nullopt},
        {"1-2-3", std::nullopt},
        {"1,,2", std::nullopt},
        {"a", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchRun::months(QString::fromLatin1(c.value)), c.months) << c.value;
}

using Outcome = CliFixture::Outcome;

class BatchRunTest : public testing::Test {
protected:
    void SetUp() override { CliFixture::seedPrefectureAndCouncil(inst); }
    Outcome run(const QStringList& args) { return CliFixture::run(inst, args); }
    // Appends without a separator; outputFolder already ends in a slash, as its other uses here
    // show.
    QString sub(const char* name) const { return inst.outputFolder() + QLatin1String(name); }
    TestInstallation inst;
};

// Every entity and month goes into its own subfolder with its archive; the entity whose run
// fails (a folder stands where its IDE.TXT goes) does not stop the others, the summary says why,
// and the exit status is the worst of the runs.
TEST_F(BatchRunTest, OneFailingEntityDoesNotStopTheOthers) {
    // A directory named IDE.TXT inside 01_03 makes entity 1's March run fail when it writes that
    // file.
    ASSERT_TRUE(QDir().mkpath(sub("01_03/IDE.TXT")));
    const Outcome r = run({"--orgao", "todos", "--mes", "2-3", "--saida", inst.outputFolder(),
                           "--balancete", "--compactar"});
    // Three completed runs and one failure with status 3 end with 3, the worst status.
    EXPECT_EQ(r.status, 3) << r.err.toStdString();

    for (const char* ok : {"01_02", "20_02", "20_03"}) {
        const QString folder = sub(ok) + u'/';
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("IDE.TXT"))) << ok;
        // ok[4] is the month's last digit: "20_03" expects RSP0309.TXT and PREST0309.ZIP.
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("RSP0") + QChar(ok[4]) +
                                  QStringLiteral("09.TXT")))
            << ok;
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PREST0") + QChar(ok[4]) +
                                  QStringLiteral("09.ZIP")))
            << ok;
    }
    EXPECT_FALSE(QFile::exists(sub("01_03/PREST0309.ZIP")));

    // The summary is taken from "Resumo:" onward: four runs, two entities times two months.
    const QString summary = r.out.mid(r.out.indexOf(QStringLiteral("Resumo:")));
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("Resumo: 4 execução(ões), 3 concluída(s), 1 com falha\n")))
        << r.out.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("  entidade 1, mês 2: gravados 18 arquivo(s) em ")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("  entidade 1, mês 3: falhou (saída 3): ")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("IDE.TXT"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("  entidade 20, mês 3: gravados 18 arquivo(s)")))
        << summary.toStdString();
}

TEST_F(BatchRunTest, AListOfMonthsForOneEntity) {
    const Outcome r =
        run({"--orgao", "20", "--mes", "1,12", "--saida", inst.outputFolder(), "--balancete"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(sub("20_01/ARC0109.TXT")));
    EXPECT_TRUE(QFile::exists(sub("20_12/ARC1209.TXT")));
    // Even a single entity's runs go to subfolders; nothing is written at the output root.
    EXPECT_FALSE(QFile::exists(inst.outputFolder() + QStringLiteral("IDE.TXT")));
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("Resumo: 2 execução(ões), 2 concluída(s), 0 com falha")));
}

TEST_F(BatchRunTest, ABadMonthListIsAUsageError) {
    const Outcome r = run({"--orgao", "todos", "--mes", "1-13", "--saida", inst.outputFolder()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("mês inválido: 1-13"))) << r.err.toStdString();
    // The month list is rejected before any run starts, so no subfolder exists.
    EXPECT_TRUE(QDir(inst.outputFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BatchRunTest, VerificarReportsAFolderAndExitsOneOnABlockingFinding) {
    // With --verificar the run checks its own output and finds no blocking issue.
    Outcome r = run({"--orgao", "20", "--mes", "3", "--saida", inst.outputFolder(), "--balancete",
                     "--verificar"});
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("18 arquivo(s), 0 bloqueante(s)")))
        << r.out.toStdString();

    r = run({"verificar", inst.outputFolder()});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();

    QFile arc(inst.outputFolder() + QStringLiteral("ARC0309.TXT"));
    ASSERT_TRUE(arc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One 254-byte line, the size a real ARC0309.TXT has. Its trailer says two lines while the
    // file has one, and its content no longer matches what the run recorded, giving two blocking
    // findings and status 1.
    arc.write("99" + QByteArray(244, ' ') + "000002\r\n");
    arc.close();
    r = run({"verificar", inst.outputFolder()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("BLOQUEANTE [trailer] ARC0309.TXT linha 1")))
        << r.out.toStdString();
    // The file is no longer the one the run recorded either.
    EXPECT_TRUE(r.out.contains(QStringLiteral("BLOQUEANTE [entrega-alterada] ARC0309.TXT:")))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 erro(s) bloqueante(s)"))) << r.err.toStdString();

    // Without a folder the subcommand is a usage error (2); a missing folder is an environment
    // error (3).
    EXPECT_EQ(run({"verificar"}).status, 2);
    EXPECT_EQ(run({"verificar", inst.outputFolder() + QStringLiteral("nao-existe")}).status, 3);
}

}  // namespace
