/*
 * Tests how a run fails when files or folders cannot be read or written. An unreadable parameter
 * file, or an output folder the run cannot write to, stops the run with an EnvironmentError naming
 * the path, before any file is written. A write that fails partway through a file removes that
 * file and its error log, keeps the files written before it, and runs nothing after it. Each test
 * starts with an IDE.TXT left from an earlier run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "app/EntityList.h"
#include "app/Generators.h"
#include "params/ParamFiles.h"
#include "support/NoRootOverride.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"
#include "support/WriteFault.h"

namespace {

using Folder = std::map<QString, QByteArray>;

class RunFailureTest : public testing::Test {
protected:
    void SetUp() override {
        f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        f.seedInstallation();
        QFile old(f.inst.outputFolder() + QStringLiteral("IDE.TXT"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This older IDE.TXT lets the tests show whether a failed run left existing output
        // untouched.
        old.write("10 de uma geração anterior\r\n");
    }
    // Runs both groups with the file-permission override of root dropped while the run works.
    QString runAsUser() {
        Conexao& c = f.conexao();
        RunChoices choices;
        choices.entity = EntityList::find(EntityList::load(c.database()), QStringLiteral("1"));
        choices.outputFolder = f.inst.outputFolder();
        choices.monthIndex = 2;
        GenerationRun run(c, f.observer, f.clock, runGenerators());
        // The override stays dropped only while asUser is in scope, which covers the whole run.
        NoRootOverride asUser;
        try {
            run.gerarClick(choices);
        } catch (const EnvironmentError& e) {
            // Returns the error message so the caller can check which path it names.
            return e.message();
        }
        ADD_FAILURE() << "the run completed";
        return QString();
    }
    RunFixture f;
};

TEST_F(RunFailureTest, AnUnreadableParameterFileStopsTheRunBeforeAnythingIsWritten) {
    const QString path = f.inst.dataFolder() + ParamFiles::kOrgaoFile;
    QFile::setPermissions(path, QFileDevice::Permissions());
    const Folder before = folderContents(f.inst.outputFolder());
    const QString message = runAsUser();
    // Permissions are restored right after the run, before any check, so the file is usable again
    // whatever the checks find.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(f.observer.events.isEmpty()) << f.observer.events.join(", ").toStdString();
    EXPECT_EQ(folderContents(f.inst.outputFolder()), before);
}

TEST_F(RunFailureTest, AReadOnlyOutputFolderStopsTheRunBeforeTheFirstFile) {
    const QString out = f.inst.outputFolder();
    const Folder before = folderContents(out);
    // Owner read and execute but no write: the folder can be listed but not written to.
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString message = runAsUser();
    QFile::setPermissions(out,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(message.contains(out)) << message.toStdString();
    EXPECT_TRUE(f.observer.lines.empty());
    ASSERT_EQ(f.observer.failures.size(), 1u);
    // The single failure has no file name, because it is not tied to a file.
    EXPECT_TRUE(f.observer.failures[0].fileName.isEmpty());
    EXPECT_TRUE(f.observer.questions.empty());
    EXPECT_EQ(folderContents(out), before);
}

TEST_F(RunFailureTest, AFileThatFailsMidWayIsRemovedAndTheRunSaysWhichFilesStand) {
    try {
        WriteFault fault(QStringLiteral("ORGAO.TXT"), 1);  // its trailer, after its record
        f.run(QStringLiteral("1"), 3, false, true);
        FAIL() << "the run completed";
    } catch (const RunFailed& e) {
        EXPECT_EQ(e.failure().fileName, QStringLiteral("ORGAO.TXT"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORGAO.TXT"))) << e.message().toStdString();
    }
    // IDE.TXT completes before ORGAO.TXT starts. ORGAO.TXT fails with no done event, and no
    // question is asked after it.
    EXPECT_EQ(f.observer.events, QStringList({"start IDE.TXT", "done IDE.TXT", "start ORGAO.TXT",
                                              "failed ORGAO.TXT"}));
    EXPECT_TRUE(f.observer.questions.empty());
    EXPECT_TRUE(f.inst.outputExists(QStringLiteral("IDE.TXT")));
    EXPECT_FALSE(f.inst.outputExists(QStringLiteral("ORGAO.TXT")));
    EXPECT_FALSE(f.inst.outputExists(QStringLiteral("log_erro_ORGAO.dat")));
    // REC0309.txt comes after ORGAO.TXT and is never written, because the run stops at the
    // failure.
    EXPECT_FALSE(f.inst.outputExists(QStringLiteral("REC0309.txt")));
}

}  // namespace
