/*
 * Runs the balance files end to end, once through the fixture and twice through the command line.
 * It checks the opening IDE record, the order in which the first files start and finish, and the
 * demo municipality's REC file and log. Each fixture test depends on SetUp having registered both
 * entities and rewritten the municipality code before the run.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/CommandLine.h"
#include "output/NumberFormat.h"
#include "params/ParamFiles.h"
#include "schema/DemoInstallation.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

class BalanceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        f.tables.entity({.empresa = "2",
                         .nome = "FUNDO MUNICIPAL DE SAÚDE",
                         .tipo = EntityTables::kFourMonth,
                         .codaudesp = "3"});
        f.seedInstallation();
        // The municipality file is loaded only after seeding, then written back with CODMUNIC
        // "0052", which is the code every IDE record below carries after its leading "10".
        DataPacket munic = DataPacket::load(f.inst.dataFolder() + ParamFiles::kMunicFile);
        munic.setValue(0, QStringLiteral("CODMUNIC"), QStringLiteral("0052"));
        f.inst.writeMunicFile(munic);
    }
    RunFixture f;
};

TEST_F(BalanceRunTest, TheRunOpensWithIdeOrgaoAndRecBeforeArc) {
    f.run(QStringLiteral("3"), 5, false, true);
    // Asserting first makes mid(0, 8) compare eight real events: IDE, ORGAO, REC and ARC must each
    // start and finish before the next one starts.
    ASSERT_GE(f.observer.events.size(), 8);
    EXPECT_EQ(f.observer.events.mid(0, 8),
              QStringList({"start IDE.TXT", "done IDE.TXT", "start ORGAO.TXT", "done ORGAO.TXT",
                           "start REC0509.txt", "done REC0509.txt", "start ARC0509.TXT",
                           "done ARC0509.TXT"}));
    // The code "3" selects the four-month entity, whose IDE record carries "02" where the command
    // line's organ "1" below gives "01"; month 5 is written as "05" and also names REC0509 and
    // ARC0509.
    EXPECT_EQ(f.inst.readOutput(QStringLiteral("IDE.TXT")),
              QByteArray("10") + "0052" + "02" + "2009" + "05" + "0" + "07042009" + "000001\r\n");
}

TEST_F(BalanceRunTest, CommandLineWritesIdeWithTheEntityType) {
    f.inst.closeDatabase();
    QString out, err;
    QTextStream o(&out), e(&err);
    // The date is read before and after the command and either one is accepted, so a run that
    // crosses midnight still passes.
    const QString before = NumberFormat::shortDate(QDate::currentDate());
    const int status = CommandLine::run({"--ini", f.inst.iniPath(), "--orgao", "1", "--mes", "3",
                                         "--saida", f.inst.outputFolder(), "--balancete"},
                                        f.inst.iniPath(), o, e);
    const QString after = NumberFormat::shortDate(QDate::currentDate());
    // A nonzero status prints the command's error stream as the failure message.
    ASSERT_EQ(status, 0) << err.toStdString();

    const QByteArray ide = f.inst.readOutput(QStringLiteral("IDE.TXT"));
    const QByteArray head = QByteArray("10") + "0052" + "01" + "2009" + "03" + "0";
    EXPECT_TRUE(ide == head + before.toLatin1() + "000001\r\n" ||
                ide == head + after.toLatin1() + "000001\r\n")
        << ide.toStdString();
    // Besides IDE, --balancete writes ORGAO and the month's REC file, named by the two-digit month
    // and year, as REC0309.txt for month 3.
    EXPECT_TRUE(f.inst.outputExists(QStringLiteral("ORGAO.TXT")));
    EXPECT_TRUE(f.inst.outputExists(QStringLiteral("REC0309.txt")));
}

}  // namespace

namespace {

// The demo municipality shows the REC file's data problems in its log, and its prefecture's IPTU
// heading is reported once although it has two cards.
TEST(DemoRevenue, TheDemoPrefectureReportsItsHeadingsAndTheirLog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DemoInstallation::Options options;
    options.folder = dir.path();
    const DemoInstallation::Paths paths = DemoInstallation::build(options);
    // The output folder is created before the run, which is pointed at it with --saida.
    const QString out = dir.path() + QStringLiteral("/saida/");
    ASSERT_TRUE(QDir().mkpath(out));

    QString printed, err;
    QTextStream o(&printed), e(&err);
    ASSERT_EQ(CommandLine::run({"--orgao", "2", "--mes", "3", "--saida", out, "--balancete"},
                               paths.settingsFile, o, e),
              0)
        << err.toStdString();

    // Splitting on LF alone leaves a CR on each record and an empty last element after the final
    // CR LF, which is why the trailer is at size() - 2.
    const QList<QByteArray> records = readBytes(out + QStringLiteral("REC0309.txt")).split('\n');
    int iptu = 0;
    for (const QByteArray& r : records)
        iptu += r.startsWith("100211120200") ? 1 : 0;
    EXPECT_EQ(iptu, 1);
    EXPECT_TRUE(records.at(records.size() - 2).startsWith("99"));
    EXPECT_TRUE(readBytes(out + QStringLiteral("log_erro_BC_RECMMAA.dat"))
                    .contains("(Arquivo:RECTAB, Campo:NOMRE)"));
}

}  // namespace
