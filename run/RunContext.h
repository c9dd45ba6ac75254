#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "db/DbRow.h"
#include "db/Transaction.h"
#include "output/Clock.h"
#include "output/OutputFile.h"
#include "output/Progress.h"
#include "output/RunObserver.h"
#include "params/DataPacket.h"
#include "run/CourtFile.h"
#include "run/ReportingPeriod.h"

class Database;

// The state every generator of a run reads and writes: the period, the chosen entity, the run's
// transaction, the current output file and the two progress bars. Generators are functions over
// it, one unit per file.
class RunContext {
public:
    RunContext(Database& database, RunObserver& observer, const Clock& clock);

    // Period state.
    QString Exercicio;          // fiscal year, at most four characters
    QString Mes;                // "01".."12"
    QString CodEntidade;        // CODAUDESP of the chosen entity, as text
    DbRow entity;               // the chosen entity's row of TABEMPRESA
    bool balanceGroup = false;  // the run writes the monthly files of Mes
    QString dataFolder;         // the year's data folder, where the parameter files are
    // Generators that can read a file's lookups with one grouped query per level, held in
    // memory for that file, do so; off, they look up every row with a statement of its own, as
    // the reference reading that both must match byte for byte.
    bool setBasedReading = true;

    // The parameter files. A run reads and checks both before its first file, so a broken one
    // stops it before anything is written; a generator called outside a run reads them itself.
    void loadParamFiles();
    void forgetParamFiles();
    DataPacket orgaoFile() const;
    DataPacket municFile() const;

    // The months this run reports, by the entity's TIPO and Mes.
    ReportingPeriod period() const;

    // The entity's rows of the period: `head` binds the entity's EMPRESA and ends in its
    // conditions; the period's months and the fiscal year of `date` follow, then `tail`.
    std::vector<DbRow> periodRows(const QString& head, const QString& date, const QString& tail);

    // Characters 3 and 4 of the year.
    QString twoDigitYear() const { return Exercicio.mid(2, 2); }
    // The entity's TIPO: 1 reports monthly, any other value by four-month period.
    bool isMonthly() const;
    static bool reportsMonthly(const DbRow& entity);

    // The run's read-only snapshot: every query of a run, its end-of-run check included, sees
    // the database as it was when the run began.
    Transaction& transaction() { return *transaction_; }
    // When the run's snapshot began.
    QDateTime snapshotTime() const { return snapshotTime_; }
    void beginTransaction();
    void endTransaction();

    // Opens the declared file of this period (its name and log name from the declaration's
    // rules) as the current output file, its records composed against the declared layout.
    void openFile(const CourtFile& file);

    OutputFile& arquivo() { return arquivo_; }
    const OutputFile& arquivo() const { return arquivo_; }
    Progress& p1() { return p1_; }
    Progress& p2() { return p2_; }
    RunObserver& observer() { return observer_; }
    const Clock& clock() const { return clock_; }
    QDate today() const { return clock_.today(); }

    // Shorthands for the current output file.
    void log_erro(const QString& recordType, int sequence, const QString& table,
                  const QString& field, int code) {
        arquivo_.log_erro(recordType, sequence, table, field, code);
    }

private:
    std::optional<DataPacket> orgao_;
    std::optional<DataPacket> munic_;
    Database& database_;
    RunObserver& observer_;
    const Clock& clock_;
    std::unique_ptr<Transaction> transaction_;
    QDateTime snapshotTime_;
    OutputFile arquivo_;
    Progress p1_;
    Progress p2_;
};
