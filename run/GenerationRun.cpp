/*
 * Drives one generation run from the operator's choices. gerarClick checks the entity, folder,
 * selection, entity table and parameter files in that order, stopping at the first failure. It
 * then tries the folder lock, sizes the progress bars and calls generate. generate writes an
 * in-progress manifest, runs the planning file and then the balance files, and saves the manifest
 * as complete with each completed file's size and hash. Any exception during generation abandons
 * the file being written and is rethrown as RunFailed; otherwise the optional end check runs and
 * the operator is asked whether to pack.
 */
#include "run/GenerationRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "params/ParamFiles.h"
#include "run/OutputFolderLock.h"
#include "settings/Conexao.h"
#include "settings/DirectoryResolver.h"

namespace {

QString failureText(const RunFailure& f) {
    // When fileName is set, the text adds that this file was deleted and that the files before it
    // are complete. generate fills fileName from the output file's abandon().
    QString text = QStringLiteral("A geração dos arquivos foi interrompida: ") + f.message;
    if (!f.fileName.isEmpty()) {
        text += QStringLiteral(
                    "\nO arquivo %1, que estava sendo gerado, foi apagado; os "
                    "arquivos gerados antes dele estão completos.")
                    .arg(f.fileName);
    }
    return text;
}

}  // namespace

// Because RunFailed is an EnvironmentError, callers that catch that type also catch a failed run,
// while failure_ keeps the structured details.
RunFailed::RunFailed(const RunFailure& failure)
    : EnvironmentError(failureText(failure)), failure_(failure) {}

const QString GenerationRun::kCaption = QStringLiteral("Atenção");

namespace {

// Ends the run's transaction whichever way the run leaves.
class TransactionScope {
public:
    explicit TransactionScope(RunContext& c) : c_(c) { c_.beginTransaction(); }
    // Also runs after gerarClick's own endTransaction on the success path. Exceptions are
    // swallowed because a destructor throwing while an exception unwinds would terminate the
    // program.
    ~TransactionScope() {
        try {
            c_.endTransaction();
        } catch (...) {
        }
    }

private:
    RunContext& c_;
};

void ensureWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) {
        throw EnvironmentError(
            QStringLiteral("A pasta onde os arquivos serão gerados não existe: ") + folder);
    }
    // Ask the folder itself: permission bits do not tell the whole story (network shares,
    // read-only mounts, a process with other rights).
    QTemporaryFile probe(folder + QStringLiteral(".vold-XXXXXX"));
    // The permission bits are checked first, and the probe is opened only when they allow writing.
    if (!info.isWritable() || !probe.open()) {
        throw EnvironmentError(
            QStringLiteral("Sem permissão para gravar na pasta onde os arquivos serão gerados: ") +
            folder);
    }
}

}  // namespace

GenerationRun::GenerationRun(Conexao& conexao, RunObserver& observer, const Clock& clock,
                             RunGenerators generators)
    : conexao_(conexao),
      observer_(observer),
      context_(conexao.database(), observer_, clock),
      generators_(std::move(generators)) {}

