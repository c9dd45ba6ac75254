#pragma once

#include <QString>

#include "output/Decimal.h"

class Record;

// The amount and code rules of the expenditure files (DSP and EMP). Their amounts always carry a
// comma, whatever the regional separator.
namespace ExpenseAmounts {

// Money text already in fixed notation: "." becomes ",", then zeros after the sign up to 13.
QString amount13(const QString& fixedText);
// Appropriation plus the supplements, reductions, commitments and cancellations up to the limit
// month, each signed as stored (reductions and cancellations are negative).
Decimal accumulatedTotal(const Decimal& appropriation, const Decimal& supplements,
                         const Decimal& reductions, const Decimal& commitments,
                         const Decimal& cancellations);

// Creditor type: CODTIP 1 (natural person) gives "2", 2 (company) gives "1", anything else "0".
QString creditorType(const QString& codtip);
// CPF/CNPJ without ".", "-" and "/", zeros in front up to 14, never cut.
QString cpfCnpj(const QString& insmf);
// Digits of a CPF/CNPJ without its separators.
QString cpfCnpjDigits(const QString& insmf);
// The same in its field of a record: the digits zero-filled to the field's width; more digits
// are written whole and logged with code 4 (DESFOR, INSMF).
void putCpfCnpj(Record& r, const char* field, const QString& insmf);
// Commitment number: first six characters, zeros in front up to 6.
QString commitmentNumber6(const QString& nempg);
// The same in its field of a record: a number longer than the field, which the field cuts to its
// first characters, is logged with code 4 (DESPES, NEMPG).
void putCommitmentNumber(Record& r, const char* field, const QString& nempg);

}  // namespace ExpenseAmounts
