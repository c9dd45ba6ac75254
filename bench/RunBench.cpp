// The whole export (planning file and every balance file) of the largest entity and one month, on
// demo installations of growing size, embedded and through the server on 127.0.0.1. Prints, per
// file and in total: wall time, records written, round trips (statements prepared and executed),
// peak memory; and the time to read once every row the run reads (the scan-only baseline).
//
//   vold-bench [--escalas 1,10,86] [--dados PASTA] [--modos embutido,servidor] [--atraso-us N]
//              [--mes MM] [--repeticoes N] [--linha-a-linha] [--sem-verificacao]
//
// Each time is the median of N runs (3 unless told), each run preceded by a scan.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/EndOfRunCheck.h"
#include "app/EntityList.h"
#include "app/Generators.h"
#include "db/Database.h"
#include "db/RoundTrips.h"
#include "run/GenerationRun.h"
#include "schema/DemoInstallation.h"
#include "settings/Conexao.h"

namespace {

// Every table line and operator message goes through this one stream on standard output. The
// Qt::endl that ends each table flushes it.
QTextStream out(stdout);

// Resets the peak resident size of the process (Linux keeps it in VmHWM).
void resetPeakMemory() {
    // On Linux, writing "5" to clear_refs lowers the peak resident size (VmHWM) to the current
    // size. Where the file cannot be opened, nothing is reset and the peak stays the highest since
    // the process started.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The VmHWM line reads like "VmHWM:   204800 kB". After the label, trimming and the first word,
// 204800 kB / 1024 gives 200.0 MB. Returns 0 when the file or the line is missing.
double peakMemoryMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// One row of the printed table. trips holds the counts at the start of a measure until it is
// replaced by the difference at its end.
struct Measure {
    QString name;
    qint64 nanoseconds = 0;
    qint64 records = 0;
    RoundTrips::Counts trips;
    double peakMb = 0;
};

// Collects one Measure per file in the order the run completes them. Progress is ignored and every
// question is answered no, so a run never waits for input.
class MeasuringObserver : public RunObserver {
public:
    std::vector<Measure> files;

    void fileStarted(const QString& name) override {
        resetPeakMemory();
        // The round-trip counts taken here are a baseline; fileCompleted subtracts them from the
        // counts at its end.
        current_ = Measure{name, 0, 0, RoundTrips::counts(), 0};
        timer_.start();
    }
    void fileCompleted(const FileListLine& line) override {
        current_.nanoseconds = timer_.nsecsElapsed();
        current_.trips = RoundTrips::counts() - current_.trips;
        // The record count comes from the file list line's text; toLongLong gives 0 when it is not
        // a number.
        current_.records = line.lines.toLongLong();
        current_.peakMb = peakMemoryMb();
        files.push_back(current_);
    }
    void progressChanged(ProgressBar, int, int) override {}
    void showMessage(const OperatorMessage& m) override { out << "  message: " << m.text << "\n"; }
    bool askYesNo(const OperatorMessage&, bool) override { return false; }

private:
    Measure current_;
    QElapsedTimer timer_;
};

// What the scan-only baseline reads: every table the run reads, restricted to the entity where
// the table leads to it (its own EMPRESA, or its card's), whole otherwise.
const char* const kScans[] = {
    "SELECT * FROM TABEMPRESA",
    "SELECT * FROM CADCLI",
    "SELECT * FROM TABPODER",
    "SELECT * FROM TABORGAO",
    "SELECT * FROM TABPROJATIV",
    "SELECT * FROM PARAMORC",
    "SELECT * FROM PPAPROG",
    "SELECT * FROM PPAACOES",
    "SELECT * FROM DESORC",
    "SELECT * FROM RECORC",
    "SELECT * FROM RECTAB",
    "SELECT * FROM RECDIS WHERE EMPRESA = ?",
    "SELECT A.* FROM RECEIT A INNER JOIN RECDIS D ON D.FICHA = A.FICHA WHERE D.EMPRESA = ?",
    "SELECT * FROM DESDIS WHERE EMPRESA = ?",
    "SELECT A.* FROM DESALD A INNER JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.EMPRESA = ?",
    "SELECT * FROM DESFOR",
    "SELECT * FROM CADOBRA",
    "SELECT A.* FROM DESPES A INNER JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.EMPRESA = ?",
    "SELECT A.* FROM DESLIQ A INNER JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.EMPRESA = ?",
    "SELECT A.* FROM NOTA A INNER JOIN DESPES P ON P.PKEMP = A.PKEMP INNER JOIN DESDIS D ON "
    "D.FICHA = P.FICHA WHERE D.EMPRESA = ?",
    "SELECT * FROM CONTRATOS",
    "SELECT * FROM DESCON WHERE EMPRESA = ?",
    "SELECT * FROM ORDCAI",
    "SELECT * FROM CONPLA",
    "SELECT A.* FROM RATEIO_PAGAMENTO A INNER JOIN DESPES P ON P.PKEMP = A.PKEMP INNER JOIN "
    "DESDIS D ON D.FICHA = P.FICHA WHERE D.EMPRESA = ?",
    "SELECT * FROM CHEQORD",
};

// Reads every query of kScans inside one read-only transaction and walks each cursor to its end,
// counting rows. Its time is what the "x scan" column divides by.
Measure scanOnce(Database& db, const QString& empresa) {
    resetPeakMemory();
    Measure m;
    m.name = QStringLiteral("scan-only baseline");
    const RoundTrips::Counts before = RoundTrips::counts();
    QElapsedTimer timer;
    timer.start();
    Transaction t = db.begin(TransactionMode::ReadOnly);
    for (const char* sql : kScans) {
        Statement s = t.prepare(QLatin1String(sql));
        const QString text = QLatin1String(sql);
        // Only the queries with a placeholder take the entity as their single parameter.
        Cursor c = text.contains(u'?') ? s.open({empresa}) : s.open();
        while (c.next())
            ++m.records;
    }
    // Committing inside the timed span makes the baseline include ending the transaction, as a
    // run's time does.
    t.commit();
    m.nanoseconds = timer.nsecsElapsed();
    m.trips = RoundTrips::counts() - before;
    m.peakMb = peakMemoryMb();
    return m;
}

struct Installation {
    QString embeddedIni;
    QString serverIni;
    qint64 commitmentEntries = 0;
};

// True only when the shell command exits with status 0.
bool run(const QString& command) {
    return std::system(command.toLocal8Bit().constData()) == 0;
}

// The demo installation of a scale, built once and kept in the data folder; its copy for the
// server belongs to the firebird user, as the server wants.
Installation prepare(const QString& dataFolder, int scale) {
    Installation inst;
    const QString folder = dataFolder + QStringLiteral("/escala-%1").arg(scale);
    const QString ready = folder + QStringLiteral("/.pronto");
    const QString dbFile = folder + QStringLiteral("/VOLD_8/DADOS/ARQ2009/VOLD2009.FDB");
    // The .pronto marker is written last. A folder without it, such as one from an interrupted
    // build, is removed and built again from scratch.
    if (!QFileInfo::exists(ready)) {
        QDir(folder).removeRecursively();
        out << "building the demo installation at scale " << scale << "..." << Qt::endl;
        DemoInstallation::Options o;
        o.folder = folder;
        o.scale = scale;
        DemoInstallation::build(o);
        const QString server = folder + QStringLiteral("/servidor");
        QDir().mkpath(server + QStringLiteral("/dados"));
        // Copies the year's database folder into servidor/dados and gives it to the firebird user.
        // It also sets mode 755 on the scale folder and on the data folder above it so the server
        // can reach the copy.
        run(QStringLiteral("cp -r '%1/VOLD_8/DADOS/ARQ2009' '%2/dados/' && chown -R "
                           "firebird:firebird '%2/dados' && chmod 755 '%3' '%2'")
                .arg(folder, server, dataFolder));
        QFile ini(server + QStringLiteral("/Vold.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[VOLD]\r\nAno=2009\r\nServidor=127.0.0.1\r\nSO_Servidor=LINUX\r\n"
                                 "Caminho_Base_Dados=%1/dados/\r\nDiretorio_Servidor=%1/dados/\r\n")
                      .arg(server)
                      .toLatin1());
        QFile(ready).open(QIODevice::WriteOnly);
    }
    inst.embeddedIni = folder + QStringLiteral("/Vold.ini");
    inst.serverIni = folder + QStringLiteral("/servidor/Vold.ini");
    // The count of commitment entries is read from the embedded copy on every call, whether the
    // installation was just built or already existed.
    Database db = Database::attach(dbFile);
    Transaction t = db.begin(TransactionMode::ReadOnly);
    inst.commitmentEntries =
        t.first(QStringLiteral("SELECT COUNT(*) AS N FROM DESPES"))->text("N").toLongLong();
    return inst;
}

// The entity with the most commitment entries: its EMPRESA and its CODAUDESP.
std::pair<QString, QString> largestEntity(Database& db) {
    // Counts DESPES rows per entity through the card's DESDIS row, largest first. The first row is
    // the entity with the most commitment entries; on a tie, the database's order decides.
    Transaction t = db.begin(TransactionMode::ReadOnly);
    const auto row = t.first(QStringLiteral(
        "SELECT E.EMPRESA, E.CODAUDESP, COUNT(*) AS N FROM DESPES P INNER JOIN DESDIS D ON "
        "D.FICHA = P.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA GROUP BY "
        "E.EMPRESA, E.CODAUDESP ORDER BY 3 DESC"));
    return {row->text("EMPRESA"), row->text("CODAUDESP")};
}

QString cell(double v, int width, int decimals = 0) {
    // Fixed decimals, right-aligned: cell(1234.5, 10, 1) gives "    1234.5". Wider text is not
    // cut.
    return QString::number(v, 'f', decimals).rightJustified(width);
}

void printRow(const Measure& m, double scanNs) {
    // ms/1000rec is ms * 1000 / records: 250 ms for 50000 records gives 5.00, and the column is
    // blank without records. "x scan" divides the row's time by the scan's: 600 ms against 300 ms
    // gives 2.00.
    const double ms = double(m.nanoseconds) / 1e6;
    out << m.name.leftJustified(20) << cell(ms, 10, 1) << cell(double(m.records), 10)
        << cell(double(m.trips.prepared), 9) << cell(double(m.trips.executed), 10)
        << cell(m.peakMb, 9, 1)
        << (m.records > 0 ? cell(ms * 1000.0 / double(m.records), 11, 2) : QString(11, u' '))
        << (scanNs > 0 ? cell(double(m.nanoseconds) / scanNs, 8, 2) : QString()) << "\n";
}

// One whole run: the files as the observer saw them, then the total.
std::vector<Measure> runOnce(Conexao& conexao, const RunChoices& choices, bool setBased,
                             bool endCheck) {
    // A new observer and GenerationRun for each repetition, so no counts carry over between runs.
    MeasuringObserver observer;
    SystemClock clock;
    GenerationRun generation(conexao, observer, clock, runGenerators());
    generation.setSetBasedReading(setBased);
    // The check every completed run ends with, as the front ends run it: its own row.
    Measure check, reconciliation;
    check.name = QStringLiteral("end-of-run check");
    // Of the check, the reconciliation with the database: the rest reads only files, beside it.
    reconciliation.name = QStringLiteral(" reconciliation");
    if (endCheck) {
        // Captures check and reconciliation by reference. Both outlive gerarClick, which calls the
        // check. The reconciliation's own time and trips come from the outcome, and its peak is
        // the check's, since both run together. Neither row gets records, so their ms/1000rec
        // stays blank.
        generation.setEndCheck([&check, &reconciliation](RunContext& c) {
            const RoundTrips::Counts before = RoundTrips::counts();
            QElapsedTimer timer;
            timer.start();
            const EndOfRunCheck::Outcome o = EndOfRunCheck::run(c, EndOfRunCheck::Options());
            check.nanoseconds = timer.nsecsElapsed();
            check.trips = RoundTrips::counts() - before;
            check.peakMb = peakMemoryMb();
            reconciliation.nanoseconds = o.reconciliationNs;
            reconciliation.trips = o.reconciliationTrips;
            reconciliation.peakMb = check.peakMb;
            return o.summary;
        });
    }
    QDir().mkpath(choices.outputFolder);
    resetPeakMemory();
    const RoundTrips::Counts before = RoundTrips::counts();
    QElapsedTimer timer;
    timer.start();
    // The total's time and trips cover the whole of gerarClick, the end-of-run check included.
    generation.gerarClick(choices);
    Measure total;
    total.name = QStringLiteral("total");
    total.nanoseconds = timer.nsecsElapsed();
    total.trips = RoundTrips::counts() - before;
    total.peakMb = peakMemoryMb();
    for (const Measure& m : observer.files)
        total.records += m.records;
    // The order is the files, then the check and reconciliation rows, then the total last. measure
    // takes rows.back() as the total.
    std::vector<Measure> rows = std::move(observer.files);
    if (endCheck) {
        rows.push_back(check);
        rows.push_back(reconciliation);
    }
    rows.push_back(total);
    return rows;
}

// The median time of each row over the repetitions (the machine's noise hits single runs); the
// counts are the same in every repetition, the peak memory is the highest seen.
Measure median(const std::vector<Measure>& runs) {
    // Name, records and trips come from the first run. Times {120, 100, 140} sort to {100, 120,
    // 140}, giving 120. With two runs, {100, 140} averages to 120. The peak is the highest seen.
    Measure m = runs.front();
    std::vector<qint64> times;
    for (const Measure& r : runs) {
        times.push_back(r.nanoseconds);
        m.peakMb = std::max(m.peakMb, r.peakMb);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    m.nanoseconds = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return m;
}

void measure(const QString& ini, const QString& mode, int scale, qint64 entries, int monthIndex,
             bool setBased, bool endCheck, int repetitions, const QString& outFolder) {
    Conexao conexao(ini);
    conexao.connect();
    const auto [empresa, codaudesp] = largestEntity(conexao.database());
    RunChoices choices;
    // The largest entity's CODAUDESP picks the entity the run exports, as the front ends choose
    // it.
    choices.entity = EntityList::find(EntityList::load(conexao.database()), codaudesp);
    choices.outputFolder = outFolder;
    choices.monthIndex = monthIndex;

    // Warms the caches as the run finds them, then alternates scan and run so that a slower
    // moment of the machine weighs on both alike.
    scanOnce(conexao.database(), empresa);
    std::vector<Measure> scans;
    std::vector<std::vector<Measure>> runs;
    for (int i = 0; i < repetitions; ++i) {
        scans.push_back(scanOnce(conexao.database(), empresa));
        runs.push_back(runOnce(conexao, choices, setBased, endCheck));
    }
    const Measure scan = median(scans);
    std::vector<Measure> rows;
    // Rows are matched by position and name, and the first run sets how many there are. A run with
    // a different file at that position is left out of that row's median.
    for (size_t row = 0; row < runs.front().size(); ++row) {
        std::vector<Measure> samples;
        for (const auto& run : runs) {
            if (row < run.size() && run[row].name == runs.front()[row].name)
                samples.push_back(run[row]);
        }
        rows.push_back(median(samples));
    }
    // Always the total, since runOnce pushes it last.
    const Measure& total = rows.back();

    out << "\nscale " << scale << " (" << entries << " commitment entries), entity " << empresa
        << " (CODAUDESP " << codaudesp << "), month " << (monthIndex + 1) << ", " << mode
        << ", delay " << RoundTrips::delay().count() << " us per round trip, "
        << (setBased ? "set-based" : "row-by-row") << " reading, "
        << (endCheck ? "with" : "without") << " the end-of-run check, median of " << repetitions
        << " run(s)\n";
    out << QStringLiteral("file").leftJustified(20) << QStringLiteral("ms").rightJustified(10)
        << QStringLiteral("records").rightJustified(10)
        << QStringLiteral("prepared").rightJustified(9)
        << QStringLiteral("executed").rightJustified(10)
        << QStringLiteral("peak MB").rightJustified(9)
        << QStringLiteral("ms/1000rec").rightJustified(11)
        << QStringLiteral("x scan").rightJustified(8) << "\n";
    const double scanNs = double(scan.nanoseconds);
    for (const Measure& m : rows)
        printRow(m, scanNs);
    // The run/scan ratio uses the median total and the median scan: 900 ms against 300 ms gives
    // 3.00.
    out << "scan-only baseline: " << QString::number(scanNs / 1e6, 'f', 1) << " ms, "
        << scan.records << " rows, " << scan.trips.total() << " round trips; run / scan = "
        << QString::number(double(total.nanoseconds) / scanNs, 'f', 2) << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QList<int> scales = {1, 10, 86};
    QString dataFolder = QDir::currentPath() + QStringLiteral("/bench-data");
    QStringList modes = {QStringLiteral("embutido"), QStringLiteral("servidor")};
    int delayUs = 0;
    // Month 6 by default; measure gets month - 1, and the header prints it back as month index +
    // 1.
    int month = 6;
    bool setBased = true;
    bool endCheck = true;
    int repetitions = 3;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == u"--escalas") {
            scales.clear();
            for (const QString& s : next.split(u','))
                scales << s.toInt();
            ++i;
        } else if (a == u"--dados") {
            dataFolder = QDir(next).absolutePath();
            ++i;
        } else if (a == u"--modos") {
            modes = next.split(u',');
            ++i;
        } else if (a == u"--atraso-us") {
            delayUs = next.toInt();
            ++i;
        } else if (a == u"--mes") {
            month = next.toInt();
            ++i;
        } else if (a == u"--repeticoes" && next.toInt() > 0) {
            repetitions = next.toInt();
            ++i;
        } else if (a == u"--linha-a-linha") {
            setBased = false;
        } else if (a == u"--sem-verificacao") {
            endCheck = false;
        } else {
            QTextStream(stderr) << "usage: vold-bench [--escalas 1,10,86] [--dados PASTA] [--modos "
                                   "embutido,servidor] [--atraso-us N] [--mes MM] [--repeticoes N] "
                                   "[--linha-a-linha] [--sem-verificacao]\n";
            return 2;
        }
    }
    QDir().mkpath(dataFolder);
    // Set once, before any scale, so every scan and run is measured with the same delay per round
    // trip that the header reports.
    RoundTrips::setDelay(std::chrono::microseconds(delayUs));
    try {
        for (int scale : scales) {
            const Installation inst = prepare(dataFolder, scale);
            for (const QString& mode : modes) {
                // Any mode other than "servidor" uses the embedded settings file.
                const bool server = mode == u"servidor";
                // Each scale and mode writes to its own folder, for example
                // bench-data/saida-10-servidor.
                measure(server ? inst.serverIni : inst.embeddedIni, mode, scale,
                        inst.commitmentEntries, month - 1, setBased, endCheck, repetitions,
                        dataFolder + QStringLiteral("/saida-%1-%2").arg(scale).arg(mode));
            }
        }
    } catch (const std::exception& e) {
        // An exception stops every remaining scale and mode and exits with 3.
        QTextStream(stderr) << "vold-bench: " << e.what() << "\n";
        return 3;
    }
    return 0;
}
