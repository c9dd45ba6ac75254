#pragma once

#include <QStringList>
#include <QTextStream>

// vold-tcmgo-cli verificar PASTA: checks the court files of a folder, or of each subfolder of a
// batch run's output, and prints what it found. Exit status 0 with no blocking finding; 1 with
// any, or when there is no court file to check; 2 for a usage error; 3 when a folder cannot be
// read.
namespace VerifyCommand {

int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
// Checks the folder and prints the report, with the exit status run() gives.
int verify(const QString& folder, QTextStream& out, QTextStream& err);

}  // namespace VerifyCommand
