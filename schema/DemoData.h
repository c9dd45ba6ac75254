#pragma once

#include <QString>
#include <QtGlobal>
#include <random>

class DataPacket;
class Transaction;

// The synthetic municipality of the demo installation: deterministic from the seed, grown in
// proportion by the scale. Each area of the accounting fills its own tables.
namespace DemoData {

struct Context {
    Transaction& t;
    int year;
    int scale;
    std::mt19937& random;
};

void fill(Transaction& transaction, int year, int scale, quint32 seed);
// What the operator would type into the parameter windows after seeding.
void completeParamFiles(DataPacket* orgao, DataPacket* munic);

// An amount in cents as the text a NUMERIC parameter takes ("-12.05"), and a date as ISO text.
QString money(qint64 cents);
QString isoDate(int year, int month, int day);
// A CPF of nine digits or a CNPJ of twelve, with its two check digits appended.
QString withCheckDigits(const QString& digits);

// The kinds of budget alteration the demo enters (DESALD IE): numeric codes, as the AOC
// record writes them zero-filled to two digits.
inline const QString kSupplement = QStringLiteral("1");     // crédito suplementar
inline const QString kSpecialCredit = QStringLiteral("2");  // crédito especial
inline const QString kReduction = QStringLiteral("4");      // anulação de dotação

// The areas, in the order fill() calls them.
void fillEntities(Context& c);  // TABEMPRESA, CADCLI
void fillRevenue(Context& c);   // revenue headings, cards, receipts
void fillExpenses(Context& c);  // organs, actions, budget cards, alterations, commitments...
void fillPlanning(Context& c);  // budget laws, programs, actions, allocations, forecast
// Budget alterations, works and cancellations that show every record of AOC, COB and ANL.
void fillAlterations(Context& c);
void fillTreasury(Context& c);  // accounts, cash orders, extra-budgetary movements, invoices...
void fillPayments(Context& c);  // accounts, earlier-year commitments, liquidations, payments

}  // namespace DemoData
