#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "output/Decimal.h"
#include "output/FileLayout.h"

class OutputFile;

// One record of the current output file, composed against its layout. The generator hands each
// field's value by the layout's field name, with the rule that fills it; the record takes the
// width from the layout, fills the type, the blank runs and the sequence itself, and writes the
// fields in the layout's order. A value that does not fit is logged with code 4 under the record
// and the source table and column given, in the one place each rule says.
//
// Problems are logged as the values are handed, so a generator states its checks in the order
// its log lists them.
class Record {
public:
    // A record of the given type of the file's layout, numbered with the file's next sequence.
    Record(OutputFile& file, const QString& type);
    // The same, its problems logged under another label than its type: one that names the two
    // types a generator chooses between.
    Record(OutputFile& file, const QString& type, const QString& loggedAs);

    // Text: cut to the width or padded with blanks on the right.
    Record& text(const char* field, const QString& value);
    // A number: zeros in front up to the width; an empty value gives zeros; a value wider than
    // the field is written whole and logged.
    Record& number(const char* field, const QString& value, const QString& table,
                   const QString& column);
    // A code written as read: an empty or blank value gives blanks; a value wider than the field
    // is written whole and logged.
    Record& code(const char* field, const QString& value, const QString& table,
                 const QString& column);
    // A money amount: two decimals at nine significant digits (an integer part beyond nine
    // digits is written whole in fixed notation and logged), the field's separator (the
    // regional one where the layout allows either), zeros after the sign up to the width.
    Record& amount(const char* field, const Decimal& value, const QString& table,
                   const QString& column);
    // A value its generator formatted by the file's own rule, written as it stands.
    Record& formatted(const char* field, const QString& value);
    // The same, logged when it is wider than its field.
    Record& checked(const char* field, const QString& value, const QString& table,
                    const QString& column);

    // Code 1 when the value is blank after trimming; answers whether it was.
    bool empty(const QString& value, const QString& table, const QString& column);
    // Code 4 when the condition holds.
    void invalid(bool failed, const QString& table, const QString& column);
    // Code 1 for a value known to be missing.
    void missing(const QString& table, const QString& column);

    const QString& type() const { return type_; }
    int sequence() const;
    // The width of the next field of that name to be given (of the first, once all are).
    int width(const char* field) const;
    // The record's text: every field in the layout's order, then the line's number where the
    // file numbers its lines at the end.
    QString text() const;
    // Writes the record to the file, which advances its sequence.
    void write();

private:
    // The field of that name to be given next, or the first of them once all are given (then
    // `allGiven`); a name the record does not have is a programming error.
    size_t find(const char* field, bool* allGiven) const;
    size_t slot(const char* field) const;
    Record& put(const char* field, QString value);
    void log(const QString& table, const QString& column, int code);

    OutputFile& file_;
    QString type_;
    QString loggedAs_;
    const RecordLayout* layout_;
    std::vector<std::optional<QString>> values_;
};
