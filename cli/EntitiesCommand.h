#pragma once

#include <QStringList>
#include <QTextStream>
#include <vector>

#include "db/DbRow.h"

// vold-tcmgo-cli [--ini ARQUIVO] entidades: every entity of TABEMPRESA with the code --orgao takes
// (CODAUDESP), its own number (EMPRESA), how it reports (monthly or by four-month period) and its
// name. Exit status 0, 2 for a usage error, 3 when the database cannot be read.
namespace EntitiesCommand {

int run(const QStringList& arguments, const QString& ini, QTextStream& out, QTextStream& err);

// The list as both `entidades` and an unknown --orgao code print it.
QString table(const std::vector<DbRow>& entities);

}  // namespace EntitiesCommand
