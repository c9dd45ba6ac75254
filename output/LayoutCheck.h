#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "output/FileLayout.h"

// One thing a check found in a delivered file.
struct Finding {
    enum class Severity { Blocking, Warning };
    Severity severity;
    QString rule;
    QString file;
    int line = 0;  // 1-based; 0 for the file as a whole
    QString field;
    QString message;
    QString record;  // the line's text as it stands, control characters shown as "·"

    bool blocking() const { return severity == Severity::Blocking; }
};

// One line of a checked file.
struct CheckedLine {
    int number = 0;
    QString text;
    const RecordLayout* layout = nullptr;
    bool wellFormed = false;  // of a known type and length, every field of its kind

    // The field's text; empty when the line is too short to hold it.
    QString field(const FieldLayout& f) const { return text.mid(f.pos - 1, f.width); }
};

// Reads one file's bytes against its layout: line ends, control bytes, record types and lengths,
// the kind of every field, the sequence of the lines and the trailer; and warns of tax ids whose
// check digits are wrong, of amounts of a billion or more and, with the fiscal year given, of the
// period's dates outside it.
namespace LayoutCheck {

// Rule names, as the reports print them.
inline constexpr const char* kLength = "tamanho-do-registro";
inline constexpr const char* kType = "tipo-de-registro";
inline constexpr const char* kFieldKind = "tipo-do-campo";
inline constexpr const char* kSequence = "sequencia";
inline constexpr const char* kTrailer = "trailer";
inline constexpr const char* kLineEnd = "fim-de-linha";
inline constexpr const char* kControl = "caractere-de-controle";
inline constexpr const char* kTaxId = "cpf-cnpj";
inline constexpr const char* kLargeAmount = "valor-alto";
inline constexpr const char* kOutsideYear = "data-fora-do-exercicio";

struct Result {
    std::vector<Finding> findings;
    std::vector<CheckedLine> lines;
};

Result check(const FileLayout& layout, const QByteArray& bytes, const QString& fileName,
             int fiscalYear = 0);

// True for a CPF of 11 digits or a CNPJ of 14 (a CPF with three zeros in front too) whose check
// digits are right and whose digits are not all the same.
bool validTaxId(const QString& digits);
// The two check digits of a CPF's first nine digits or of a CNPJ's first twelve.
QString checkDigits(const QString& digits);

// The line's text for a report: every control character shown as "·".
QString printable(const QString& text);

}  // namespace LayoutCheck
