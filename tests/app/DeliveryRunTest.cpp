#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <functional>
#include <utility>

#include "app/DeliveryCheck.h"
#include "app/EntityList.h"
#include "app/Generators.h"
#include "app/ZipPackager.h"
#include "cli/CommandLine.h"
#include "run/DeliveryManifest.h"
#include "run/OutputFolderLock.h"
#include "schema/DemoInstallation.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"
#include "support/ZipReader.h"

namespace {

std::vector<Finding> ofRule(const DeliveryCheck::Report& r, const char* rule) {
    std::vector<Finding> out;
    for (const Finding& f : r.findings)
        if (f.rule == QLatin1String(rule))
            out.push_back(f);
    return out;
}

// The archive holds exactly the files of the folder's complete manifest, as they are.
void expectArchiveIsTheDelivery(const QString& folder, const QString& archive) {
    const std::optional<DeliveryManifest> m = DeliveryManifest::load(folder);
    ASSERT_TRUE(m && m->complete());
    const std::vector<ZipEntry> entries = readZip(archive);
    ASSERT_EQ(entries.size(), m->files.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, m->files[i].name);
        EXPECT_EQ(entries[i].content, readBytes(folder + m->files[i].name))
            << entries[i].name.toStdString();
    }
}

class DeliveryRunTest : public testing::Test {
protected:
    void SetUp() override {
        f.addEntity(1, QStringLiteral("PREFEITURA"), 1, 1);
        f.seedInstallation();
    }
    RunChoices choices(int month) {
        RunChoices c;
        c.entity = EntityList::find(EntityList::load(f.conexao().database()), QStringLiteral("1"));
        c.outputFolder = f.inst.outputFolder();
        c.monthIndex = month - 1;
        return c;
    }
    // A whole run answered Yes to packing (and to replacing an archive).
    GenerationRun::Result runAndPack(RunObserver& observer, int month) {
        GenerationRun run(f.conexao(), observer, f.clock, runGenerators());
        run.setPacker([&](const RunContext& c) { packed = ZipPackager(observer).Compacta(c); });
        return run.gerarClick(choices(month));
    }
    QString archive() const { return f.inst.outputFolder() + QStringLiteral("PREST0309.ZIP"); }
    RunFixture f;
    std::optional<PackResult> packed;
};

// Operators keep every month in one folder, and their own files beside them.
TEST_F(DeliveryRunTest, TheArchiveIsExactlyTheFilesOfTheRun) {
    f.observer.expectQuestion(false);
    ASSERT_EQ(runAndPack(f.observer, 2).outcome, GenerationRun::Outcome::Completed);
    const QString out = f.inst.outputFolder();
    writeBytes(out + QStringLiteral("senhas.txt"), "segredo\r\n");
    writeBytes(out + QStringLiteral("outra/IDE.TXT"), "10 de outra entidade\r\n");
    writeBytes(out + QStringLiteral("outra/REC0309.TXT"), "10 de outra entidade\r\n");
    writeBytes(archive(), "PK um arquivo antigo");
    f.observer = RecordingObserver();
    f.observer.expectQuestion(true);  // pack
    f.observer.expectQuestion(true);  // replace the old archive

    ASSERT_EQ(runAndPack(f.observer, 3).outcome, GenerationRun::Outcome::Completed);

    ASSERT_TRUE(packed.has_value());
    ASSERT_EQ(packed->status, PackResult::Status::Packed) << packed->error.toStdString();
    expectArchiveIsTheDelivery(out, archive());
    QStringList written;
    for (const FileListLine& l : f.observer.lines)
        written << l.name;
    EXPECT_EQ(packed->added, written);
    EXPECT_EQ(written.size(), 19);

    // The check names each text file that is not of the delivery, and only those.
    const DeliveryCheck::Report r = DeliveryCheck::check(out);
    QStringList foreign;
    for (const Finding& x : ofRule(r, DeliveryCheck::kNotInDelivery))
        foreign << x.file;
    QStringList expected;
    for (const QString& name : QDir(out).entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) && !written.contains(name))
            expected << name;
    EXPECT_TRUE(expected.contains(QStringLiteral("senhas.txt")));
    EXPECT_TRUE(expected.contains(QStringLiteral("REC0209.txt")));
    EXPECT_EQ(foreign, expected);
    EXPECT_TRUE(ofRule(r, DeliveryCheck::kDeliveryChanged).empty());
    EXPECT_TRUE(ofRule(r, DeliveryCheck::kUnfinished).empty());
}

// The first run is held in the middle of its commitments while a second one is started into the
// same folder.
class RaceObserver : public RecordingObserver {
public:
    std::function<void()> onFile;
    QString at;
    void fileStarted(const QString& name) override {
        RecordingObserver::fileStarted(name);
        if (name == at && onFile)
            std::exchange(onFile, nullptr)();
    }
};

