#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "db/DbRow.h"
#include "db/SqlQuery.h"

class KeyedRows;
class Record;
class RunContext;

// What the liquidation and payment files (LQD, ALQ, OPS, AOP) share: the classification block of
// the appropriation card and the commitment's appropriation of origin in its earlier format as
// their queries select them, the payment shares of the period's orders and the creditor of a
// payment order.
namespace SettlementFields {

// The nine classification codes of the card aliased `card`, each null piece replaced by zeros
// of its width, except PODER and ORGAO, which come as stored.
QString classificationColumns(QChar card);
// The same codes as GROUP BY expressions (CommitmentQueries::grouping), joined with commas.
QString classificationGrouping(QChar card);
// DOTORIG2001 for a card flagged EXTRA 'S' with a ledger account beginning 3211: the commitment's
// CODLO_ANT, CFPRO_ANT and CATEC_ANT in the earlier format, each missing piece as zeros so the
// code keeps its 21 characters; 21 zeros for every other card. Three columns SEM_CODLO_ANT,
// SEM_CFPRO_ANT and SEM_CATEC_ANT say (1) which of them such a card's commitment lacks.
QString originColumns(QChar card, QChar commitment);
// The earlier-format pieces as GROUP BY expressions, one by one and joined with commas.
QStringList originTerms(QChar commitment);
QString originGrouping(QChar commitment);

// The payment shares R, every one of them.
extern const char* const kShares;
// The payment shares R of every order with a share in the period, whatever the share's own date,
// as a lookup of a period's share by its order finds nothing elsewhere: what a query read for
// every share of the period at once reads instead of kShares; with the values it binds.
SqlCondition periodOrderShares(const RunContext& c);

// The dates and creditor of a payment order's share: the order, the commitment number (null
// matches null) and the entity whose card holds the commitment.
SqlQuery creditorQuery();
// The parameter a commitment number of a row binds where null matches null: SQL NULL for null.
QString nullableParam(const DbRow& row, const QString& column);
// What the creditor query finds for every share of the period's orders (periodOrderShares),
// keyed by order (K_ORDPG) and commitment number (K_NEMPG, null matching null).
void loadPeriodCreditors(RunContext& c, const QString& empresa, KeyedRows* creditors);

// The first row of the creditor query.
struct Creditor {
    QString dtempenho, dtop, nome, tipo, insmf;

    static Creditor of(const std::optional<DbRow>& row);
    // The commitment and order dates, each checked.
    void checkDates(Record& r) const;
    // Name (as its field writes it), type (empty, or "0") and CPF/CNPJ checked.
    void checkParty(Record& r) const;
    // The dates in their fields (DTEMPENHO, DTOP), zeros for a creditor not found.
    void putDates(Record& r) const;
    // Name, type and CPF/CNPJ in their fields (NOMECREDOR, TIPOCREDOR, CPFCNPJ).
    void putParty(Record& r) const;
};

}  // namespace SettlementFields
