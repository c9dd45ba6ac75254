#pragma once

#include <QStringList>
#include <QTextStream>

// vold-tcmgo-cli [--ini ARQUIVO] --orgao CODIGO --mes MM --saida PASTA [--ppa] [--balancete]
//                [--compactar] [--verificar]
// vold-tcmgo-cli [--ini ARQUIVO] verificar PASTA | entidades
// vold-tcmgo-cli --help | -h | --ajuda
// Exit status: 0 the run completed with nothing blocking, or the usage was asked for; 1 a check
// of the run failed, the entity code matches no entity or the check of the written files found
// something blocking; 2 usage error; 3 environment error (database, folder, SQL, parameter file)
// or an archive that --compactar could not write. "todos" entities or several months make a batch
// run (BatchRun), whose status is the worst of its runs.
namespace CommandLine {

// `arguments` without the program name; `defaultIni` is the settings file beside the executable.
int run(const QStringList& arguments, const QString& defaultIni, QTextStream& out,
        QTextStream& err);

extern const char* const kUsage;

}  // namespace CommandLine
