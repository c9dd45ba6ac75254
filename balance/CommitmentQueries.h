#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/DbRow.h"

class RecordCheck;
class RunContext;
class Statement;

// What the commitment files (EMP and ANL) share: commitment entries DESPES A on their cards
// DESDIS B, keyed by the nine classification codes and the commitment number.
namespace CommitmentQueries {

// The select list of the classification and the commitment number, the action number under the
// given alias: "SELECT B.PROGRAMA AS CODPROGRAMA,...,A.NEMPG AS NROEMPENHO,".
QString select(const char* numberAlias);
// "AND B.PROGRAMA = ? ... AND SUBSTRING(B.CATEC FROM 11 FOR 2) = ? ": nine values.
extern const char* const kClassificationKey;
// The classification key followed by "AND A.NEMPG = ? ": ten values.
QString commitmentKey();
// "GROUP BY B.PROGRAMA,...,SUBSTRING(B.CATEC FROM 11 FOR 2),": each query adds its tail.
extern const char* const kGrouping;
// The texts kGrouping groups by, one by one: a query read for every commitment at once carries
// their shape (see KeyedRows::shapeColumns).
extern const QStringList kGroupedTexts;

// The condition that follows "WHERE B.EMPRESA = ": the entity, its budgetary cards, the period
// of the entry's date when asked for, and the fiscal year; with the values it binds.
struct Base {
    QString sql;
    QStringList params;
};
Base base(const RunContext& c, bool period);

// The nine classification codes and the commitment number of a row, as read.
struct Key {
    QString programa, poder, orgao, funcao, subfuncao, natureza, numero, elemento, subelemento,
        nempg;

    static Key of(const DbRow& row, const QString& numberAlias);
    // The nine codes, then the number.
    QStringList classificationValues() const;
    QStringList values() const { return classificationValues() << nempg; }
    // The 25 characters of the classification block, as read, each code in its field
    // (RecordCheck::cardCodes).
    QString classification(RecordCheck& check) const;
};

// The checks of the classification block and of the commitment number, in the order of the
// files' logs; `subelement` and `nempg` are the texts each record type tests.
void checkKey(RunContext& c, const Key& k, const QString& recordType, const QString& subelement,
              const QString& nempg);
// A sum of VADEM: fixed text at nine digits, a comma, zeros after the sign up to 13.
QString amount(RunContext& c, const DbValue& value, const QString& recordType);

}  // namespace CommitmentQueries
