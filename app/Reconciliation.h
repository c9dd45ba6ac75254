#pragma once

#include <QString>
#include <vector>

#include "output/Decimal.h"
#include "output/LayoutCheck.h"

class RunContext;
class Transaction;

// Holds a delivery's files against the database they were written from: each file's totals
// against totals read straight from the source tables under the same entity and period rules,
// without the joins and lookups that can leave rows out or count them twice; the period's rows
// that no record reports (cards whose action or unit is not registered, commitments without a
// date or card, liquidations of a commitment not found…), each with the keys the accountant
// looks it up by; and the totals a file's layout makes true between its own records. Everything
// it finds is a warning: the files are well formed, the data needs a look.
class Reconciliation {
public:
    static constexpr const char* kRule = "conferencia";

    // The entity and period of the delivery, as the run had them.
    struct Period {
        QString empresa;    // TABEMPRESA EMPRESA
        QString exercicio;  // the fiscal year, four digits
        QString mes;        // "01".."12"
        bool monthly = true;

        QString firstMonth() const;  // the month, or the first of its four-month period
        QString lastMonth() const;
        QString twoDigitYear() const { return exercicio.mid(2, 2); }
    };

    // One field's total over a file's records of one type, beside the database's.
    struct Total {
        QString file;        // "DSP0309.TXT"
        QString recordType;  // "10"
        QString field;       // "TOTALACAO"
        Decimal fileTotal;
        Decimal databaseTotal;

        Decimal difference() const { return fileTotal + -databaseTotal; }
        bool agrees() const { return fileTotal == databaseTotal; }
    };

    // A revenue card whose receipts REC leaves out: it shares its heading with the card the
    // file reports.
    struct LeftOutCard {
        QString file;     // "REC0309.txt"
        QString heading;  // RECDIS CODRE, "1112.02.00"
        QString ficha;
        Decimal collected;    // in the period
        Decimal accumulated;  // before it
    };

    struct Result {
        std::vector<Total> totals;  // in the run's order of the files
        std::vector<Finding> findings;
        std::vector<LeftOutCard> leftOutCards;
    };

    // Reads in the run's transaction, for its entity and period, the files of `folder`.
    static Result check(RunContext& context, const QString& folder);
    // Reads in `transaction`; a file of the delivery that is not in the folder is left out
    // (the delivery check reports it missing).
    static Result check(Transaction& transaction, const Period& period, const QString& folder);

    // An amount as the findings show it: "-1234,50".
    static QString amountText(const Decimal& value);
};
