/*
 * Tests the delivery manifest that a run leaves in its output folder. The manifest records the
 * period, the entity, the start and end times, the groups that ran, and each file written with its
 * size and SHA-256. The fixture seeds two entities and an installation. Each test runs the
 * generators through RunFixture, then reads the manifest back with DeliveryManifest::load. A run
 * that completes marks the manifest complete. A run that fails leaves it in progress with no files
 * listed. The last test round-trips serialize and parse and expects parse to refuse damaged bytes.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "app/EntityList.h"
#include "app/Generators.h"
#include "run/DeliveryManifest.h"
#include "run/ManifestUnreadable.h"
#include "run/OutputFolderLock.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"
#include "support/WriteFault.h"

namespace {

class DeliveryManifestTest : public testing::Test {
protected:
    void SetUp() override {
        f.addEntity(1, QStringLiteral("PREFEITURA MUNICIPAL"), 1, 1);
        f.addEntity(2, QStringLiteral("CÂMARA MUNICIPAL"), 2, 7);
        f.seedInstallation();
    }
    // Loads the manifest from the output folder. If there is none, it records a failure and
    // returns a default manifest, so the calling test can go on and report its other checks.
    DeliveryManifest manifest() {
        const std::optional<DeliveryManifest> m = DeliveryManifest::load(f.inst.outputFolder());
        EXPECT_TRUE(m.has_value()) << "no manifest in the output folder";
        return m.value_or(DeliveryManifest());
    }
    RunFixture f;
};

TEST_F(DeliveryManifestTest, ACompletedRunRecordsItsPeriodEntityTimesAndEveryFileItWrote) {
    f.run(QStringLiteral("1"), 3, true, true);

    const DeliveryManifest m = manifest();
    EXPECT_TRUE(m.complete());
    EXPECT_EQ(m.exercicio, QStringLiteral("2009"));
    EXPECT_EQ(m.mes, QStringLiteral("03"));
    EXPECT_EQ(m.months, QStringList({"03"}));
    EXPECT_EQ(m.empresa, QStringLiteral("1"));
    EXPECT_EQ(m.codaudesp, QStringLiteral("1"));
    EXPECT_EQ(m.nome, QStringLiteral("PREFEITURA MUNICIPAL"));
    // The fixture clock does not move during a run, so the start and end times both equal its
    // current time.
    EXPECT_EQ(m.started, f.clock.now());
    EXPECT_EQ(m.ended, f.clock.now());
    EXPECT_TRUE(m.ppa);
    EXPECT_TRUE(m.balancete);

    // Every file the run wrote, in its order, as it is on disk; nothing else.
    ASSERT_EQ(m.files.size(), f.observer.lines.size());
    // With both groups chosen for code 1 and month 3, the run writes 19 files.
    ASSERT_EQ(m.files.size(), 19u);
    for (size_t i = 0; i < m.files.size(); ++i) {
        const DeliveryManifest::File& listed = m.files[i];
        EXPECT_EQ(listed.name, f.observer.lines[i].name);
        // Size and hash are compared against the bytes read from disk now, so a file changed after
        // it was listed would fail here.
        const QByteArray bytes = f.inst.readOutput(listed.name);
        EXPECT_EQ(listed.size, bytes.size()) << listed.name.toStdString();
        EXPECT_EQ(listed.sha256,
                  QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
            << listed.name.toStdString();
    }
    // The manifest is no court file, and the lock is gone with the run.
    EXPECT_FALSE(DeliveryManifest::kFileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive));
    EXPECT_FALSE(f.inst.outputExists(OutputFolderLock::kFileName));
}

// For code 1 the period is the chosen month alone. For code 7 it is the block of four months that
// holds the chosen month: month 6 gives 05 to 08 and month 9 gives 09 to 12. A PPA-only run has no
// month, so mes and months are empty, one file is listed, and that file is PPALOA2009.txt.
// Otherwise IDE.TXT comes first.
TEST_F(DeliveryManifestTest, ThePeriodIsTheMonthOrTheFourMonthsOfTheEntityAndTheGroupsThatRan) {
    const struct {
        const char* code;
        int month;
        bool ppa, balancete;
        const char* mes;
        QStringList months;
        size_t files;
    } cases[] = {
        {"1", 12, false, true, "12", {"12"}, 18},
        {"7", 6, false, true, "06", {"05", "06", "07", "08"}, 18},
        {"7", 9, true, true, "09", {"09", "10", "11", "12"}, 19},
        {"1", 3, true, false, "", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.month));
        // Resets the observer so each case's file lines are its own.
        f.observer = RecordingObserver();
        f.run(QString::fromLatin1(c.code), c.month, c.ppa, c.balancete);
        const DeliveryManifest m = manifest();
        EXPECT_TRUE(m.complete());
        EXPECT_EQ(m.codaudesp, QString::fromLatin1(c.code));
        EXPECT_EQ(m.mes, QString::fromLatin1(c.mes));
        EXPECT_EQ(m.months, c.months);
        EXPECT_EQ(m.ppa, c.ppa);
        EXPECT_EQ(m.balancete, c.balancete);
        EXPECT_EQ(m.files.size(), c.files);
        EXPECT_EQ(m.files.front().name,
                  c.ppa ? QStringLiteral("PPALOA2009.txt") : QStringLiteral("IDE.TXT"));
    }
}

// A run that fails part-way leaves the manifest in progress, listing nothing: the earlier
// delivery it replaced is no longer one, and the files it left are none.
TEST_F(DeliveryManifestTest, ARunThatFailsPartWayLeavesTheManifestInProgress) {
    f.run(QStringLiteral("1"), 3, true, true);
    // A first complete run makes sure the failing run below replaces an existing complete
    // manifest.
    ASSERT_TRUE(manifest().complete());
    f.observer = RecordingObserver();
    try {
        // The fault exists only inside this block, so the later manifest load is not affected by
        // it.
        WriteFault fault(QStringLiteral("EMP0309.TXT"), 0);
        f.run(QStringLiteral("1"), 3, false, true);
        FAIL() << "the run completed";
    } catch (const RunFailed& e) {
        EXPECT_EQ(e.failure().fileName, QStringLiteral("EMP0309.TXT"));
    }
    const DeliveryManifest m = manifest();
    EXPECT_FALSE(m.complete());
    EXPECT_TRUE(m.files.empty());
    EXPECT_EQ(m.mes, QStringLiteral("03"));
    // An invalid end time marks a run that never finished.
    EXPECT_FALSE(m.ended.isValid());
    EXPECT_FALSE(f.inst.outputExists(OutputFolderLock::kFileName));
}

TEST_F(DeliveryManifestTest, AManifestReadsBackAsWrittenAndABrokenOneIsRefused) {
    DeliveryManifest m;
    m.state = DeliveryManifest::State::Complete;
    m.exercicio = QStringLiteral("2009");
    m.mes = QStringLiteral("06");
    m.months = QStringList({"05", "06", "07", "08"});
    m.empresa = QStringLiteral("2");
    m.codaudesp = QStringLiteral("7");
    // Quotes, an ampersand and angle brackets in the name check that serialize escapes them and
    // parse restores them.
    m.nome = QStringLiteral("CÂMARA \"MUNICIPAL\" & <CIA>");
    m.started = QDateTime(QDate(2009, 7, 1), QTime(8, 15, 30));
    m.ended = QDateTime(QDate(2009, 7, 1), QTime(8, 16, 2));
    m.balancete = true;
    m.files.push_back({QStringLiteral("IDE.TXT"), 212, QByteArray(64, 'a')});
    m.files.push_back({QStringLiteral("ORGAO.TXT"), 0, QByteArray(64, '0')});
    const DeliveryManifest back = DeliveryManifest::parse(m.serialize());
    EXPECT_EQ(back.state, m.state);
    EXPECT_EQ(back.months, m.months);
    EXPECT_EQ(back.nome, m.nome);
    EXPECT_EQ(back.started, m.started);
    EXPECT_EQ(back.ended, m.ended);
    // ppa is never set, so it must read back as its default, false.
    EXPECT_EQ(back.ppa, false);
    EXPECT_EQ(back.files, m.files);

    const QByteArray good = m.serialize();
    const struct {
        const char* name;
        QByteArray bytes;
    } broken[] = {
        {"cut short", good.left(good.size() / 2)},
        {"another root", QByteArray(good).replace("entrega-tcmgo", "outra-coisa")},
        {"unknown state", QByteArray(good).replace("\"completa\"", "\"quase\"")},
        {"a checksum that is none", QByteArray(good).replace(QByteArray(64, 'a'), "abc")},
        {"a name with a folder", QByteArray(good).replace("\"IDE.TXT\"", "\"../IDE.TXT\"")},
        {"no start", QByteArray(good).replace("inicio=", "comeco=")},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        EXPECT_THROW(DeliveryManifest::parse(b.bytes), ManifestUnreadable);
    }
}

}  // namespace
