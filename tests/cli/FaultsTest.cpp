/*
 * Drives the command line through failures a run must survive: broken or re-encoded parameter
 * files, a lock folder the user cannot write, and a write that fails partway through the output.
 * The fixture seeds one entity, the planning documents and leftover files of an earlier month.
 * Tests snapshot the output folder with folderContents before running and compare it afterwards. A
 * run that cannot start must exit 3, print nothing on standard output and leave the folder
 * unchanged. A run that breaks midway must keep only the complete files and their logs, plus a
 * manifest marking the delivery incomplete.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "app/LogNames.h"
#include "cli/CommandLine.h"
#include "output/Win1252.h"
#include "params/ParamFiles.h"
#include "run/DeliveryManifest.h"
#include "support/EntityTables.h"
#include "support/NoRootOverride.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"
#include "support/WriteFault.h"

namespace {

// What one CommandLine::run call returned: its exit status and the text it printed to standard
// output and standard error.
struct Outcome {
    int status;
    QString out;
    QString err;
};

using Folder = std::map<QString, QByteArray>;

// Truncates, so shorter content fully replaces earlier content. A failed open returns only from
// this helper, because an ASSERT in a void function returns from that function and not from the
// test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The files a completed run lists on standard output, in order.
QStringList listedFiles(const QString& out) {
    QStringList names;
    // A listing line is a name without spaces, then two numeric columns, an eight-digit column and
    // a size in Kb. Only the name is captured, so listedFiles keeps the run's printed order.
    const QRegularExpression line(QStringLiteral("^(\\S+) +\\d+ +\\d{8} +\\d+ Kb "),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(out); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

class FaultsTest : public testing::Test {
protected:
    void SetUp() override {
        EntityTables tables(inst);
        // codaudesp 1 is the value that the --orgao 1 in run() selects.
        tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        tables.client();
        inst.seedParamFiles();
        inst.closeDatabase();
        // The documents the planning header needs, so that a run that completes writes files
        // the court accepts.
        DataPacket munic = DataPacket::load(inst.dataFolder() + ParamFiles::kMunicFile);
        const std::pair<const char*, const char*> documents[] = {
            {"CNPJ", "01234567000189"},
            {"CPFPREFEITO", "12345678909"},
            {"CPFPRESIDENTECAMARA", "11144477735"},
            {"CPFCONTADOR", "52998224725"},
            {"UFCRCCONTADOR", "GO"}};
        // Each document is set on row 0 of the kMunicFile packet before the packet is written
        // back.
        for (const auto& [column, value] : documents)
            munic.setValue(0, QString::fromLatin1(column), QString::fromLatin1(value));
        inst.writeMunicFile(munic);
        // Files of an earlier run of another month: a run that cannot start leaves them be.
        writeFile(inst.outputFolder() + "ARC0209.TXT", "990000000002\r\n");
        writeFile(inst.outputFolder() + "log_erro_IDE.dat", "Registro:10 antigo\r\n");
        writeFile(inst.outputFolder() + "IDE.TXT", "10 antigo\r\n");
    }
    // Every call runs entity 1, month 3, into the fixture's output folder with the installation's
    // ini; the extra flags are appended after these fixed arguments.
    Outcome run(QStringList extra = {}) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const QStringList args =
            QStringList{"--ini", inst.iniPath(), "--orgao",          "1", "--mes",
                        "3",     "--saida",      inst.outputFolder()} +
            extra;
        const int status = CommandLine::run(args, inst.iniPath(), o, e);
        return {status, out, err};
    }
    TestInstallation inst;
};

TEST_F(FaultsTest, ABrokenParameterFileStopsTheRunBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray& seeded)> content;
    };
    const Case cases[] = {
        {"cut in half", [](const QByteArray& s) { return s.left(s.size() / 2); }},
        {"not XML",
         [](const QByteArray&) { return QByteArray("isto não é XML\r\nCODMUNIC=1\r\n"); }},
        {"XML of another shape",
         [](const QByteArray&) {
             return QByteArray(
                 "<?xml version=\"1.0\"?><configuration><item a=\"1\"/>"
                 "</configuration>");
         }},
        {"a data packet without the columns",
         [](const QByteArray&) {
             return QByteArray(
                 "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                 "<FIELDS><FIELD attrname=\"CODPODER\" fieldtype=\"i4\"/></FIELDS><PARAMS/>"
                 "</METADATA><ROWDATA><ROW CODPODER=\"1\"/></ROWDATA></DATAPACKET>");
         }},
        {"empty", [](const QByteArray&) { return QByteArray(); }},
        {"only blanks", [](const QByteArray&) { return QByteArray(" \r\n\t\r\n"); }},
        {"binary", [](const QByteArray&) { return QByteArray("\x00\x01\xFF\xFE<\x00", 6); }},
    };
    // Every broken content is tried on both parameter files, one file at a time, while the other
    // file stays good.
    for (const QString& name : {ParamFiles::kOrgaoFile, ParamFiles::kMunicFile}) {
        const QString path = inst.dataFolder() + name;
        // The good bytes are kept so that each case can derive its content from them and the file
        // can be restored after the loop.
        const QByteArray seeded = readBytes(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(name.toStdString() + ": " + c.what);
            writeFile(path, c.content(seeded));
            // The snapshot is taken after the broken file is written, so the comparison covers
            // only what the run did.
            const Folder before = folderContents(inst.outputFolder());
            const Outcome r = run();
            // Exit 3 with the file's path in the message and an empty standard output means the
            // run stopped while reading parameters, before listing anything.
            EXPECT_EQ(r.status, 3) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_EQ(folderContents(inst.outputFolder()), before);
            // Compared with a fresh call of content: the run must neither repair nor rewrite a
            // broken parameter file.
            EXPECT_EQ(readBytes(path), c.content(seeded)) << "the parameter file was touched";
        }
        // Restoring the good file lets the next parameter file's cases fail for their own reason
        // only.
        writeFile(path, seeded);
    }
}

// A user who may not write in the engine's lock folder: the run does not start, the message names
// the folder, and nothing in the output folder changes.
TEST_F(FaultsTest, ALockFolderTheUserCannotWriteStopsTheRunWithItsName) {
    QTemporaryDir dir;
    const QString closed = dir.path() + QStringLiteral("/lock");
    ASSERT_TRUE(QDir().mkpath(closed));
    // Read and execute for the owner only: the folder can be entered, but nothing can be created
    // in it.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Folder before = folderContents(inst.outputFolder());
    // The variable's earlier state, unset included, is kept so it can be put back and does not
    // leak into later tests.
    const bool hadPrevious = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    const QByteArray previous = qgetenv("FIREBIRD_LOCK");
    qputenv("FIREBIRD_LOCK", closed.toLocal8Bit());
    Outcome r;
    {
        NoRootOverride asUser;
        r = run();
    }
    if (hadPrevious)
        qputenv("FIREBIRD_LOCK", previous);
    else
        qunsetenv("FIREBIRD_LOCK");
    EXPECT_EQ(r.status, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(closed)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    // The message must name the locked folder, and the output folder, including the old files
    // planted in SetUp, must be untouched.
    EXPECT_EQ(folderContents(inst.outputFolder()), before);
}

TEST_F(FaultsTest, AParameterFileSavedAsUtf8KeepsItsAccents) {
    const QString path = inst.dataFolder() + ParamFiles::kOrgaoFile;
    DataPacket orgao = DataPacket::load(path);
    orgao.setValue(0, "NOMEGESTOR", QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    // As a text editor saves it again: UTF-8, with and without its byte-order mark.
    const QByteArray utf8 = Win1252::decode(orgao.serialize()).toUtf8();
    // The second variant prefixes the UTF-8 byte-order mark.
    for (const QByteArray& bytes : {utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
        writeFile(path, bytes);
        const Outcome r = run({"--balancete"});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // Whatever encoding the parameter file had, ORGAO.TXT must carry the accented letters as
        // single Windows-1252 bytes.
        EXPECT_TRUE(inst.readOutput("ORGAO.TXT").contains("JOS\xC9 DA CONCEI\xC7\xC3O"));
    }
}

TEST_F(FaultsTest, ARunThatFailsPartWayKeepsTheCompleteFilesAndRemovesTheBrokenOne) {
    // A clean run gives the order of the files and their complete bytes.
    Outcome clean = run({"--ppa", "--balancete"});
    // The clean run takes the same --ppa and --balancete as the faulted runs but no --compactar,
    // so its list and bytes are the reference.
    ASSERT_EQ(clean.status, 0) << clean.out.toStdString() << clean.err.toStdString();
    const QStringList order = listedFiles(clean.out);
    // Nineteen files with both flags; each fault case below is located by its index in this order.
    ASSERT_EQ(order.size(), 19) << clean.out.toStdString();
    const Folder complete = folderContents(inst.outputFolder());

    struct Case {
        const char* file;
        int record;  // the write that fails, 0 the first
    };
    // The first record, a record in the middle, the trailer; a file with an error log; the last.
    const Case cases[] = {{"PPALOA2009.txt", 0}, {"PPALOA2009.txt", 2}, {"IDE.TXT", 0},
                          {"ORGAO.TXT", 1},      {"ARC0309.TXT", 0},    {"RSP0309.TXT", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " record " + std::to_string(c.record));
        // Every case starts from an empty folder, so whatever is found afterwards was left by the
        // failing run alone.
        QDir(inst.outputFolder()).removeRecursively();
        QDir().mkpath(inst.outputFolder());
        Outcome r;
        {
            WriteFault fault(QString::fromLatin1(c.file), c.record);
            r = run({"--ppa", "--balancete", "--compactar"});
        }
        // A failed write is an environment failure: exit 3, the same status as a run that cannot
        // start.
        EXPECT_EQ(r.status, 3);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.file))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("interrompida"))) << r.err.toStdString();
        // The hook fails the write as a full disk does; the message says the disk is full.
        EXPECT_TRUE(r.err.contains(QStringLiteral("disco cheio"))) << r.err.toStdString();

        // The index of the failed file is also the number of complete files before it. A file at
        // index 4 expects files 0 to 3 listed and "GERAÇÃO INTERROMPIDA: 4 arquivo(s)".
        const int failed = int(order.indexOf(QString::fromLatin1(c.file)));
        ASSERT_GE(failed, 0);
        const QStringList before = order.mid(0, failed);
        EXPECT_EQ(listedFiles(r.out), before);
        // arg with width -18 left-aligns the name in an 18-character field, padding on the right,
        // as the listing prints it.
        EXPECT_TRUE(r.out.contains(QStringLiteral("%1 FALHOU").arg(c.file, -18)))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(
            QStringLiteral("GERAÇÃO INTERROMPIDA: %1 arquivo(s) completo(s)").arg(failed)));

        // What is there is exactly the complete files before the failed one and their logs.
        Folder expected;
        for (const QString& name : before) {
            expected[name] = complete.at(name);
            // A complete file's error log is expected too, but only if the clean run wrote one.
            const QString log =
                LogNames::logFileName(LogNames::forCaption(name, "03", "2009")->nomeLog);
            if (complete.count(log))
                expected[log] = complete.at(log);
        }
        // And the record of a delivery whose run did not complete, listing no file.
        Folder found = folderContents(inst.outputFolder());
        // The manifest must exist, be marked incomplete and list no file.
        const std::optional<DeliveryManifest> m = DeliveryManifest::load(inst.outputFolder());
        ASSERT_TRUE(m.has_value());
        EXPECT_FALSE(m->complete());
        EXPECT_TRUE(m->files.empty());
        // The manifest is dropped from the comparison because expected holds only the complete
        // files and their logs.
        found.erase(DeliveryManifest::kFileName);
        EXPECT_EQ(found, expected);
        EXPECT_FALSE(QFile::exists(inst.outputFolder() + "PREST0309.ZIP")) << "packed a failed run";
    }
}

}  // namespace
