/*
 * Runs a full generation for the entity of codaudesp 1 in month 11. It checks that the five
 * liquidation and payment files end the run in this order, each written and without an error log.
 */
#include <gtest/gtest.h>

#include "params/ParamFiles.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// The liquidation and payment files close the balance group, in their order, each with its list
// line and no log when nothing is wrong.
TEST(SettlementRun, TheFiveFilesCloseTheBalanceGroup) {
    RunFixture f;
    f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
    f.seedInstallation();
    DataPacket munic = DataPacket::load(f.inst.dataFolder() + ParamFiles::kMunicFile);
    munic.setValue(0, QStringLiteral("CODMUNIC"), QStringLiteral("0052"));
    f.inst.writeMunicFile(munic);

    f.run(QStringLiteral("1"), 11, false, true);
    const QStringList names = {"LQD1109.TXT", "ALQ1109.TXT", "OPS1109.TXT", "AOP1109.TXT",
                               "RSP1109.TXT"};
    QStringList last;
    for (const QString& name : names)
        last << QStringLiteral("start ") + name << QStringLiteral("done ") + name;
    ASSERT_GE(f.observer.events.size(), last.size());
    // The last ten events must be exactly these start/done pairs, so another file after them, or
    // another order, fails.
    EXPECT_EQ(f.observer.events.mid(f.observer.events.size() - last.size()), last);
    for (const QString& name : names) {
        EXPECT_TRUE(f.inst.outputExists(name)) << name.toStdString();
        // The log name comes from the file's first three letters: LQD1109.TXT gives
        // log_erro_BC_LQDMMAA.dat.
        EXPECT_FALSE(f.inst.outputExists(QStringLiteral("log_erro_BC_") + name.left(3) +
                                         QStringLiteral("MMAA.dat")))
            << name.toStdString();
    }
}

}  // namespace