TEST_F(DeliveryRunTest, ASecondRunIntoTheFolderStopsAndTheFirstDeliversWhole) {
    RaceObserver first;
    first.at = QStringLiteral("EMP0309.TXT");
    first.expectQuestion(true);
    QString message;
    bool unchanged = false;
    RecordingObserver secondObserver;
    first.onFile = [&] {
        const auto before = folderContents(f.inst.outputFolder());
        GenerationRun second(f.conexao(), secondObserver, f.clock, runGenerators());
        try {
            second.gerarClick(choices(3));
        } catch (const EnvironmentError& e) {
            message = e.message();
        }
        unchanged = folderContents(f.inst.outputFolder()) == before;
    };

    ASSERT_EQ(runAndPack(first, 3).outcome, GenerationRun::Outcome::Completed);

    EXPECT_EQ(message, OutputFolderLock::busyMessage(f.inst.outputFolder()));
    EXPECT_TRUE(unchanged);
    EXPECT_TRUE(secondObserver.events.isEmpty());
    EXPECT_TRUE(secondObserver.questions.empty());
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->status, PackResult::Status::Packed);
    expectArchiveIsTheDelivery(f.inst.outputFolder(), archive());
    const DeliveryCheck::Report r = DeliveryCheck::check(f.inst.outputFolder());
    EXPECT_TRUE(ofRule(r, DeliveryCheck::kDeliveryChanged).empty());
    EXPECT_TRUE(ofRule(r, DeliveryCheck::kUnfinished).empty());
}

// The helper program: a generation driven step by step, or a holder of a folder's lock.
class Helper {
public:
    explicit Helper(const QStringList& arguments) {
        process_.start(QStringLiteral(VOLD_DELIVERY_RUN), arguments);
    }
    ~Helper() {
        if (process_.state() != QProcess::NotRunning)
            kill();
    }
    // The next line the helper says; empty once it has ended.
    QByteArray next() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(60000))
                return process_.canReadLine() ? process_.readLine().trimmed() : QByteArray();
        }
        return process_.readLine().trimmed();
    }
    // Lets it go on for that many steps; it waits again after the last.
    void go(int steps) {
        process_.write(QByteArray::number(steps) + '\n');
        process_.waitForBytesWritten(10000);
    }
    void runFree() { process_.closeWriteChannel(); }
    bool kill() {
        process_.kill();
        return process_.waitForFinished(60000) && process_.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess process_;
};

TEST_F(DeliveryRunTest, AnotherProcessHoldingTheFolderStopsTheCommandLineUntilItEnds) {
    f.inst.closeDatabase();
    const QString out = f.inst.outputFolder();
    const QStringList arguments = {"--orgao", "1", "--mes", "3", "--saida", out, "--compactar"};
    Helper holder({QStringLiteral("hold"), out});
    ASSERT_EQ(holder.next(), QByteArray("locked"));
    const auto before = folderContents(out);

    QString stdOut, stdErr;
    QTextStream o(&stdOut), e(&stdErr);
    EXPECT_EQ(CommandLine::run(arguments, f.inst.iniPath(), o, e), 3);
    EXPECT_TRUE(stdErr.contains(OutputFolderLock::busyMessage(out))) << stdErr.toStdString();
    EXPECT_EQ(folderContents(out), before);

    // The holder dies without letting go: its lock does not block the next run.
    ASSERT_TRUE(holder.kill());
    ASSERT_TRUE(QFile::exists(out + OutputFolderLock::kFileName));
    stdOut.clear();
    stdErr.clear();
    // The run completes (its few rows leave the layout check something to say: status 1).
    const int status = CommandLine::run(arguments, f.inst.iniPath(), o, e);
    EXPECT_TRUE(status == 0 || status == 1) << status << stdErr.toStdString();
    EXPECT_FALSE(stdErr.contains(OutputFolderLock::busyMessage(out))) << stdErr.toStdString();
    expectArchiveIsTheDelivery(out, archive());
    EXPECT_FALSE(QFile::exists(out + OutputFolderLock::kFileName));
}

// A run killed at many moments of its own progress: while a file is being written, between two
// files, after the last one, while packing. Afterwards the folder is rejected by the check or is a
// whole delivery, and the archive is the previous one or the new delivery, never lost.
class KilledRunTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = new QTemporaryDir;
        DemoInstallation::Options options;
        options.folder = demo_->path();
        ini_ = new QString(DemoInstallation::build(options).settingsFile);
    }
    static void TearDownTestSuite() {
        delete ini_;
        delete demo_;
    }
    QString folder() const { return demo_->path() + QStringLiteral("/saida/"); }
    QString archive() const { return folder() + QStringLiteral("PREST0309.ZIP"); }
    QStringList runArguments() const {
        return {QStringLiteral("run"), *ini_, QStringLiteral("2"), QStringLiteral("3"), folder()};
    }

    // Checks the folder after a kill; true when the check rejected it.
    bool expectRejectedOrWhole(const QByteArray& archiveBefore) {
        const DeliveryCheck::Report r = DeliveryCheck::check(folder());
        const std::optional<DeliveryManifest> m = DeliveryManifest::load(folder());
        EXPECT_TRUE(m.has_value());
        const bool rejected = !m || !m->complete();
        if (rejected) {
            const std::vector<Finding> unfinished = ofRule(r, DeliveryCheck::kUnfinished);
            EXPECT_EQ(unfinished.size(), 1u);
            EXPECT_GT(r.blocking(), 0);
        } else {
            EXPECT_EQ(r.blocking(), 0) << r.text().toStdString();
        }
        const QByteArray archiveAfter = readBytes(archive());
        if (archiveAfter != archiveBefore) {
            EXPECT_FALSE(rejected) << "a new archive of a delivery that is none";
            expectArchiveIsTheDelivery(folder(), archive());
        }
        return rejected;
    }

    static QTemporaryDir* demo_;
    static QString* ini_;
};

