#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "db/DbRow.h"

class KeyedRows;
class RecordCheck;
class RunContext;

// What the liquidation and payment files (LQD, ALQ, OPS, AOP) share: the classification block of
// the appropriation card, the commitment's appropriation of origin in its earlier format, the
// period filter and the creditor of a payment order.
namespace SettlementFields {

// The nine classification codes of the card aliased `card`, each null piece replaced by zeros
// of its width, except PODER and ORGAO, which come as stored.
QString classificationColumns(QChar card);
// The same codes as GROUP BY expressions.
QString classificationGrouping(QChar card);
// DOTORIG2001 for a card flagged EXTRA 'S' with a ledger account beginning 3211: the commitment's
// CODLO_ANT, CFPRO_ANT and CATEC_ANT in the earlier format, each missing piece as zeros so the
// code keeps its 21 characters; 21 zeros for every other card. Three columns SEM_CODLO_ANT,
// SEM_CFPRO_ANT and SEM_CATEC_ANT say (1) which of them such a card's commitment lacks.
QString originColumns(QChar card, QChar commitment);
// The earlier-format pieces as GROUP BY expressions.
QString originGrouping(QChar commitment);

// The month condition on a date column: " AND EXTRACT(MONTH FROM col) = ? " with Mes bound for a
// monthly entity, the four months of the period spelled out for the others.
QString periodFilter(const RunContext& c, const char* dateColumn);
// The values the period filter binds: {Mes} or nothing.
QStringList periodParams(const RunContext& c);

// The dates and creditor of a payment order's share: the order, the commitment number (null
// matches null) and the entity whose card holds the commitment.
extern const char* const kCreditorQuery;
// The parameter a commitment number of a row binds where null matches null: SQL NULL for null.
QString nullableParam(const DbRow& row, const QString& column);

// A query on the payment shares read for every order with a share in the period at once:
// "FROM RATEIO_PAGAMENTO R " becomes every row of those orders, whatever the row's own date, as
// a lookup of a period's share by its order finds nothing elsewhere. The restriction binds
// periodOrdersParams first.
QString inPeriodOrders(const RunContext& c, QString sql);
QStringList periodOrdersParams(const RunContext& c);
// What the creditor query finds for every share of those orders, keyed by order (K_ORDPG) and
// commitment number (K_NEMPG, null matching null).
void loadPeriodCreditors(RunContext& c, const QString& empresa, KeyedRows* creditors);

// The classification codes of a row as read; a row the lookup did not find gives empty codes.
struct Classification {
    QString programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento;

    // Reads and checks the nine codes (code 1 when empty), then the sub-element "00" (code 4).
    static Classification read(const DbRow* row, RecordCheck& check);
    QStringList values() const;
    // The 25 characters as read, each code in its field (RecordCheck::cardCodes).
    QString text(RecordCheck& check) const;
    // With an organ "99" replaced by the entity's court code, then padded to 2.
    QString textWithOrgan(const QString& codaudesp, RecordCheck& check) const;
};

// DOTORIG2001 of a row as read (empty when there is no row); each earlier-format column the
// commitment lacks is logged (code 1, DESPES) in the order CODLO_ANT, CFPRO_ANT, CATEC_ANT.
QString originCode(const DbRow* row, RecordCheck& check);
// DOTORIG2001 in its 21 columns: blanks when there is no row.
QString originField(const QString& origin, RecordCheck& check);

// The first row of the creditor query.
struct Creditor {
    QString dtempenho, dtop, nome, tipo, insmf;

    static Creditor of(const std::optional<DbRow>& row);
    // The commitment and order dates, each checked.
    void checkDates(RecordCheck& check) const;
    // Name (first 50 characters), type and CPF/CNPJ checked; an empty type is logged only when
    // asked (a "0" type always is).
    void checkParty(RecordCheck& check, bool emptyTypeLogged) const;
    QString nomeField() const;  // the first 50 characters, blanks up to 50
    // The commitment and order dates, zeros for a creditor not found.
    QString datesField(RecordCheck& check) const;
    // The type in its column, a blank for a creditor not found.
    QString tipoField(RecordCheck& check) const;
    // Digits only, zeros in front up to 14; more digits are written whole and logged.
    QString cpfCnpjField(RecordCheck& check) const;
};

}  // namespace SettlementFields
