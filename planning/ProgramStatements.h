#pragma once

#include <QStringList>
#include <vector>

#include "db/DbRow.h"
#include "db/KeyedRows.h"
#include "db/Statement.h"

class Transaction;

// The queries run once per program, action or element of the planning file, prepared once per
// file: the actions of a program, the expense elements of an action, the sources of an element.
// Read set-based, each is also read once for every program, action or element, grouped first
// by that key, and a key's rows are taken from there.
class ProgramStatements {
public:
    ProgramStatements(Transaction& transaction, bool setBased);

    std::vector<DbRow> actionsOf(const QString& program);
    // The seven codes of the action.
    std::vector<DbRow> elementsOf(const QStringList& action);
    // The seven codes of the action and the element.
    std::vector<DbRow> sourcesOf(const QStringList& element);

private:
    std::vector<DbRow> rowsOf(Statement& perKey, const KeyedRows& all, const QStringList& key);

    Statement actions_;
    Statement elements_;
    Statement sources_;
    bool setBased_;
    KeyedRows allActions_, allElements_, allSources_;
};
