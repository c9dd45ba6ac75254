#pragma once

#include <QString>
#include <QStringList>

#include "output/Decimal.h"

class RunContext;

// The checks of one record of a monthly file: each problem is logged under the record's type and
// the sequence number the record will carry, and the generator goes on with the value it has.
class RecordCheck {
public:
    RecordCheck(RunContext& context, QString recordType)
        : c_(context), type_(std::move(recordType)) {}

    // Code 1 when the value is blank after trimming; answers whether it was.
    bool empty(const QString& value, const QString& table, const QString& field);
    // Code 4 when the condition holds.
    void invalid(bool failed, const QString& table, const QString& field);
    // Code 1 for a value known to be missing.
    void missing(const QString& table, const QString& field);

    // A money amount of these files: two decimals at nine significant digits with the regional
    // separator (never replaced here), zeros after the sign up to 13. An integer part beyond nine
    // digits is written whole in fixed notation and logged with code 4 under table and field.
    QString amount(const Decimal& value, const QString& table, const QString& field);

    // A number or code in its field (OutputFile::fitted): an empty value fills the field, a value
    // wider than it is written whole and logged with code 4 under table and field. A number is
    // zero-filled; a text code is written as read.
    QString number(const QString& value, int width, const QString& table, const QString& field);
    QString code(const QString& value, int width, const QString& table, const QString& field);
    // A value the generator has already fitted, written as it stands: logged with code 4 when it
    // is wider than its field.
    QString asFitted(const QString& value, int width, const QString& table, const QString& field);
    // The classification block of an appropriation card (DESDIS): program, organ, unit,
    // function, subfunction, the action's nature and number (seven codes, 17 columns), then
    // element and sub-element when given (nine codes, 25 columns), each in its field as `code`
    // writes it; the organ is zero-filled as a number when `organNumber`.
    QString cardCodes(const QStringList& codes, bool organNumber);

    const QString& recordType() const { return type_; }

private:
    RunContext& c_;
    QString type_;
};
