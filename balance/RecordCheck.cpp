#include "balance/RecordCheck.h"

#include "output/Fields.h"
#include "run/RunContext.h"

bool RecordCheck::empty(const QString& value, const QString& table, const QString& field) {
    const bool blank = value.trimmed().isEmpty();
    if (blank)
        missing(table, field);
    return blank;
}

void RecordCheck::invalid(bool failed, const QString& table, const QString& field) {
    if (failed)
        c_.log_erro(type_, c_.SeqRegistro, table, field, 4);
}

void RecordCheck::missing(const QString& table, const QString& field) {
    c_.log_erro(type_, c_.SeqRegistro, table, field, 1);
}

QString RecordCheck::amount(const Decimal& value, const QString& table, const QString& field) {
    return Fields::signedAmount(
        c_.arquivo().fixedAmount(value, 9, type_, c_.SeqRegistro, table, field), 13);
}
