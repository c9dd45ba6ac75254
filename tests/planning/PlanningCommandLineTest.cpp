/*
 * Runs the command line with --ppa against a test installation filled by PlanningFixture, then
 * checks the planning file, its error log, the files in the output folder and the console text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTextStream>

#include "cli/CliObserver.h"
#include "cli/CommandLine.h"
#include "planning/PlanningFixture.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

TEST(PlanningCommandLine, PpaWritesTheWholePlanningFileAlone) {
    TestInstallation inst;
    PlanningFixture::insertAll(inst);
    inst.closeDatabase();

    QString out, err;
    QTextStream o(&out), e(&err);
    // Today's date is read before and after the run, so a run that crosses midnight still matches
    // one of the two expected files.
    const QDate before = QDate::currentDate();
    const int status =
        CommandLine::run({QStringLiteral("--ini"), inst.iniPath(), QStringLiteral("--orgao"),
                          QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("3"),
                          QStringLiteral("--saida"), inst.outputFolder(), QStringLiteral("--ppa")},
                         inst.iniPath(), o, e);
    const QDate after = QDate::currentDate();

    ASSERT_EQ(status, 0) << err.toStdString();
    const QByteArray file = inst.readOutput(QStringLiteral("PPALOA2009.txt"));
    // The command line dates record "01" with the system's today.
    EXPECT_TRUE(file == PlanningFixture::expectedFile(before) ||
                file == PlanningFixture::expectedFile(after))
        << file.toStdString();
    EXPECT_EQ(inst.readOutput(QStringLiteral("log_erro_PPALOA2009.dat")),
              PlanningFixture::expectedLog());
    // Besides the file and its log, only ENTREGA_TCMGO.XML is written; the list is sorted by name.
    EXPECT_EQ(QDir(inst.outputFolder()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("ENTREGA_TCMGO.XML"), QStringLiteral("PPALOA2009.txt"),
                           QStringLiteral("log_erro_PPALOA2009.dat")}));
    // The console text starts with the column titles, then the file's line with its name and its
    // 25 lines.
    EXPECT_TRUE(
        out.startsWith(CliObserver::titles() + QStringLiteral("\nPPALOA2009.txt          25 ")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ERROS log_erro_PPALOA2009.dat"))) << out.toStdString();
}

}  // namespace
