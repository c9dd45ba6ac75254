/*
 * Gives a test one connection, made on first use after its inserts are committed. From that
 * connection it builds either a RunContext for a single generator or a whole GenerationRun. The
 * context is built on the connection's database, so the destructor releases the context first.
 */
#include "support/RunFixture.h"

#include <stdexcept>

#include "app/EntityList.h"
#include "app/Generators.h"
#include "settings/DirectoryResolver.h"

RunFixture::RunFixture() = default;

RunFixture::~RunFixture() {
    // The context goes before the connection it was built on.
    context_.reset();
    conexao_.reset();
}

void RunFixture::addEntity(int empresa, const QString& nome, int tipo, int codaudesp) {
    tables.entity({.empresa = QString::number(empresa),
                   .nome = nome,
                   .tipo = QString::number(tipo),
                   .codaudesp = QString::number(codaudesp)});
}

void RunFixture::seedInstallation() {
    tables.client();
    inst.seedParamFiles();
}

Conexao& RunFixture::conexao() {
    if (!conexao_) {
        inst.closeDatabase();  // the test's own inserts are committed
        conexao_ = std::make_unique<Conexao>(inst.iniPath());
        conexao_->connect();
    }
    return *conexao_;
}

RunContext& RunFixture::context(const QString& codaudesp, int month) {
    Conexao& c = conexao();
    const auto entity = EntityList::find(EntityList::load(c.database()), codaudesp);
    if (!entity)
        throw std::runtime_error("no entity with CODAUDESP " + codaudesp.toStdString());
    context_ = std::make_unique<RunContext>(c.database(), observer, clock);
    context_->Exercicio = c.Exercicio();
    // Two digits with a leading zero: month 3 gives "03".
    context_->Mes = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    context_->entity = *entity;
    context_->CodEntidade = entity->text(QStringLiteral("CODAUDESP"));
    context_->dataFolder = DirectoryResolver::ResolveDiretorio(inst.iniPath(), QStringLiteral("D"));
    context_->arquivo().setFolder(inst.outputFolder());
    // Begun last, after every field of the context is set.
    context_->beginTransaction();
    return *context_;
}

GenerationRun::Result RunFixture::run(const QString& codaudesp, int month, bool ppa,
                                      bool balancete) {
    Conexao& c = conexao();
    RunChoices choices;
    // An unknown CODAUDESP leaves choices.entity empty instead of throwing as context() does.
    choices.entity = EntityList::find(EntityList::load(c.database()), codaudesp);
    choices.outputFolder = inst.outputFolder();
    // The run takes a zero-based index: month 1 is index 0.
    choices.monthIndex = month - 1;
    choices.ppa = ppa;
    choices.balancete = balancete;
    // A No is queued only when the test queued nothing, so the final question has an answer.
    if (observer.answers.empty())
        observer.expectQuestion(false);
    GenerationRun run(c, observer, clock, runGenerators());
    return run.gerarClick(choices);
}
