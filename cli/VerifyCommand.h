#pragma once

#include <QStringList>
#include <QTextStream>

// vold-tcmgo-cli verificar PASTA: checks the generated files of a folder and prints what it
// found. Exit status 0 with no blocking finding, 1 with any, 2 for a usage error, 3 when the
// folder cannot be read.
namespace VerifyCommand {

int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
// Checks the folder and prints the report; 0 with no blocking finding, 1 with any, 3 when it
// cannot be read.
int verify(const QString& folder, QTextStream& out, QTextStream& err);

}  // namespace VerifyCommand
