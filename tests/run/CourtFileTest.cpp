/*
 * Tests how a CourtFile turns its name pattern into file and log names for a period, and how it
 * recognises a delivered file name. In a pattern, {MM} is replaced by the two-digit month, {AA} by
 * the last two digits of the year and {AAAA} by the whole year. Matching ignores case. When the
 * pattern has no {MM}, the match reports month 0. It reports year 0 when the pattern has no year
 * field.
 */
#include <gtest/gtest.h>

#include "run/CourtFile.h"
#include "support/QtPrinters.h"

namespace {

// Builds a CourtFile in which only the name pattern varies; its log name, layout and last argument
// are fixed, and the match cases below read only the pattern.
CourtFile named(const char* pattern) {
    return {QLatin1String(pattern), QStringLiteral("LOG"), FileLayout{}, nullptr};
}

TEST(CourtFile, NamesAFileAndItsLogForThePeriod) {
    const CourtFile rec{QStringLiteral("REC{MM}{AA}.txt"), QStringLiteral("BC_RECMMAA"),
                        FileLayout{}, nullptr};
    EXPECT_EQ(rec.fileName(QStringLiteral("03"), QStringLiteral("2009")), u"REC0309.txt");
    // The log pattern has no braces, so it comes back unchanged, while the PPA log pattern below
    // has {AAAA} filled in.
    EXPECT_EQ(rec.logName(QStringLiteral("03"), QStringLiteral("2009")), u"BC_RECMMAA");
    const CourtFile ppa{QStringLiteral("PPALOA{AAAA}.txt"), QStringLiteral("PPALOA{AAAA}"),
                        FileLayout{}, nullptr};
    EXPECT_EQ(ppa.fileName(QStringLiteral("03"), QStringLiteral("2009")), u"PPALOA2009.txt");
    EXPECT_EQ(ppa.logName(QStringLiteral("03"), QStringLiteral("2009")), u"PPALOA2009");
    // Only the pattern with {MM} counts as named by month; {AAAA} alone does not.
    EXPECT_TRUE(rec.namedByMonth());
    EXPECT_FALSE(ppa.namedByMonth());
}

// Each row gives a pattern, a name, whether it matches, and the month and year read from it. For
// example, "rec1209.TXT" against "REC{MM}{AA}.txt" gives month 12 and year 9, because {AA} yields
// the number 9 and not 2009. The rejected rows cover a one-digit month, a letter in a digit field,
// a trailing suffix, a leading prefix, a different stem, two digits where {AAAA} needs four, a
// short extension and an empty name.
TEST(CourtFile, RecognisesADeliveredNameInAnyCaseWithItsMonthAndYear) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
        int month;
        int year;
    } cases[] = {
        {"REC{MM}{AA}.txt", "REC0309.txt", true, 3, 9},
        {"REC{MM}{AA}.txt", "rec1209.TXT", true, 12, 9},
        {"DSP{MM}{AA}.TXT", "DSP0309.TXT", true, 3, 9},
        {"PPALOA{AAAA}.txt", "PPALOA2009.TXT", true, 0, 2009},
        {"IDE.TXT", "ide.txt", true, 0, 0},
        {"DSP{MM}{AA}.TXT", "DSP039.TXT", false, 0, 0},
        {"DSP{MM}{AA}.TXT", "DSP03A9.TXT", false, 0, 0},
        {"DSP{MM}{AA}.TXT", "DSP0309.TXT.BAK", false, 0, 0},
        {"DSP{MM}{AA}.TXT", "XDSP0309.TXT", false, 0, 0},
        {"DSP{MM}{AA}.TXT", "EMP0309.TXT", false, 0, 0},
        {"PPALOA{AAAA}.txt", "PPALOA09.txt", false, 0, 0},
        {"IDE.TXT", "IDE.TX", false, 0, 0},
        {"IDE.TXT", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto m = named(c.pattern).match(QLatin1String(c.name));
        // ASSERT stops the case before month and year are read, and the message names the pattern
        // and the name so a failing row can be identified.
        ASSERT_EQ(m.has_value(), c.matches) << c.pattern << " " << c.name;
        if (m) {
            EXPECT_EQ(m->month, c.month) << c.name;
            EXPECT_EQ(m->year, c.year) << c.name;
        }
    }
}

}  // namespace