QString GenerationRun::asFolder(const QString& folder) {
    // Empty text and text already ending in either separator come back unchanged. "C:/out" gains
    // the native separator so file names can be appended directly.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

bool GenerationRun::check(int number, bool failed, const QString& message) {
    if (!failed)
        return true;
    // Each failed check shows its warning and records its number in the result. Because gerarClick
    // chains the checks with ||, only the first failure is shown.
    observer_.showMessage({kCaption, message, MessageIcon::Warning});
    result_.outcome = Outcome::CheckFailed;
    result_.failedCheck = number;
    return false;
}

QString GenerationRun::finalQuestion(const EndCheck& check) {
    // With no blocking problems the plain success question is asked. Otherwise the question names
    // the count and the affected files.
    if (check.blocking == 0)
        return QStringLiteral("Arquivos Gerados Com Sucesso!\rDeseja compacta-los?");
    return QStringLiteral(
               "Os arquivos foram gerados, mas a verificação encontrou %1 problema(s) "
               "bloqueante(s) em %2: o TCM-GO rejeitará esses arquivos.\rDeseja compacta-los "
               "assim mesmo?")
        .arg(check.blocking)
        .arg(check.blockingFiles.join(QStringLiteral(", ")));
}

GenerationRun::Result GenerationRun::gerarClick(const RunChoices& choices) {
    // The result is reset so that a second click on the same object starts from an empty result.
    result_ = Result();
    context_.p1().setPosition(0);
    context_.p2().setPosition(0);
    context_.Exercicio = conexao_.Exercicio();
    // Parameter files from an earlier run are dropped so the ones checked below are read afresh.
    context_.forgetParamFiles();
    // The transaction opens before the checks because checks 4 and 5 query tabempresa through it.
    TransactionScope scope(context_);
    Transaction& t = context_.transaction();

    if (!check(1, !choices.entity.has_value(), QStringLiteral("Orgão Obrigatório!")) ||
        !check(2, choices.outputFolder.isEmpty(),
               QStringLiteral("Selecione a Pasta onde os Arquivos serão Gerados!")) ||
        !check(3, !choices.ppa && !choices.balancete,
               QStringLiteral("Selecione os Arquivos que serão Gerados!")) ||
        !check(4,
               t.first(QStringLiteral("select * from tabempresa where tipo is null")).has_value(),
               QStringLiteral("Tipo das Entidades não Definidos!")) ||
        !check(
            5,
            t.first(QStringLiteral("select * from tabempresa where codaudesp is null")).has_value(),
            QStringLiteral("Relacionamento entre Entidade e Orgão não Definidos!"))) {
        return result_;
    }
    const QString dataFolder =
        DirectoryResolver::ResolveDiretorio(conexao_.iniPath(), QStringLiteral("D"));
    // These checks test only that the files exist. Their contents are read by loadParamFiles
    // below.
    if (!check(6, !QFile::exists(dataFolder + ParamFiles::kOrgaoFile),
               QStringLiteral("Arquivo de Paramêtro do Arquivo Orgao.txt não encontrado!")) ||
        !check(7, !QFile::exists(dataFolder + ParamFiles::kMunicFile),
               QStringLiteral("Arquivo de Paramêtro do PPA não encontrado!"))) {
        return result_;
    }

    // Both parameter files are read and checked before anything is written or the list emptied.
    context_.dataFolder = dataFolder;
    context_.loadParamFiles();
    context_.entity = *choices.entity;
    context_.balanceGroup = choices.balancete;
    context_.CodEntidade = choices.entity->text(QStringLiteral("CODAUDESP"));
    const QString folder = asFolder(choices.outputFolder);
    context_.arquivo().setFolder(folder);
    // A folder another run is writing is left alone before anything of this run shows. A folder
    // that cannot hold the lock file is reported by the run's folder check, as a failed run.
    OutputFolderLock lock;
    // Busy is the only lock outcome that stops the run here. generate takes the lock itself
    // whenever this attempt left it unlocked.
    if (QFileInfo(folder).isDir() && lock.tryLock(folder) == OutputFolderLock::Outcome::Busy)
        throw OutputFolderLock::busyError(folder);
    // Drops the completed paths kept from an earlier run before this run reports its files.
    observer_.clear();
    observer_.runStarted();

    // If planning is chosen and declared with 11 steps, and three balance files take one step
    // each, the overall bar's maximum becomes 14.
    if (choices.ppa && generators_.planning)
        context_.p2().setMaximum(generators_.planning->runSteps);
    if (choices.balancete)
        context_.p2().setMaximum(context_.p2().maximum() + balanceSteps());
    observer_.processEvents();
    // generate rethrows failures as RunFailed and gerarClick does not catch them. The end check,
    // the question and packing therefore follow only a run that completed.
    generate(choices, folder, lock);
    if (endCheck_) {
        result_.check = endCheck_(context_);
        result_.check.ran = true;
    }
    context_.endTransaction();
    observer_.runFinished();

    // The question defaults to no, and it carries a warning icon when the end check found blocking
    // problems.
    result_.packRequested =
        observer_.askYesNo({kCaption, finalQuestion(result_.check),
                            result_.check.blocking > 0 ? MessageIcon::Warning : MessageIcon::None},
                           false);
    if (result_.packRequested && packer_)
        packer_(context_);
    return result_;
}

DeliveryManifest GenerationRun::manifest(const RunChoices& choices) const {
    DeliveryManifest m;
    m.exercicio = context_.Exercicio;
    m.ppa = choices.ppa;
    m.balancete = choices.balancete;
    if (choices.balancete) {
        // monthIndex is zero-based, so index 2 gives mes "03".
        m.mes = QStringLiteral("%1").arg(choices.monthIndex + 1, 2, 10, QChar(u'0'));
        // The covered months come from ReportingPeriod for that month, using context_.isMonthly().
        m.months = ReportingPeriod(choices.monthIndex + 1, context_.isMonthly()).months();
    }
    m.empresa = context_.entity.text(QStringLiteral("EMPRESA"));
    m.codaudesp = context_.entity.text(QStringLiteral("CODAUDESP"));
    m.nome = context_.entity.text(QStringLiteral("NOME")).trimmed();
    // started is read while the manifest is being built, before any court file is written.
    m.started = context_.clock().now();
    return m;
}

void GenerationRun::generate(const RunChoices& choices, const QString& folder,
                             OutputFolderLock& lock) {
    try {
        ensureWritableFolder(folder);
        if (!lock.isLocked())
            lock.lock(folder);
        // Whatever the folder held is no delivery from here on, until this run completes.
        DeliveryManifest m = manifest(choices);
        // Saved in progress before the first file. A run that dies leaves a manifest that is not
        // complete.
        m.save(folder);
        if (choices.ppa)
            runPlanning();
        if (choices.balancete)
            runBalance(choices.monthIndex);
        // Each file as it was written, hashed on the way out; one this run did not write
        // through its output file is read back.
        for (const QString& path : observer_.completed()) {
            const OutputFile::Written* w = context_.arquivo().written(path);
            m.files.push_back(
                w ? DeliveryManifest::File{QFileInfo(path).fileName(), w->size, w->sha256}
                  : DeliveryManifest::describe(path));
        }
        m.ended = context_.clock().now();
        m.state = DeliveryManifest::State::Complete;
        // The second save replaces the in-progress manifest with the complete one listing every
        // file.
        m.save(folder);
    } catch (const std::exception& e) {
        RunFailure failure;
        // An EnvironmentError's message is used as it is. Any other exception's what() text is
        // converted from the local 8-bit encoding.
        const auto* environment = dynamic_cast<const EnvironmentError*>(&e);
        failure.message = environment ? environment->message() : QString::fromLocal8Bit(e.what());
        // abandon() gives the name of the file that was being written, which failureText reports
        // as deleted.
        failure.fileName = context_.arquivo().abandon();
        observer_.runFailed(failure);
        // The observer hears of the failure first, then the caller gets RunFailed. As it unwinds
        // through gerarClick, TransactionScope ends the transaction.
        throw RunFailed(failure);
    }
}

void GenerationRun::runPlanning() {
    const CourtFile* ppa = generators_.planning;
    if (!ppa)
        return;
    // p1 is sized to the planning steps, and the generator advances it.
    context_.p1().setMaximum(ppa->runSteps);
    const QString folder = context_.arquivo().folder();
    // Any earlier planning log and planning file are removed first. The log path is "log_erro_"
    // plus the expanded log rule plus ".dat", for example "log_erro_PPALOA{AAAA}.dat" with the
    // year filled in.
    QFile::remove(folder + QStringLiteral("log_erro_") +
                  ppa->logName(context_.Mes, context_.Exercicio) + QStringLiteral(".dat"));
    QFile::remove(folder + ppa->fileName(context_.Mes, context_.Exercicio));
    ppa->generate(context_);
}

int GenerationRun::balanceSteps() const {
    int steps = 0;
    for (const CourtFile* f : generators_.balance)
        steps += f->runSteps;
    return steps;
}

void GenerationRun::runBalance(int monthIndex) {
    // Mes is set before any balance file is generated, so every balance file's name rule gets the
    // same two-digit month.
    context_.Mes = QStringLiteral("%1").arg(monthIndex + 1, 2, 10, QChar(u'0'));
    context_.p2().reset(balanceSteps());
    for (const CourtFile* f : generators_.balance) {
        f->generate(context_);
        // Here the overall bar advances once per balance file.
        context_.p2().step();
    }
}
