#pragma once

#include <QStringList>
#include <QTextStream>

// vold-tcmgo-cli comparar A B: what changed from delivery A to delivery B of the same period (each
// a folder or a ZIP archive), file by file. Exit status 0 when they are identical, 1 when they
// differ, 2 for a usage error, 3 when either cannot be read.
namespace CompareCommand {

int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace CompareCommand
