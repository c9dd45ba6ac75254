#pragma once

#include <QString>

#include "output/Decimal.h"

class RunContext;

// The checks of one record of the liquidation, payment and earlier-year files: each problem is
// logged under the record's type and the sequence number the record will carry, and the
// generator goes on with the value it has.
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

    const QString& recordType() const { return type_; }

private:
    RunContext& c_;
    QString type_;
};
