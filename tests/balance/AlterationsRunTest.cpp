#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// A whole run lists AOC and COB between DSP and EMP and ANL right after EMP, each closed before
// the next one opens.
TEST(AlterationsRun, TheFilesComeAtTheirPlacesInTheRun) {
    RunFixture f;
    f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
    f.seedInstallation();
    f.run(QStringLiteral("1"), 3, false, true);

    const auto at = [&](const char* event) {
        return f.observer.events.indexOf(QString::fromLatin1(event));
    };
    ASSERT_GE(at("done DSP0309.TXT"), 0);
    EXPECT_EQ(at("start AOC0309.TXT"), at("done DSP0309.TXT") + 1);
    EXPECT_EQ(at("done AOC0309.TXT"), at("start AOC0309.TXT") + 1);
    EXPECT_EQ(at("start COB0309.TXT"), at("done AOC0309.TXT") + 1);
    EXPECT_EQ(at("done COB0309.TXT"), at("start COB0309.TXT") + 1);
    EXPECT_EQ(at("start EMP0309.TXT"), at("done COB0309.TXT") + 1);
    EXPECT_EQ(at("start ANL0309.TXT"), at("done EMP0309.TXT") + 1);
    EXPECT_EQ(at("done ANL0309.TXT"), at("start ANL0309.TXT") + 1);
    for (const char* name : {"AOC0309.TXT", "COB0309.TXT", "ANL0309.TXT"})
        EXPECT_TRUE(f.inst.outputExists(QString::fromLatin1(name))) << name;
}

}  // namespace
