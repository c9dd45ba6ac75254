#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "balance/CardCodes.h"
#include "db/DbRow.h"
#include "db/KeyedRows.h"

class Record;
class RunContext;

// What the commitment files (EMP and ANL) share: commitment entries DESPES A on their cards
// DESDIS B, keyed by the nine classification codes and the commitment number. The classification
// block's grouping serves the payment files (SettlementFields) as well.
namespace CommitmentQueries {

// The nine classification codes of the card B, as the queries select and compare them.
QStringList classificationCodes();
// The select items of the classification and the commitment number, the action number under the
// given alias: "B.PROGRAMA AS CODPROGRAMA", …, "A.NEMPG AS NROEMPENHO".
QStringList select(const char* numberAlias);
// The nine classification columns of select("PROJATIV") as a reading of every key finds them.
std::vector<KeyedRows::Column> classificationColumns();
// "B.PROGRAMA = ?" … "SUBSTRING(B.CATEC FROM 11 FOR 2) = ?": nine values.
QStringList classificationKey();
// The classification key, then "A.NEMPG = ?": ten values.
QStringList commitmentKey();
// The classification's twelve grouped expressions on the card `card`; each query adds its own
// after them. These are also the texts whose shape a query read for every key at once carries.
QStringList grouping(QChar card = u'B');

// The entries of the entity's budgetary cards in the fiscal year, of the reporting period when
// asked for, on the entry `commitment` and its card `card`; with the values the conditions bind.
struct Base {
    QStringList where;
    QStringList params;
};
Base base(const RunContext& c, bool period, QChar commitment = u'A', QChar card = u'B');

// The nine classification codes and the commitment number of a row, as read.
struct Key {
    CardCodes codes;
    QString nempg;

    static Key of(const DbRow& row, const QString& numberAlias);
    // The nine codes, then the number.
    QStringList classificationValues() const;
    QStringList values() const { return classificationValues() << nempg; }
};

// The checks of the classification block and of the commitment number, in the order of the
// files' logs; `subelement` and `nempg` are the texts each record type tests.
void checkKey(Record& r, const Key& k, const QString& subelement, const QString& nempg);
// A sum of VADEM in its amount field.
void putAmount(Record& r, const char* field, const DbValue& value);

}  // namespace CommitmentQueries
