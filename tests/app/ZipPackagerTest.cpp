/*
 * Tests ZipPackager. It names the archive after the month and the two-digit year, gives a path the
 * zip extension when it has none, and through Compacta packs exactly the files that a completed
 * DeliveryManifest in the folder lists. Each test writes files into a temporary folder and records
 * a manifest with record(). It then calls Compacta and checks the PackResult, the questions and
 * messages the RecordingObserver collected, and the archive read back with readZip or as raw
 * bytes. When an archive already exists, the observer is told beforehand, with expectQuestion, how
 * to answer the question about replacing it.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/ZipPackager.h"
#include "run/DeliveryManifest.h"
#include "support/QtPrinters.h"
#include "support/RecordingObserver.h"
#include "support/TestInstallation.h"
#include "support/ZipReader.h"

namespace {

// Gives an empty array when the file cannot be opened, so a removed archive never compares equal
// to the non-empty old bytes the tests keep.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// observer is declared before packer, so it is already built when packer is constructed from it.
// Tests reset it by assignment, which keeps the same object rather than making a new one.
class ZipPackagerTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    // Ends with a slash because every file, manifest and archive path is built by plain
    // concatenation onto it.
    QString folder() const { return dir.path() + u'/'; }
    // The archive for month "12" of 2009: "/" + "PREST" + "12" + "09" + ".ZIP", as the naming test
    // shows.
    QString archive() const { return folder() + QStringLiteral("PREST1209.ZIP"); }
    RecordingObserver observer;
    ZipPackager packer{observer};

    // Records the named files of the folder as a delivery, as a completed run does.
    void record(const QStringList& names,
                DeliveryManifest::State state = DeliveryManifest::State::Complete) {
        DeliveryManifest m;
        m.state = state;
        m.exercicio = QStringLiteral("2009");
        m.mes = QStringLiteral("12");
        m.months = QStringList{m.mes};
        m.started = QDateTime(QDate(2010, 1, 5), QTime(9, 0));
        // Only a completed run gets an end time; an in-progress manifest is saved without one.
        if (state == DeliveryManifest::State::Complete)
            m.ended = m.started.addSecs(60);
        // Each file is described as it stands at this moment, so a later change or removal makes
        // the delivery stale, as the changed-or-gone test shows.
        for (const QString& name : names)
            m.files.push_back(DeliveryManifest::describe(folder() + name));
        // The manifest is saved into the same folder Compacta is later given; the no-delivery test
        // writes DeliveryManifest::kFileName there directly.
        m.save(folder());
    }
};

TEST_F(ZipPackagerTest, ArchiveIsNamedAfterMonthAndTwoDigitYear) {
    EXPECT_EQ(ZipPackager::archiveName(QStringLiteral("/s/"), QStringLiteral("12"),
                                       QStringLiteral("2009")),
              QStringLiteral("/s/PREST1209.ZIP"));
    // An empty month leaves only the two digits of the year: "2010" gives PREST10.ZIP.
    EXPECT_EQ(ZipPackager::archiveName(QStringLiteral("/s/"), QString(), QStringLiteral("2010")),
              QStringLiteral("/s/PREST10.ZIP"));
}

TEST_F(ZipPackagerTest, ZipExtensionIsKeptInAnyCaseAndAppendedOtherwise) {
    // A ".zip" ending is kept in any letter case, and anything else gets a lowercase ".zip"
    // appended, even after another extension. A dot in a folder name ("a.b/") is not taken as an
    // extension.
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {{"a/PREST1209.ZIP", "a/PREST1209.ZIP"}, {"a/prest.zip", "a/prest.zip"},
                 {"a/prest.Zip", "a/prest.Zip"},         {"a/prest", "a/prest.zip"},
                 {"a/prest.txt", "a/prest.txt.zip"},     {"a.b/prest", "a.b/prest.zip"}};
    for (const auto& c : cases) {
        EXPECT_EQ(packer.DefineArquivoZip(QString::fromUtf8(c.given), false),
                  QString::fromUtf8(c.expected))
            << c.given;
    }
    // No case asks the observer anything.
    EXPECT_TRUE(observer.questions.empty());
}

TEST_F(ZipPackagerTest, PacksTheRecordedDeliveryFlatAtMaximumDeflateAndNothingElse) {
    // A 210-byte line: "10", 200 'x', "000001" and CRLF, checked back byte for byte after
    // deflating.
    const QByteArray ide = QByteArray("10") + QByteArray(200, 'x') + "000001\r\n";
    writeBytes(folder() + QStringLiteral("PPALOA2009.txt"), "00PPA\r\n");
    writeBytes(folder() + QStringLiteral("IDE.TXT"), ide);
    // Only these two names go into the manifest; the files written next lie beside the delivery
    // and must stay out of the archive.
    record({QStringLiteral("PPALOA2009.txt"), QStringLiteral("IDE.TXT")});
    // Beside the delivery: another month's file, an operator's own, a subfolder's, an error log.
    writeBytes(folder() + QStringLiteral("ARC1109.TXT"), "99 arc\r\n");
    writeBytes(folder() + QStringLiteral("senhas.txt"), "segredo\r\n");
    writeBytes(folder() + QStringLiteral("sub/ARC1209.TXT"), "99 arc\r\n");
    writeBytes(folder() + QStringLiteral("log_erro_IDE.dat"), "log\r\n");

    const PackResult r = packer.Compacta(folder(), QStringLiteral("12"), QStringLiteral("2009"));

    ASSERT_EQ(r.status, PackResult::Status::Packed) << r.error.toStdString();
    EXPECT_EQ(r.archivePath, archive());
    // The caption is the folder in native separators and without the trailing slash that folder()
    // adds.
    EXPECT_EQ(r.caption, QDir::toNativeSeparators(dir.path()));
    EXPECT_TRUE(observer.questions.empty());  // no archive to replace
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("Arquivo Zip Gerado com Sucesso!"));
    EXPECT_EQ(observer.messages[0].icon, MessageIcon::Warning);

    const std::vector<ZipEntry> entries = readZip(archive());
    // The entries come in manifest order and carry bare names, with no folder part.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, QStringLiteral("PPALOA2009.txt"));
    EXPECT_EQ(entries[0].content, QByteArray("00PPA\r\n"));
    EXPECT_EQ(entries[1].name, QStringLiteral("IDE.TXT"));
    EXPECT_EQ(entries[1].content, ide);
    for (const ZipEntry& e : entries)
        EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name.toStdString();
    // Bits 1 and 2 of the first local header's flags: 01 is deflate at maximum compression.
    const QByteArray bytes = read(archive());
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // The general-purpose flag bits of a ZIP local file header sit little-endian at byte offsets 6
    // and 7.
    const int flags = quint8(bytes[6]) | quint8(bytes[7]) << 8;
    EXPECT_EQ((flags >> 1) & 3, 1);
    // Nothing but the archive was added to the folder.
    EXPECT_FALSE(QFile::exists(archive() + QStringLiteral(".tmp")));
}

// A delivery whose file changed or went since its run is no delivery to hand over: nothing is
// packed, the message names the file, and an archive already there stays as it was.
TEST_F(ZipPackagerTest, AFileOfTheDeliveryChangedOrGoneSinceTheRunPacksNothing) {
    // "changed" rewrites IDE.TXT to a different length. "same size" writes 12 bytes where the
    // recorded text was also 12 bytes, so only a content check can tell. "gone" deletes the file.
    const struct {
        const char* name;
        std::function<void(const QString&)> spoil;
    } cases[] = {
        {"changed", [](const QString& path) { writeBytes(path, "10 another\r\n"); }},
        {"same size", [](const QString& path) { writeBytes(path, "10 nem IDE\r\n"); }},
        {"gone", [](const QString& path) { QFile::remove(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh observer for each case, so the single-message check below counts this case only.
        observer = RecordingObserver();
        // Both files and the manifest are written again in every case, because the previous case
        // spoiled or deleted IDE.TXT.
        writeBytes(folder() + QStringLiteral("IDE.TXT"), "10 the IDE\r\n");
        writeBytes(folder() + QStringLiteral("ORGAO.TXT"), "10 organ\r\n");
        record({QStringLiteral("IDE.TXT"), QStringLiteral("ORGAO.TXT")});
        const QByteArray old = "PK old archive bytes";
        writeBytes(archive(), old);
        c.spoil(folder() + QStringLiteral("IDE.TXT"));
        // Replacing is agreed to, so the failure comes from the stale file and not from a refusal;
        // even so the old archive must keep its bytes.
        observer.expectQuestion(true);

        const PackResult r =
            packer.Compacta(folder(), QStringLiteral("12"), QStringLiteral("2009"));

        EXPECT_EQ(r.status, PackResult::Status::Failed);
        EXPECT_TRUE(r.added.isEmpty());
        ASSERT_EQ(observer.messages.size(), 1u);
        const QString& text = observer.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Erro ao Adicionar os Arquivos\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("IDE.TXT"))) << text.toStdString();
        EXPECT_EQ(read(archive()), old);
    }
}

TEST_F(ZipPackagerTest, DecliningToReplaceLeavesTheOldArchiveUntouchedAndPacksNothing) {
    writeBytes(folder() + QStringLiteral("IDE.TXT"), "new\r\n");
    record({QStringLiteral("IDE.TXT")});
    const QByteArray old = "PK old archive bytes";
    writeBytes(archive(), old);
    // The operator refuses to replace the existing archive.
    observer.expectQuestion(false);

    const PackResult r = packer.Compacta(folder(), QStringLiteral("12"), QStringLiteral("2009"));

    EXPECT_EQ(r.status, PackResult::Status::Declined);
    // A declined pack leaves the caption empty, unlike a packed one, whose caption is the folder.
    EXPECT_TRUE(r.caption.isEmpty());
    ASSERT_EQ(observer.questions.size(), 1u);
    EXPECT_EQ(observer.questions[0].text,
              QStringLiteral("Substituir Arquivo Existente: ") + archive() + u'?');
    EXPECT_EQ(read(archive()), old);
    EXPECT_TRUE(observer.messages.empty());
    // The file, its manifest and the archive: no temporary left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(ZipPackagerTest, ReplacingWritesTheArchiveAnew) {
    writeBytes(folder() + QStringLiteral("IDE.TXT"), "new\r\n");
    record({QStringLiteral("IDE.TXT")});
    writeBytes(archive(), "PK old archive bytes");
    observer.expectQuestion(true);

    const PackResult r = packer.Compacta(folder(), QStringLiteral("12"), QStringLiteral("2009"));

    ASSERT_EQ(r.status, PackResult::Status::Packed);
    const std::vector<ZipEntry> entries = readZip(archive());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].content, QByteArray("new\r\n"));
    // IDE.TXT, the manifest and the new archive: three files, the same count as before the run.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// Without the record of a completed run there is no telling what the delivery is: packing says
// so, asks nothing and writes no archive, whatever text files the folder holds.
TEST_F(ZipPackagerTest, AFolderWithoutACompletedDeliveryPacksNothingAndSaysSo) {
    // Three ways of having no completed delivery: no manifest at all, one recorded as in progress,
    // and a manifest file cut short so that it cannot be read.
    const struct {
        const char* name;
        std::function<void(ZipPackagerTest&)> manifest;
    } cases[] = {
        {"no manifest", [](ZipPackagerTest&) {}},
        {"run in progress",
         [](ZipPackagerTest& t) {
             t.record({QStringLiteral("IDE.TXT")}, DeliveryManifest::State::InProgress);
         }},
        {"unreadable manifest",
         [](ZipPackagerTest& t) {
             writeBytes(t.folder() + DeliveryManifest::kFileName,
                        "<entrega-tcmgo estado=\"completa\"");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        // Each case swaps in a new temporary directory, so no manifest from an earlier case
        // survives. The previous directory passes to fresh and is removed when fresh goes out of
        // scope at the end of the iteration.
        dir.swap(fresh);
        observer = RecordingObserver();
        writeBytes(folder() + QStringLiteral("IDE.TXT"), "10 the IDE\r\n");
        writeBytes(folder() + QStringLiteral("log_erro_IDE.dat"), "log\r\n");
        c.manifest(*this);

        const PackResult r =
            packer.Compacta(folder(), QStringLiteral("12"), QStringLiteral("2009"));

        EXPECT_EQ(r.status, PackResult::Status::NoDelivery);
        EXPECT_TRUE(observer.questions.empty());
        ASSERT_EQ(observer.messages.size(), 1u);
        // The message is exactly noDeliveryMessage for this folder, and it shows the folder in
        // native separators.
        EXPECT_EQ(observer.messages[0].text, ZipPackager::noDeliveryMessage(folder()));
        EXPECT_TRUE(observer.messages[0].text.contains(QDir::toNativeSeparators(folder())));
        EXPECT_FALSE(QFile::exists(archive()));
    }
}

}  // namespace
