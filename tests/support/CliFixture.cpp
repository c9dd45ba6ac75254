/*
 * Seeds the installation that most command-line tests use and runs the command line in-process,
 * collecting its exit status and both output streams as text.
 */
#include "support/CliFixture.h"

#include <QTextStream>

#include "cli/CommandLine.h"
#include "support/EntityTables.h"
#include "support/TestInstallation.h"

void CliFixture::seedPrefectureAndCouncil(TestInstallation& inst) {
    EntityTables tables(inst);
    tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
    tables.entity({.empresa = "2", .nome = QStringLiteral("CÂMARA"), .codaudesp = "20"});
    tables.client();
    inst.seedParamFiles();
    // Closed so the command line attaches without the fixture's handle open.
    inst.closeDatabase();
}

CliFixture::Outcome CliFixture::run(const TestInstallation& inst, const QStringList& args) {
    Outcome r;
    QTextStream o(&r.out), e(&r.err);
    // --ini and the settings file go ahead of the test's arguments; the same path is also passed
    // as run's second argument.
    r.status = CommandLine::run(QStringList{QStringLiteral("--ini"), inst.iniPath()} + args,
                                inst.iniPath(), o, e);
    return r;
}
