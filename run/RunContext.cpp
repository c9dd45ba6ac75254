/*
 * Holds the state that a run's generators share. The period comes from Mes and the entity's TIPO.
 * periodRows builds its statements inside the run's snapshot transaction. The parameter files are
 * cached between loadParamFiles and forgetParamFiles; without the cache they are read again on
 * every call.
 */
#include "run/RunContext.h"

#include "db/Database.h"
#include "params/ParamFiles.h"

RunContext::RunContext(Database& database, RunObserver& observer, const Clock& clock)
    : database_(database),
      observer_(observer),
      clock_(clock),
      arquivo_(observer, clock),
      p1_(observer, ProgressBar::File),
      p2_(observer, ProgressBar::Run) {}

void RunContext::openFile(const CourtFile& file) {
    // The names come from Mes and Exercicio, so both must be set before a file is opened.
    arquivo_.open(file.fileName(Mes, Exercicio), file.logName(Mes, Exercicio), &file.layout);
}

bool RunContext::reportsMonthly(const DbRow& entity) {
    // An entity row without TIPO counts as reporting by four-month period.
    return entity.has(QStringLiteral("TIPO")) && entity.text(QStringLiteral("TIPO")) == u"1";
}

bool RunContext::isMonthly() const {
    return reportsMonthly(entity);
}

ReportingPeriod RunContext::period() const {
    return ReportingPeriod(Mes.toInt(), isMonthly());
}

std::vector<DbRow> RunContext::periodRows(const QString& head, const QString& date,
                                          const QString& tail) {
    const SqlCondition months = period().inPeriod(date);
    Statement rows = transaction().prepare(head + QStringLiteral(" AND ") + months.text +
                                           QStringLiteral(" AND EXTRACT(YEAR FROM ") + date +
                                           QStringLiteral(") = ?") + tail);
    // Bindings are EMPRESA, then the period's months, then Exercicio for the year. Head must
    // therefore hold exactly one placeholder, and tail gets none.
    return rows.rows(QStringList{entity.text(QStringLiteral("EMPRESA"))} + months.params +
                     QStringList{Exercicio});
}

void RunContext::beginTransaction() {
    // transaction() dereferences transaction_ without a check, so it needs beginTransaction first
    // and no endTransaction in between.
    transaction_ = std::make_unique<Transaction>(database_.begin(TransactionMode::Snapshot));
    snapshotTime_ = QDateTime::currentDateTime();
}

void RunContext::endTransaction() {
    // A second call finds no transaction and does nothing.
    if (transaction_)
        transaction_->commit();
    transaction_.reset();
}

void RunContext::loadParamFiles() {
    forgetParamFiles();
    DataPacket orgao = ParamFiles::loadOrgao(dataFolder);
    DataPacket munic = ParamFiles::loadMunic(dataFolder);
    // Both files are read before either is stored, so a failed read leaves the cache empty rather
    // than half filled.
    orgao_ = std::move(orgao);
    munic_ = std::move(munic);
}

void RunContext::forgetParamFiles() {
    orgao_.reset();
    munic_.reset();
}

DataPacket RunContext::orgaoFile() const {
    return orgao_ ? *orgao_ : ParamFiles::loadOrgao(dataFolder);
}

DataPacket RunContext::municFile() const {
    return munic_ ? *munic_ : ParamFiles::loadMunic(dataFolder);
}
