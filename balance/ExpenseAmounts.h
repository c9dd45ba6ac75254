#pragma once

#include <QString>

#include "output/Decimal.h"

class Record;

// The amount and code rules of the expenditure files (DSP and EMP). Their amounts always carry a
// comma, whatever the regional separator: their layouts say so, and Record::amount writes it.
namespace ExpenseAmounts {

// Appropriation plus the supplements, reductions, commitments and cancellations up to the limit
// month, each signed as stored (reductions and cancellations are negative).
Decimal accumulatedTotal(const Decimal& appropriation, const Decimal& supplements,
                         const Decimal& reductions, const Decimal& commitments,
                         const Decimal& cancellations);

// Creditor type: CODTIP 1 (natural person) gives "2", 2 (company) gives "1", anything else "0".
QString creditorType(const QString& codtip);
// Digits of a CPF/CNPJ without its separators.
QString cpfCnpjDigits(const QString& insmf);
// The CPF/CNPJ in its field of a record: the digits zero-filled to the field's width (14); more
// digits are written whole, never cut, and logged with code 4 (DESFOR, INSMF).
void putCpfCnpj(Record& r, const char* field, const QString& insmf);
// The commitment number in its field of a record: its first characters up to the field's width
// (6), zeros in front; a longer number, which the field cuts, is logged with code 4 (DESPES,
// NEMPG).
void putCommitmentNumber(Record& r, const char* field, const QString& nempg);

}  // namespace ExpenseAmounts
