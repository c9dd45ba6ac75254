#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "db/DbRow.h"
#include "db/SqlQuery.h"

class KeyedRows;
class Record;
class RecordCheck;
class RunContext;

// What the liquidation and payment files (LQD, ALQ, OPS, AOP) share: the classification block of
// the appropriation card, the commitment's appropriation of origin in its earlier format, the
// period filter and the creditor of a payment order.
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

// The reporting period's condition on a date column, " AND EXTRACT(MONTH FROM col) … ", and the
// values it binds (ReportingPeriod::inPeriod).
QString periodFilter(const RunContext& c, const char* dateColumn);
QStringList periodParams(const RunContext& c);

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

// The classification codes of a row as read; a row the lookup did not find gives empty codes.
struct Classification {
    QString programa, poder, orgao, funcao, subfuncao, natureza, projativ, elemento, subelemento;

    // Reads and checks the nine codes (code 1 when empty), then the sub-element "00" (code 4);
    // `check` is the record's (Record or RecordCheck).
    template <class Check>
    static Classification read(const DbRow* row, Check& check);
    QStringList values() const;
    // The same with an organ "99" replaced by the entity's court code.
    QStringList valuesWithOrgan(const QString& codaudesp) const;
    // The 25 characters as read, each code in its field (RecordCheck::cardCodes).
    QString text(RecordCheck& check) const;
    // With an organ "99" replaced by the entity's court code, then padded to 2.
    QString textWithOrgan(const QString& codaudesp, RecordCheck& check) const;
    // The codes in their fields of a record, each as read.
    void put(Record& r) const;
    // The codes in their fields of a record, an organ "99" replaced by the entity's court code,
    // the organ zero-filled as a number.
    void putWithOrgan(Record& r, const QString& codaudesp) const;
};

// DOTORIG2001 of a row as read (empty when there is no row); each earlier-format column the
// commitment lacks is logged (code 1, DESPES) in the order CODLO_ANT, CFPRO_ANT, CATEC_ANT.
template <class Check>
QString originCode(const DbRow* row, Check& check);
// DOTORIG2001 in its 21 columns: blanks when there is no row.
QString originField(const QString& origin, RecordCheck& check);
// The same in its field of a record.
void putOrigin(Record& r, const QString& origin);

// The first row of the creditor query.
struct Creditor {
    QString dtempenho, dtop, nome, tipo, insmf;

    static Creditor of(const std::optional<DbRow>& row);
    // The commitment and order dates, each checked.
    template <class Check>
    void checkDates(Check& check) const;
    // Name (first 50 characters), type and CPF/CNPJ checked; an empty type is logged only when
    // asked (a "0" type always is).
    template <class Check>
    void checkParty(Check& check, bool emptyTypeLogged) const;
    QString nomeField() const;  // the first 50 characters, blanks up to 50
    // The commitment and order dates, zeros for a creditor not found.
    QString datesField(RecordCheck& check) const;
    // The type in its column, a blank for a creditor not found.
    QString tipoField(RecordCheck& check) const;
    // Digits only, zeros in front up to 14; more digits are written whole and logged.
    QString cpfCnpjField(RecordCheck& check) const;
    // The dates in their fields of a record (DTEMPENHO, DTOP), zeros for a creditor not found.
    void putDates(Record& r) const;
    // Name, type and CPF/CNPJ in their fields (NOMECREDOR, TIPOCREDOR, CPFCNPJ).
    void putParty(Record& r) const;
};

}  // namespace SettlementFields
