/*
 * Tests DeliveryCheck::check against a demo export that the command line writes once for the whole
 * suite, in two folders that differ only in the decimal separator in force during the run. Each
 * test copies the dot-separator export into its own temporary folder, with or without the run's
 * manifest, and edits the text files line by line through lines() and write(). It then runs the
 * check and picks out findings by rule name with ofRule() and onlyRule(). demo_ is the only state
 * shared across tests: SetUpTestSuite creates it and TearDownTestSuite deletes it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <memory>

#include "app/DeliveryCheck.h"
#include "cli/CommandLine.h"
#include "output/EnvironmentError.h"
#include "output/NumberFormat.h"
#include "run/DeliveryManifest.h"
#include "schema/DemoInstallation.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

// The demo's export of the prefecture for March, both groups, written once for every test here.
class DeliveryCheckTest : public ::testing::Test {
protected:
    // Builds the demo installation, then runs the export into both folders with organ 2 and month
    // 3. A failed ASSERT here returns only from this function, so a broken demo shows up as
    // failures in every test rather than as a crash.
    static void SetUpTestSuite() {
        // Held on the heap so it outlives the individual tests; TearDownTestSuite deletes it, and
        // with it the whole folder tree.
        demo_ = new QTemporaryDir;
        ASSERT_TRUE(demo_->isValid());
        DemoInstallation::Options options;
        options.folder = demo_->path();
        const DemoInstallation::Paths paths = DemoInstallation::build(options);
        // One export under each decimal separator of the regional settings.
        for (const QString& folder : {exportFolder(), commaExportFolder()}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // NumberFormat's separator is global, so it is set to match the folder before each
            // run; the comma folder is the one exported under ','.
            if (folder == commaExportFolder())
                NumberFormat::setDecimalSeparator(u',');
            else
                NumberFormat::setDecimalSeparator(u'.');
            QString out, err;
            QTextStream o(&out), e(&err);
            // The settings file comes from the demo build. A non-zero status fails setup, and the
            // captured error text is printed with it.
            const int status = CommandLine::run({"--orgao", "2", "--mes", "3", "--saida", folder},
                                                paths.settingsFile, o, e);
            // Reset before the ASSERT that follows, because a failing ASSERT returns at once and
            // would otherwise leave the separator changed for later runs and tests.
            NumberFormat::resetDecimalSeparator();
            ASSERT_EQ(status, 0) << err.toStdString();
        }
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    // The trailing slash lets callers append a file name directly, as copy() and the tests do.
    static QString exportFolder() { return demo_->path() + QStringLiteral("/saida/"); }
    static QString commaExportFolder() { return demo_->path() + QStringLiteral("/virgula/"); }

    // A copy of the export to break. Without its manifest unless asked: the files are then
    // checked as a folder put together by hand, so a broken record is only its own finding.
    enum class Record { Without, With };
    // Copies into dir_, which belongs to the fixture instance, so every test starts from its own
    // folder. Only the dot-separator export is copied.
    QString copy(Record record = Record::Without) {
        const QString to = dir_.path() + u'/';
        for (const QString& name : QDir(exportFolder()).entryList(QDir::Files)) {
            // Skipping the manifest makes the check treat the folder as put together by hand, as
            // the class comment above describes.
            if (record == Record::Without && name == DeliveryManifest::kFileName)
                continue;
            EXPECT_TRUE(QFile::copy(exportFolder() + name, to + name));
        }
        return to;
    }
    // Splits on '\n' alone, so each line keeps its '\r'. The empty element after the final newline
    // is dropped so that write() does not add a blank line.
    static QList<QByteArray> lines(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> out = f.readAll().split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // Truncates and appends '\n' to each line. Lines from lines() still end in '\r', so the CR LF
    // endings come back unchanged.
    static void write(const QString& path, const QList<QByteArray>& lines) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray& l : lines)
            f.write(l + '\n');
    }
    // Index of the first line of the record type.
    static int firstOf(const QList<QByteArray>& lines, const char* type) {
        // Returns -1 when no line starts with the type; callers ASSERT that the index is
        // non-negative before using it.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(type))
                return i;
        return -1;
    }
    // Keeps the findings in report order, which the tests rely on when they read index 0 or 1.
    static std::vector<Finding> ofRule(const DeliveryCheck::Report& r, const char* rule) {
        std::vector<Finding> out;
        for (const Finding& f : r.findings)
            if (f.rule == QLatin1String(rule))
                out.push_back(f);
        return out;
    }
    // Looks only at blocking findings, so warnings of other rules pass. It also passes when
    // nothing blocks, so callers check ofRule counts as well.
    static void onlyRule(const DeliveryCheck::Report& r, const char* rule) {
        for (const Finding& f : r.findings) {
            if (f.blocking()) {
                EXPECT_EQ(f.rule, QLatin1String(rule))
                    << f.file.toStdString() << " " << f.line << " " << f.message.toStdString();
            }
        }
    }

    // Static and defined below the first test that calls it; it is run once per export folder.
    static void expectNoFinding(const QString& folder);

    QTemporaryDir dir_;
    static QTemporaryDir* demo_;
};

// Null until SetUpTestSuite runs, and reset to null after deletion.
QTemporaryDir* DeliveryCheckTest::demo_ = nullptr;

// The layout tables proven against the generators: every record of every file of the demo export
// is of its type, length and kinds, and the files agree with one another.
TEST_F(DeliveryCheckTest, TheDemoExportHasNoFinding) {
    // Both exports must be clean, which shows the check reads amounts written under either decimal
    // separator.
    for (const QString& folder : {exportFolder(), commaExportFolder()})
        expectNoFinding(folder);
}

void DeliveryCheckTest::expectNoFinding(const QString& folder) {
    // Tags every failure below with the folder, so the two exports can be told apart in the
    // output.
    SCOPED_TRACE(folder.toStdString());
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    // An exact list in the check's order. The manifest is not among the files.
    EXPECT_EQ(r.files, QStringList({"PPALOA2009.txt", "IDE.TXT", "ORGAO.TXT", "REC0309.txt",
                                    "ARC0309.TXT", "DSP0309.TXT", "AOC0309.TXT", "COB0309.TXT",
                                    "EMP0309.TXT", "ANL0309.TXT", "CTB0309.TXT", "NTF0309.TXT",
                                    "CON0309.TXT", "EXT0309.TXT", "LQD0309.TXT", "ALQ0309.TXT",
                                    "OPS0309.TXT", "AOP0309.TXT", "RSP0309.TXT"}));
    // Not even a warning: the demo's people and companies carry CPFs and CNPJs of right check
    // digits, and its data problems of this month are ones the error logs report.
    for (const Finding& f : r.findings)
        ADD_FAILURE() << f.rule.toStdString() << " " << f.file.toStdString() << " " << f.line << " "
                      << f.field.toStdString() << ": " << f.message.toStdString();
    // The cross-file rules had something to compare: commitments charged to works.
    EXPECT_GE(firstOf(lines(folder + QStringLiteral("EMP0309.TXT")), "12"), 0);
}

TEST_F(DeliveryCheckTest, AMissingFileOfTheDeliveryBlocks) {
    // Copied without the manifest, so the deleted files are reported as missing files rather than
    // as a changed delivery.
    const QString folder = copy();
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("NTF0309.TXT")));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("IDE.TXT")));
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    // The report lists IDE.TXT before NTF0309.TXT even though NTF was removed first: findings
    // follow the check's file order.
    onlyRule(r, DeliveryCheck::kMissingFile);
    const std::vector<Finding> missing = ofRule(r, DeliveryCheck::kMissingFile);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].file, QStringLiteral("IDE.TXT"));
    EXPECT_EQ(missing[1].file, QStringLiteral("NTF0309.TXT"));
}

TEST_F(DeliveryCheckTest, AWorkOfTheCommitmentsMissingFromCobBlocks) {
    const QString folder = copy();
    const QList<QByteArray> emp = lines(folder + QStringLiteral("EMP0309.TXT"));
    const int work = firstOf(emp, "12");
    ASSERT_GE(work, 0);
    // Offset 33, length 8: columns 34 to 41 of the EMP record.
    const QByteArray code = emp[work].mid(33, 8);  // number and year of the work
    // COB without that work: its other records renumbered, the trailer recounted.
    QList<QByteArray> cob;
    for (const QByteArray& l : lines(folder + QStringLiteral("COB0309.TXT")))
        if (!l.startsWith("99") && l.mid(6, 8) != code)
            cob << l;
    for (int i = 0; i < cob.size(); ++i)
        cob[i].replace(114, 6, QByteArray::number(i + 1).rightJustified(6, '0'));
    // Trailer: "99", 112 spaces and the count plus one, 120 characters in all, followed by '\r' as
    // lines() keeps it. With 40 kept records the trailer reads "000041".
    cob << "99" + QByteArray(112, ' ') + QByteArray::number(cob.size() + 1).rightJustified(6, '0') +
               '\r';

    write(folder + QStringLiteral("COB0309.TXT"), cob);
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    onlyRule(r, DeliveryCheck::kWorkNotInCob);
    const std::vector<Finding> found = ofRule(r, DeliveryCheck::kWorkNotInCob);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].file, QStringLiteral("EMP0309.TXT"));
    // Findings count lines from 1, so index work is line work + 1.
    EXPECT_EQ(found[0].line, work + 1);
    EXPECT_EQ(found[0].field, QStringLiteral("CODOBRA"));
    EXPECT_TRUE(found[0].record.startsWith(QStringLiteral("12")));
}

TEST_F(DeliveryCheckTest, AnotherOrganCodeInOneFileBlocks) {
    const QString folder = copy();
    QList<QByteArray> ctb = lines(folder + QStringLiteral("CTB0309.TXT"));
    // "10" as the record type followed by organ "02"; offset 2 is the organ code in columns 3 and
    // 4.
    ASSERT_TRUE(ctb[0].startsWith("1002"));
    ctb[0].replace(2, 2, "07");
    write(folder + QStringLiteral("CTB0309.TXT"), ctb);
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    onlyRule(r, DeliveryCheck::kEntityOrgan);
    const std::vector<Finding> found = ofRule(r, DeliveryCheck::kEntityOrgan);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, QStringLiteral("CTB0309.TXT"));
    EXPECT_EQ(found[0].line, 1);
    EXPECT_EQ(found[0].field, QStringLiteral("CODORGAO"));
    // The message names ORGAO.TXT as the file the code was compared against.
    EXPECT_TRUE(found[0].message.contains(QStringLiteral("ORGAO.TXT")));
}

TEST_F(DeliveryCheckTest, OrgansAndUnitsMissingFromThePlanningFileBlock) {
    const QString folder = copy();
    QList<QByteArray> dsp = lines(folder + QStringLiteral("DSP0309.TXT"));
    ASSERT_GE(dsp.size(), 3);
    // Offsets 6 and 8 are columns 7–8 and 9–10 of the DSP record.
    dsp[0].replace(6, 2, "09");  // an organ the planning file does not have
    dsp[1].replace(8, 2, "77");  // a unit its organ does not have there
    write(folder + QStringLiteral("DSP0309.TXT"), dsp);
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    // Every blocking finding must come from one of the two planning rules; the counts and lines
    // are checked below.
    for (const Finding& f : r.findings) {
        if (f.blocking()) {
            EXPECT_TRUE(f.rule == QLatin1String(DeliveryCheck::kOrganNotPlanned) ||
                        f.rule == QLatin1String(DeliveryCheck::kUnitNotPlanned))
                << f.rule.toStdString();
        }
    }
    const std::vector<Finding> organ = ofRule(r, DeliveryCheck::kOrganNotPlanned);
    const std::vector<Finding> unit = ofRule(r, DeliveryCheck::kUnitNotPlanned);
    ASSERT_EQ(organ.size(), 1u);
    EXPECT_EQ(organ[0].line, 1);
    EXPECT_EQ(organ[0].field, QStringLiteral("CODORGAO"));
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].line, 2);
    EXPECT_EQ(unit[0].field, QStringLiteral("CODUNIDADE"));

    // Without the planning file there is nothing to hold them against.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("PPALOA2009.txt")));
    EXPECT_EQ(DeliveryCheck::check(folder).blocking(), 0);
}

// The fiscal year comes from IDE.TXT: a commitment dated in another year is a warning only.
TEST_F(DeliveryCheckTest, ACommitmentOfAnotherYearIsAWarning) {
    const QString folder = copy();
    QList<QByteArray> emp = lines(folder + QStringLiteral("EMP0309.TXT"));
    const int commitment = firstOf(emp, "10");
    ASSERT_GE(commitment, 0);
    // Offset 39 is column 40, where the four-digit year at the end of DTEMPENHO begins.
    emp[commitment].replace(39, 4, "2008");  // the year of DTEMPENHO, columns 36–43
    write(folder + QStringLiteral("EMP0309.TXT"), emp);
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    EXPECT_EQ(r.blocking(), 0);
    // The rule comes from LayoutCheck, which shows layout rules show up in the delivery's report.
    const std::vector<Finding> found = ofRule(r, LayoutCheck::kOutsideYear);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].blocking());
    EXPECT_EQ(found[0].line, commitment + 1);
    EXPECT_EQ(found[0].field, QStringLiteral("DTEMPENHO"));
    // The message names 2009, the fiscal year taken from IDE.TXT.
    EXPECT_TRUE(found[0].message.contains(QStringLiteral("2009")))
        << found[0].message.toStdString();
}

TEST_F(DeliveryCheckTest, TheReportNamesRuleFileLineAndFieldAndShowsTheRecord) {
    const QString folder = copy();
    QList<QByteArray> rec = lines(folder + QStringLiteral("REC0309.txt"));
    // Offset 112 is column 113, the first column of VLPREVISTO. A letter there breaks the field's
    // kind and gives one blocking finding.
    rec[1].replace(112, 1, "X");
    write(folder + QStringLiteral("REC0309.txt"), rec);
    const DeliveryCheck::Report r = DeliveryCheck::check(folder);
    ASSERT_EQ(r.blocking(), 1);
    const QString text = r.text();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "BLOQUEANTE [tipo-do-campo] REC0309.txt linha 2 campo VLPREVISTO: colunas 113 a 125")))
        << text.toStdString();
    // The record is shown indented four spaces between bars, without its trailing '\r', which
    // chopped(1) removes.
    EXPECT_TRUE(text.contains(QStringLiteral("    |") + QString::fromLatin1(rec[1].chopped(1)) +
                              QStringLiteral("|\n")));
    // The summary line ends the text; the warning count is taken from the report itself.
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("19 arquivo(s), 1 bloqueante(s), %1 aviso(s).\n").arg(r.warnings())));
    // REC0309.txt is asked for as REC0309.TXT and still matches, so forFile ignores the case of
    // the name.
    ASSERT_EQ(r.forFile(QStringLiteral("REC0309.TXT")).size(), 1u);

    // A finding of the delivery as a whole names no file, line or field.
    DeliveryCheck::Report whole = r;
    whole.findings.push_back({Finding::Severity::Warning, "continuidade", QString(), 0, QString(),
                              QStringLiteral("continuidade não verificada: sem entrega"),
                              QString()});
    // A whole-delivery finding prints severity, rule and message with no file, line or column
    // text.
    EXPECT_TRUE(whole.text().contains(
        QStringLiteral("\nAVISO [continuidade] continuidade não verificada: sem entrega\n")))
        << whole.text().toStdString();
}

// The manifest of the run tells the delivery from whatever else the folder holds.
TEST_F(DeliveryCheckTest, TheManifestTellsAChangedOrUnfinishedDeliveryAndFilesNotOfIt) {
    using Change = std::function<void(const QString& folder)>;
    struct Expected {
        const char* rule;
        const char* file;
        bool blocking;
    };
    // Changes one byte to a different value ('1' becomes '2', anything else becomes '1'). The file
    // keeps its length, so only its contents tell the change.
    const auto spoilByte = [](const QString& path, int at) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), at);
        bytes[at] = bytes[at] == '1' ? '2' : '1';
        f.seek(0);
        f.write(bytes);
    };
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Dereferences the loaded manifest, so it must exist; only the state is changed before saving
    // it back.
    const auto restate = [](const QString& folder, DeliveryManifest::State state) {
        DeliveryManifest m = *DeliveryManifest::load(folder);
        m.state = state;
        m.save(folder);
    };
    const struct {
        const char* name;
        Change change;
        std::vector<Expected> expected;  // every finding of the manifest's rules
    } cases[] = {
        {"a file changed in place, same size",
         [&](const QString& folder) { spoilByte(folder + QStringLiteral("EMP0309.TXT"), 12); },
         {{DeliveryCheck::kDeliveryChanged, "EMP0309.TXT", true}}},
        {"a file of the delivery missing",
         [](const QString& folder) { QFile::remove(folder + QStringLiteral("NTF0309.TXT")); },
         {{DeliveryCheck::kDeliveryChanged, "NTF0309.TXT", true}}},
        {"an earlier month's file and an operator's own",
         [&](const QString& folder) {
             writeFile(folder + QStringLiteral("REC0209.TXT"), "not a record\r\n");
             writeFile(folder + QStringLiteral("senhas.txt"), "segredo\r\n");
         },
         {{DeliveryCheck::kNotInDelivery, "REC0209.TXT", false},
          {DeliveryCheck::kNotInDelivery, "senhas.txt", false}}},
        {"no manifest",
         [](const QString& folder) { QFile::remove(folder + DeliveryManifest::kFileName); },
         {{DeliveryCheck::kNoRecord, "ENTREGA_TCMGO.XML", false}}},
        {"a run that did not complete",
         [&](const QString& folder) { restate(folder, DeliveryManifest::State::InProgress); },
         {{DeliveryCheck::kUnfinished, "ENTREGA_TCMGO.XML", true}}},
        {"a manifest cut short",
         [&](const QString& folder) {
             // Replaces the manifest with the bytes of IDE.TXT, which the check reports as a
             // changed delivery rather than as a missing record.
             writeFile(folder + DeliveryManifest::kFileName, readBytes(folder + "IDE.TXT"));
         },
         {{DeliveryCheck::kDeliveryChanged, "ENTREGA_TCMGO.XML", true}}},
    };
    // Only findings of these rules are compared, because other rules, such as missing files or
    // layout rules, may also fire for a case.
    const QStringList manifestRules = {DeliveryCheck::kDeliveryChanged, DeliveryCheck::kUnfinished,
                                       DeliveryCheck::kNoRecord, DeliveryCheck::kNotInDelivery};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Swapping in a new QTemporaryDir gives each case an empty folder; the previous one moves
        // into fresh and is removed at the end of the iteration.
        QTemporaryDir fresh;
        dir_.swap(fresh);
        const QString folder = copy(Record::With);
        c.change(folder);

        const DeliveryCheck::Report r = DeliveryCheck::check(folder);

        std::vector<Finding> found;
        for (const Finding& f : r.findings)
            if (manifestRules.contains(f.rule))
                found.push_back(f);
        // Found and expected findings must have the same count and the same order.
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].rule, QLatin1String(c.expected[i].rule));
            EXPECT_EQ(found[i].file, QLatin1String(c.expected[i].file));
            EXPECT_EQ(found[i].blocking(), c.expected[i].blocking);
            // Every manifest finding names its file in the message, except the unfinished-run
            // finding.
            EXPECT_TRUE(found[i].message.contains(QLatin1String(c.expected[i].file)) ||
                        found[i].rule == QLatin1String(DeliveryCheck::kUnfinished))
                << found[i].message.toStdString();
        }
        // A case should block if any of its expected findings blocks.
        const bool blocking = std::any_of(c.expected.begin(), c.expected.end(),
                                          [](const Expected& e) { return e.blocking; });
        if (blocking) {
            EXPECT_GT(r.blocking(), 0);
        } else {
            // Warnings only: files that are not the delivery's are not checked as part of it.
            EXPECT_EQ(r.blocking(), 0);
            // Only the warnings-only case with extra files adds REC0209.TXT, and it must stay out
            // of the checked list.
            EXPECT_FALSE(r.files.contains(QStringLiteral("REC0209.TXT")));
        }
    }
}

// A plain test without the fixture: no export is needed to reach the missing folder.
TEST(DeliveryCheck, AFolderThatDoesNotExistIsAnEnvironmentError) {
    EXPECT_THROW(DeliveryCheck::check(QStringLiteral("/nonexistent/folder")), EnvironmentError);
}

}  // namespace
