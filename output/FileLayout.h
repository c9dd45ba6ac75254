#pragma once

#include <QString>
#include <vector>

// The court's layout of one fixed-width file: its record types and, for each, its length and every
// field's position, width and kind. The generators write what these tables state and the checker
// reads a delivered file against them.

enum class FieldKind {
    Literal,       // the characters of `literal`, as they stand
    Digits,        // digits only
    Text,          // any printable text
    Date,          // ddmmyyyy, a real day
    DateOrZeros,   // ddmmyyyy, a real day, or "00000000" where the layout writes zeros for none
    DateOrBlanks,  // ddmmyyyy, a real day, or eight blanks where the layout leaves none blank
    Amount,        // an optional leading "-", digits and at most one decimal separator
    Blanks,        // blanks only
    Sequence,      // the line's own number
};

// The decimal separator an amount field may carry.
enum class Separator { Comma, Point, Either };

// What a field means across the files of one delivery.
enum class FieldRole {
    None,
    TaxId,        // a CPF or a CNPJ
    EntityOrgan,  // the entity's organ code at the court
    Organ,        // a budget organ
    Unit,         // a budget unit of the organ before it
    WorkCode,     // a work's number (with WorkYear, or the number followed by the year)
    WorkYear,
    PeriodDate,  // a date of the reporting period, inside the fiscal year
};

struct FieldLayout {
    const char* name;
    int pos;  // 1-based column
    int width;
    FieldKind kind;
    const char* literal = nullptr;
    Separator separator = Separator::Comma;
    FieldRole role = FieldRole::None;
};

struct RecordLayout {
    const char* type;
    // The record's length; 0 for the planning file's lines, whose sequence grows at the end.
    int length;
    std::vector<FieldLayout> fields;
    // A line of the record type, blanks and the sequence stands for an empty list.
    bool placeholder = false;
};

struct FileLayout {
    QString code;  // "IDE", "ORGAO", "REC", … "PPALOA"
    std::vector<RecordLayout> records;
    bool trailer = true;        // the file ends with a record "99" carrying its line count
    bool lastLineOpen = false;  // the last line has no CR LF
    // The planning file's lines: a fixed part of this width, then the sequence without zeros.
    int variableSequenceAfter = 0;

    const RecordLayout* record(const QString& type) const;
};

// Builders of the fields the layout tables are written with.
namespace LayoutFields {

inline FieldLayout type(const char* t) {
    return {"TIPOREGISTRO", 1, 2, FieldKind::Literal, t};
}
inline FieldLayout lit(const char* name, int pos, int width, const char* value) {
    return {name, pos, width, FieldKind::Literal, value};
}
inline FieldLayout dig(const char* name, int pos, int width, FieldRole role = FieldRole::None) {
    return {name, pos, width, FieldKind::Digits, nullptr, Separator::Comma, role};
}
inline FieldLayout txt(const char* name, int pos, int width, FieldRole role = FieldRole::None) {
    return {name, pos, width, FieldKind::Text, nullptr, Separator::Comma, role};
}
inline FieldLayout dateOrZeros(const char* name, int pos) {
    return {name, pos, 8, FieldKind::DateOrZeros};
}
inline FieldLayout blanks(int pos, int width) {
    return {"BRANCOS", pos, width, FieldKind::Blanks};
}

}  // namespace LayoutFields
