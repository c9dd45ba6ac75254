#include "support/CliFixture.h"

#include <QTextStream>

#include "cli/CommandLine.h"
#include "support/TestInstallation.h"

void CliFixture::seedPrefectureAndCouncil(TestInstallation& inst) {
    inst.exec(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES "
                       "(1, 'PREFEITURA', 1, 1)"));
    inst.exec(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES "
                       "(2, 'CÂMARA', 1, 20)"));
    inst.exec(QStringLiteral("INSERT INTO CADCLI (CLNT1) VALUES ('GOIÁS')"));
    inst.seedParamFiles();
    inst.closeDatabase();
}

CliFixture::Outcome CliFixture::run(const TestInstallation& inst, const QStringList& args) {
    Outcome r;
    QTextStream o(&r.out), e(&r.err);
    r.status = CommandLine::run(QStringList{QStringLiteral("--ini"), inst.iniPath()} + args,
                                inst.iniPath(), o, e);
    return r;
}