QTemporaryDir* KilledRunTest::demo_ = nullptr;
QString* KilledRunTest::ini_ = nullptr;

TEST_F(KilledRunTest, AKilledRunLeavesARejectedFolderOrAWholeDeliveryAndTheArchive) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    // A whole run first: the steps of a run here, and how long its packing takes.
    QList<QByteArray> steps;
    qint64 packingMicroseconds = 0;
    {
        Helper run(runArguments());
        run.runFree();
        QElapsedTimer timer;
        for (QByteArray line = run.next(); !line.isEmpty(); line = run.next()) {
            if (line == "packing")
                timer.start();
            if (line == "packed")
                packingMicroseconds = timer.nsecsElapsed() / 1000;
            steps << line;
        }
    }
    ASSERT_FALSE(steps.isEmpty());
    ASSERT_EQ(steps.last(), QByteArray("end")) << steps.last().toStdString();
    ASSERT_EQ(steps.count("packed"), 1);
    expectArchiveIsTheDelivery(folder(), archive());

    // Moments to kill at, as the helper reports them.
    std::vector<qsizetype> moments;
    auto firstOf = [&](const QByteArray& line) { return steps.indexOf(line); };
    moments.push_back(firstOf("start IDE.TXT"));
    moments.push_back(firstOf("done ORGAO.TXT"));
    // Halfway through the file of the most records.
    qsizetype longestStart = -1, longest = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!steps[i].startsWith("start "))
            continue;
        qsizetype n = i + 1;
        while (n < steps.size() && steps[n].startsWith("p1 "))
            ++n;
        if (n - i > longest) {
            longest = n - i;
            longestStart = i;
        }
    }
    ASSERT_GT(longest, 4) << "no file long enough to be killed halfway";
    moments.push_back(longestStart + longest / 2);
    moments.push_back(firstOf("start EMP0309.TXT"));
    moments.push_back(firstOf("done EMP0309.TXT"));
    moments.push_back(firstOf("done RSP0309.TXT"));
    moments.push_back(firstOf("packing"));
    moments.push_back(firstOf("packed"));
    for (qsizetype m : moments)
        ASSERT_GE(m, 0);

    int rejected = 0, whole = 0;
    for (qsizetype moment : moments) {
        SCOPED_TRACE(steps[moment].toStdString());
        const QByteArray archiveBefore = readBytes(archive());
        Helper run(runArguments());
        ASSERT_EQ(run.next(), steps[0]);
        if (moment > 0) {
            run.go(int(moment));
            for (qsizetype i = 1; i <= moment; ++i)
                ASSERT_EQ(run.next(), steps[i]);
        }
        ASSERT_TRUE(run.kill()) << "the helper ended by itself";
        (expectRejectedOrWhole(archiveBefore) ? rejected : whole)++;
    }
    EXPECT_GT(rejected, 0);

    // While the archive is being written: anywhere from the start of packing to well after its
    // measured end.
    const qsizetype packing = firstOf("packing");
    for (int i = 0; i < 10; ++i) {
        const QByteArray archiveBefore = readBytes(archive());
        Helper run(runArguments());
        ASSERT_EQ(run.next(), steps[0]);
        run.go(int(packing));
        for (qsizetype s = 1; s <= packing; ++s)
            ASSERT_EQ(run.next(), steps[s]);
        // On to its last word, where it waits: it never ends by itself before the kill.
        run.go(int(steps.size() - 1 - packing));
        QThread::usleep(QRandomGenerator::global()->bounded(2 * packingMicroseconds + 1));
        ASSERT_TRUE(run.kill()) << "the helper ended by itself";
        EXPECT_FALSE(expectRejectedOrWhole(archiveBefore)) << "kill " << i;
        EXPECT_FALSE(readZip(archive()).empty());
    }

    // A whole run afterwards delivers whole, and packing leaves none of the interrupted ones'
    // temporaries behind.
    {
        Helper run(runArguments());
        run.runFree();
        QByteArray last;
        for (QByteArray line = run.next(); !line.isEmpty(); line = run.next())
            last = line;
        EXPECT_EQ(last, QByteArray("end"));
    }
    EXPECT_FALSE(expectRejectedOrWhole(QByteArray()));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("PREST0309.ZIP*")}, QDir::Files),
              QStringList({QStringLiteral("PREST0309.ZIP")}));
}

}  // namespace
