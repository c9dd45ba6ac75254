/*
 * Turns database text into the exact text of planning file fields. The callers supply the widths
 * from the layout, and turn the empty and fits flags into reports.
 */
#include "planning/PlanningFields.h"

#include "db/DbValue.h"
#include "output/Fields.h"
#include "output/NumberFormat.h"

namespace PlanningFields {

QString municipalityCode(const QString& text, int width) {
    return Fields::number(text.left(width), width);
}

QString documentDigits(const QString& text) {
    QString digits = text;
    // "123.456.789-01" becomes "12345678901"; any other character stays.
    digits.remove(u'.').remove(u'-').remove(u'/');
    return digits;
}

QString documentNumber(const QString& text, int width) {
    return documentDigits(text).left(width);
}

QString lawNumber(const QString& text, int width, bool* empty) {
    // "45" in a width of 6 becomes "000045", while "1234567" becomes "123456", keeping the left
    // part.
    const QString fitted = text.size() < width ? Fields::number(text, width) : text.left(width);
    *empty = fitted.trimmed().isEmpty();
    return *empty ? QString(width, u'0') : fitted;
}

QString date(const QString& text, bool* empty) {
    // "05032024" stays as it is; anything past 8 characters is dropped.
    const QString cut = text.left(8);
    *empty = cut.trimmed().isEmpty();
    return *empty ? QStringLiteral("00000000") : cut;
}

QString percentage(const DbValue& value, bool* fits) {
    *fits = true;
    if (value.isNull())
        return QStringLiteral("000.00");
    const QString fixed = value.toDecimal().fixedText(3, NumberFormat::decimalSeparator(), fits);
    return Fields::withPoint(Fields::number(fixed, 6));
}

QString cutAmount(const QString& plain, int width) {
    // Longer text loses its rightmost characters before the point is placed.
    const QString fitted = plain.size() < width ? Fields::number(plain, width) : plain.left(width);
    return Fields::withPoint(fitted);
}

QString physicalGoal(const QString& plain, int width) {
    return Fields::number(plain.left(width), width);
}

QString forecast(const QString& plain, int width, bool* empty) {
    *empty = plain.trimmed().isEmpty();
    if (*empty)
        return Fields::number(QStringLiteral(".00"), width);
    return Fields::withPoint(Fields::signedAmount(plain, width));
}

QString total(const QString& plain, int width) {
    return Fields::number(Fields::withPoint(plain), width);
}

}  // namespace PlanningFields
