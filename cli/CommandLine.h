#pragma once

#include <QStringList>
#include <QTextStream>

// vold-tcmgo-cli [--ini ARQUIVO] --orgao CODIGO --mes MM --saida PASTA [--ppa] [--balancete]
//                [--compactar] [--verificar]
// vold-tcmgo-cli verificar PASTA
// Exit status: 0 the run completed; 1 a check of the run failed, the entity code matches no
// entity or --verificar found something blocking; 2 usage error; 3 environment error (database,
// folder, SQL, parameter file) or an archive that --compactar could not write. "todos" entities
// or several months make a batch run (BatchRun), whose status is the worst of its runs.
namespace CommandLine {

// `arguments` without the program name; `defaultIni` is the settings file beside the executable.
int run(const QStringList& arguments, const QString& defaultIni, QTextStream& out,
        QTextStream& err);

extern const char* const kUsage;

}  // namespace CommandLine
