/*
 * Fills a demo database with DemoData::fill, runs the AOC, COB and ANL generators for entity "2"
 * in month 3, and checks each output file record by record. Every line must be the file's width
 * plus a CR, carry its 1-based sequence in the six columns before the CR, and add its
 * two-character type to a set that must equal the expected set exactly. AOC records of types 11,
 * 90 and 91 also need digit-only fields. Last, the error logs must name certain fields or at least
 * not be empty.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include "balance/BC_ANLMMAA.h"
#include "balance/BC_AOCMMAA.h"
#include "balance/BC_COBMMAA.h"
#include "schema/DemoData.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// Links an output file code to its generator, its record width without the CR, and the exact set
// of record types the demo must produce in it.
struct File {
    const char* code;
    void (*generator)(RunContext&);
    int width;
    QSet<QString> types;
};

// Returns false for empty text, so a field that comes out blank fails the check as surely as one
// holding a letter.
bool digitsOnly(const QByteArray& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The prefecture's March: every record type of the three files at its width, and the problems the
// demo carries in their logs.
TEST(DemoAlterations, PrefectureMarchShowsEveryRecordAndItsProblems) {
    RunFixture f;
    {
        // The write happens in its own scope, so the transaction is committed and gone before any
        // generator runs.
        Transaction t = f.inst.db().begin(TransactionMode::ReadWrite);
        DemoData::fill(t, 2009, 1, 2009);
        t.commit();
    }
    const File files[] = {{"AOC", &BC_AOCMMAA, 83, {"10", "11", "12", "90", "91", "99"}},
                          {"COB", &BC_COBMMAA, 120, {"10", "99"}},
                          {"ANL", &BC_ANLMMAA, 349, {"10", "11", "12", "99"}}};
    for (const File& file : files) {
        // Entity "2", month 3, so each output is named code + "0309.TXT", for example AOC0309.TXT.
        file.generator(f.context("2", 3));
        const QString name = QLatin1String(file.code) + QStringLiteral("0309.TXT");
        QList<QByteArray> lines = f.inst.readOutput(name).split('\n');
        // The file must end in a newline, so splitting leaves one empty element after it; taking
        // that off leaves only records, and the assert stops this file if it is not there.
        ASSERT_TRUE(lines.takeLast().isEmpty()) << name.toStdString();
        QSet<QString> types;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray& l = lines[i];
            // Splitting on '\n' leaves the CR of each CR LF on the line, hence width + 1.
            EXPECT_EQ(l.size(), file.width + 1)
                << name.toStdString() << " line " << i + 1 << ": " << l.constData();
            EXPECT_TRUE(l.endsWith('\r')) << name.toStdString() << " line " << i + 1;
            // For AOC, with width 83, this reads columns 77 to 82; "000001" converts to 1 for the
            // first line.
            EXPECT_EQ(l.mid(file.width - 6, 6).toInt(), i + 1)
                << name.toStdString() << " line " << i + 1;
            types << QString::fromLatin1(l.left(2));
            if (file.code == QByteArray("AOC") && l.startsWith("11")) {
                EXPECT_TRUE(digitsOnly(l.mid(33, 3))) << "alteration number: " << l.constData();
                EXPECT_TRUE(digitsOnly(l.mid(36, 2))) << "alteration type: " << l.constData();
            }
            if (file.code == QByteArray("AOC") && (l.startsWith("90") || l.startsWith("91"))) {
                EXPECT_TRUE(digitsOnly(l.mid(2, 6))) << "decree: " << l.constData();
            }
        }
        // Set equality fails on a missing type and also on any type the file should not contain.
        EXPECT_EQ(types, file.types) << name.toStdString();
    }

    auto log = [&](const char* name) {
        return f.inst.readOutput(QStringLiteral("log_erro_") + QLatin1String(name) +
                                 QStringLiteral(".dat"));
    };
    const QByteArray aoc = log("BC_AOCMMAA");
    // The ")" ties the match to the end of a "Campo:...)" entry, so a longer field name that only
    // starts with NLAN does not match.
    EXPECT_TRUE(aoc.contains("Campo:NLAN)")) << aoc.constData();
    EXPECT_TRUE(aoc.contains("Campo:FONGRUPO)")) << aoc.constData();
    // COB and ANL only need some logged problem; their contents are not checked.
    EXPECT_FALSE(log("BC_COBMMAA").isEmpty());
    EXPECT_FALSE(log("BC_ANLMMAA").isEmpty());
}

}  // namespace
