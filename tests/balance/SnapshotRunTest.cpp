/*
 * Checks that one generation run reads the database as it stood when the run began. SetUp stores
 * commitment 45 and its liquidation. An observer waits for EMP0309.TXT to complete, then commits
 * commitment 46 and its liquidation through a second connection. The run must still report 45 in
 * EMP and LQD and must report 46 in neither, while the next run must report 46 in both. The same
 * check runs on the embedded database and, when VOLD_TEST_FB_SERVER is set and the test runs as
 * root, through that server.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <functional>

#include "SettlementSupport.h"
#include "app/EntityList.h"
#include "app/Generators.h"
#include "db/Database.h"
#include "support/QtPrinters.h"

namespace {

// Calls `then` once, when the file named `after` has been completed.
class CommitBetweenFiles : public RecordingObserver {
public:
    CommitBetweenFiles(QString after, std::function<void()> then)
        : after_(std::move(after)), then_(std::move(then)) {}
    void fileCompleted(const FileListLine& line) override {
        // The base class records the event first, so the event log already holds this file when
        // the callback runs.
        RecordingObserver::fileCompleted(line);
        if (line.name == after_ && then_)
            std::exchange(then_, nullptr)();
    }

private:
    QString after_;
    // Becomes null once fired; a null value means nothing more to do.
    std::function<void()> then_;
};

// A colleague commits a commitment and its liquidation while a run is between EMP and LQD: every
// file of the delivery describes the database as it was when the run began.
class SnapshotRunTest : public SettlementTest {
protected:
    void SetUp() override {
        entity(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        f.tables.client();
        creditor(QStringLiteral("1"), QStringLiteral("FORNECEDOR"), QStringLiteral("2"),
                 QStringLiteral("11222333000181"));
        card(Card());
        Commitment earlier;
        earlier.pkemp = 1;
        earlier.nempg = QStringLiteral("45");
        commitment(earlier);
        liquidation(1, 10, QStringLiteral("45"), QStringLiteral("2009-03-03"),
                    QStringLiteral("1000.00"));
        f.inst.seedParamFiles();
    }

    // Serves the installation's database through the Firebird server on 127.0.0.1.
    bool serveThroughTheServer() {
        const QByteArray host = qgetenv("VOLD_TEST_FB_SERVER");
        // Returning false makes the caller skip the test instead of failing it.
        if (host.isEmpty() || geteuid() != 0)
            return false;
        // The database is closed before ownership changes and the INI is rewritten, so later
        // connections go through the server.
        f.inst.closeDatabase();
        const QString root = f.inst.root();
        QFile::setPermissions(root, QFileDevice::Permissions(0x7777));
        if (::system(("chown -R firebird:firebird " + root.toStdString() + "dados").c_str()) != 0)
            return false;
        f.inst.writeIni(QStringLiteral("[VOLD]\r\nAno=2009\r\nServidor=%1\r\nSO_Servidor=LINUX\r\n"
                                       "Caminho_Base_Dados=%2dados/\r\n"
                                       "Diretorio_Servidor=%2dados/\r\n")
                            .arg(QString::fromLatin1(host), root));
        // The trailing colon lets commitAnotherCommitment prefix the database path, for example
        // "host:" plus the path. In the embedded case server_ stays empty and the plain path is
        // attached.
        server_ = QString::fromLatin1(host) + u':';
        return true;
    }

    // The commitment 46 and its liquidation, committed through a connection of its own.
    void commitAnotherCommitment() {
        // A separate attachment keeps these inserts out of the run's own connection, so only what
        // the run's transaction can see decides the files.
        Database other = Database::attach(server_ + f.inst.databasePath());
        Transaction t = other.begin(TransactionMode::ReadWrite);
        t.execute(
            QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG, "
                           "CODIF) VALUES (2, 10, 46, '2009-03-04', 700, 0, 1)"));
        t.execute(
            QStringLiteral("INSERT INTO DESLIQ (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES "
                           "(2, 10, 46, '2009-03-05', 700)"));
        // After the commit the rows are visible to any transaction that starts later, so LQD
        // omitting 46 shows the run kept reading from its first instant.
        t.commit();
    }

    // Whether a data record of the file carries commitment number `nempg`.
    bool reports(const QString& file, const QString& nempg) {
        // Lines starting with "99" are skipped and the number is matched zero-padded to six
        // digits, so "45" is looked for as "000045".
        for (const QString& line : lines(file)) {
            if (!line.startsWith(QStringLiteral("99")) &&
                line.contains(nempg.rightJustified(6, u'0')))
                return true;
        }
        return false;
    }

    void runCommittingAfterEmp() {
        CommitBetweenFiles observer(QStringLiteral("EMP0309.TXT"),
                                    [this] { commitAnotherCommitment(); });
        observer.expectQuestion(false);
        Conexao& c = f.conexao();
        RunChoices choices;
        choices.entity = EntityList::find(EntityList::load(c.database()), QStringLiteral("1"));
        choices.outputFolder = f.inst.outputFolder();
        // Index 2 gives the ...0309 file names that the observer and the checks look for.
        choices.monthIndex = 2;
        choices.ppa = false;
        GenerationRun run(c, observer, f.clock, runGenerators());
        ASSERT_EQ(run.gerarClick(choices).outcome, GenerationRun::Outcome::Completed);
        // Proves the run went past LQD, so the rows committed after EMP had a chance to appear in
        // it.
        ASSERT_TRUE(observer.events.contains(QStringLiteral("done LQD0309.TXT")));
    }

    void expectOneInstantThenTheNextRunSeesAll() {
        runCommittingAfterEmp();
        EXPECT_TRUE(reports(QStringLiteral("EMP0309.TXT"), QStringLiteral("45")));
        EXPECT_TRUE(reports(QStringLiteral("LQD0309.TXT"), QStringLiteral("45")));
        EXPECT_FALSE(reports(QStringLiteral("EMP0309.TXT"), QStringLiteral("46")));
        EXPECT_FALSE(reports(QStringLiteral("LQD0309.TXT"), QStringLiteral("46")))
            << "the liquidation committed after EMP was written reached LQD";

        // The rows were committed: the next run shows them in both files.
        f.run(QStringLiteral("1"), 3, false, true);
        EXPECT_TRUE(reports(QStringLiteral("EMP0309.TXT"), QStringLiteral("46")));
        EXPECT_TRUE(reports(QStringLiteral("LQD0309.TXT"), QStringLiteral("46")));
    }

    // Stays empty unless serveThroughTheServer succeeded.
    QString server_;
};

TEST_F(SnapshotRunTest, EmbeddedTheFilesOfOneRunShowTheDatabaseOfOneInstant) {
    expectOneInstantThenTheNextRunSeesAll();
}

TEST_F(SnapshotRunTest, ThroughTheServerTheFilesOfOneRunShowTheDatabaseOfOneInstant) {
    if (!serveThroughTheServer())
        GTEST_SKIP() << "VOLD_TEST_FB_SERVER is not set or the test does not run as root";
    expectOneInstantThenTheNextRunSeesAll();
}

}  // namespace
