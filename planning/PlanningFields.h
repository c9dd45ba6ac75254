#pragma once

#include <QString>

class DbValue;

// The field rules of the annual planning file. Amounts are given as the data layer's plain text
// (regional separator, no trailing zeros, empty for null) and come out with a decimal point.
namespace PlanningFields {

// Municipality code: the first `width` characters, zeros in front up to the width.
QString municipalityCode(const QString& text, int width);
// CNPJ or CPF: ".", "-" and "/" removed, then the first `width` digits; not padded.
QString documentNumber(const QString& text, int width);
// The same without a cut.
QString documentDigits(const QString& text);

// Law number: zeros in front up to the width, or the first `width` characters. A result of
// blanks only sets *empty and gives zeros.
QString lawNumber(const QString& text, int width, bool* empty);
// Date: the first 8 characters (ddmmyyyy). An empty result sets *empty and gives "00000000".
QString date(const QString& text, bool* empty);
// Percentage: null gives "000.00"; otherwise three significant digits with two decimals, zeros in
// front up to 6. *fits is false when the value needs more than three integer digits; the text is
// then written in fixed notation all the same.
QString percentage(const DbValue& value, bool* fits);

// Program goal, financial value and allocation: zeros in front up to the width, or the first
// `width` characters; then a decimal point.
QString cutAmount(const QString& plain, int width);
// Physical goal: the first `width` characters, zeros in front up to the width; the separator
// stays.
QString physicalGoal(const QString& plain, int width);
// Revenue forecast: a signed amount of the width with a decimal point; an empty text sets
// *empty and gives zeros and ".00" ("000000000.00" in 12).
QString forecast(const QString& plain, int width, bool* empty);
// Total revenue: a decimal point, then zeros in front up to the width; the sign is not moved.
QString total(const QString& plain, int width);

}  // namespace PlanningFields
