/*
 * Tests the scan that decides which folders under a root are deliveries and checks each of them.
 * Every case builds a temporary tree with put, runs FolderCheck::check on it and compares which
 * folders got a report and whether the result counts as a batch. It also covers a subfolder that
 * cannot be read, reported beside the readable ones, and a root that does not exist, which throws
 * EnvironmentError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/FolderCheck.h"
#include "output/EnvironmentError.h"
#include "support/NoRootOverride.h"
#include "support/QtPrinters.h"

namespace {

// Creates any missing parent folders, then writes the bytes over any earlier file. A failed ASSERT
// returns only from this helper, and the calling test goes on.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Which folders are deliveries: the folder itself when it holds a court file (its subfolders are
// not part of it), else each subfolder that holds one; other files and folders are not checked.
TEST(FolderCheck, FindsTheDeliveriesOfAFolder) {
    // The same content goes into every file of every case, so only the file names and where they
    // stand decide what counts as a delivery.
    const QByteArray trailer = "99" + QByteArray(244, ' ') + "000001\r\n";
    struct Case {
        const char* what;
        QStringList files;  // relative paths
        bool batch;
        QStringList checked;  // folders checked, relative ("" the folder itself)
    };
    const Case cases[] = {
        {"nothing at all", {}, true, {}},
        {"no court file", {"senhas.txt", "log_erro_IDE.dat", "fotos/a.png"}, true, {}},
        {"a delivery with a subfolder of its own",
         {"ARC0309.TXT", "antigo/ARC0209.TXT"},
         false,
         {""}},
        {"a batch run's output",
         {"01_03/ARC0309.TXT", "20_03/ARC0309.TXT", "fotos/a.png", "notas.txt"},
         true,
         {"01_03", "20_03"}},
        {"a planning file alone", {"PPALOA2009.txt"}, false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        for (const QString& f : c.files)
            put(root + f, trailer);
        const FolderCheck::Result result = FolderCheck::check(root);
        EXPECT_EQ(result.empty(), c.checked.isEmpty());
        if (!c.checked.isEmpty()) {
            EXPECT_EQ(result.batch, c.batch);
        }
        QStringList checked;
        for (const FolderCheck::Entry& e : result.entries) {
            ASSERT_TRUE(e.report.has_value()) << e.error.toStdString();
            // relativeFilePath gives "." for the root itself, so removing the dots turns it into
            // the empty string the cases use for the folder itself.
            checked << QDir(root).relativeFilePath(e.folder).replace(u'.', QString());
        }
        EXPECT_EQ(checked, c.checked);
    }
}

TEST(FolderCheck, ASubfolderThatCannotBeReadIsNamedAndTheOthersAreChecked) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    put(root + "01_03/ARC0309.TXT", "99" + QByteArray(244, ' ') + "000001\r\n");
    QDir().mkpath(root + "20_03");
    // With write-only permission for the owner, the folder can be neither listed nor entered, so
    // its check fails while 01_03 still gets a report.
    QFile::setPermissions(root + "20_03", QFileDevice::WriteOwner);
    FolderCheck::Result result;
    {
        NoRootOverride asUser;
        result = FolderCheck::check(root);
    }
    // Permissions are given back right after the check and before any assertion. This lets the
    // temporary folder still be removed when an assertion ends the test early.
    QFile::setPermissions(root + "20_03",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_TRUE(result.entries[0].report.has_value());
    EXPECT_FALSE(result.entries[1].report.has_value());
    EXPECT_TRUE(result.entries[1].error.contains(QStringLiteral("20_03")))
        << result.entries[1].error.toStdString();
    EXPECT_EQ(result.unreadable(), 1);
}

TEST(FolderCheck, AFolderThatDoesNotExistIsAnEnvironmentError) {
    QTemporaryDir dir;
    EXPECT_THROW(FolderCheck::check(dir.path() + QStringLiteral("/nao-existe")), EnvironmentError);
}

}  // namespace
