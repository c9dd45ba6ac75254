/*
 * Wraps the run's error log and the output file's fitting for one record, tagging every log with
 * the record type and the context's current SeqRegistro. The check methods only log, while amount,
 * number, code and cardCodes return the text to write.
 */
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
    // fixedAmount formats the value at nine significant digits and logs an overflow; signedAmount
    // then fills the result to 13 characters.
    return Fields::signedAmount(
        c_.arquivo().fixedAmount(value, 9, type_, c_.SeqRegistro, table, field), 13);
}

QString RecordCheck::number(const QString& value, int width, const QString& table,
                            const QString& field) {
    return c_.arquivo().fitted(value, width, true, type_, c_.SeqRegistro, table, field);
}

QString RecordCheck::code(const QString& value, int width, const QString& table,
                          const QString& field) {
    return c_.arquivo().fitted(value, width, false, type_, c_.SeqRegistro, table, field);
}

QString RecordCheck::cardCodes(const QStringList& codes, bool organNumber) {
    struct Piece {
        int width;
        const char* column;
    };
    // The widths add up to 17 for the first seven pieces and 25 for all nine. The loop stops at
    // whichever is shorter, the list or nine.
    static const Piece pieces[] = {{4, "PROGRAMA"}, {2, "PODER"},     {2, "ORGAO"},
                                   {2, "FUNCAO"},   {3, "SUBFUNCAO"}, {1, "PROJATIV"},
                                   {3, "PROJATIV"}, {6, "CATEC"},     {2, "CATEC"}};
    const QString table = QStringLiteral("DESDIS");
    QString text;
    for (int i = 0; i < int(codes.size()) && i < 9; ++i) {
        const Piece& p = pieces[i];
        // Index 1 is the organ, the only piece that may be zero-filled.
        text += i == 1 && organNumber ? number(codes[i], p.width, table, QLatin1String(p.column))
                                      : code(codes[i], p.width, table, QLatin1String(p.column));
    }
    return text;
}

QString RecordCheck::asFitted(const QString& value, int width, const QString& table,
                              const QString& field) {
    // The value is returned unchanged even when the log fires.
    invalid(value.size() > width, table, field);
    return value;
}
