/*
 * Builds one line of an output file from the record description in the file's layout. Each setter
 * finds the field's slot by name, formats the value by the rule it names (through Fields or the
 * OutputFile's own fitting) and stores it. Any problem is logged at once to the file's error log,
 * under loggedAs_ and the current sequence. text() then walks the layout in order and fills unset
 * literal, blank and sequence fields itself, and write() hands the line to the OutputFile, which
 * advances the sequence.
 */
#include "output/Record.h"

#include <stdexcept>

#include "output/Fields.h"
#include "output/NumberFormat.h"
#include "output/OutputFile.h"

namespace {

// Layout mistakes are faults in the generator, not in the data, so they throw std::logic_error
// instead of going to the error log.
[[noreturn]] void programmingError(const QString& what) {
    throw std::logic_error(what.toStdString());
}

}  // namespace

Record::Record(OutputFile& file, const QString& type) : Record(file, type, type) {}

Record::Record(OutputFile& file, const QString& type, const QString& loggedAs)
    : file_(file), type_(type), loggedAs_(loggedAs) {
    const FileLayout* layout = file.layout();
    // A file opened without a layout, or a type missing from its layout, is refused at
    // construction; the message then names the file instead of the layout code.
    layout_ = layout ? layout->record(type) : nullptr;
    if (!layout_)
        programmingError(QStringLiteral("Registro %1 fora do leiaute de %2")
                             .arg(type, layout ? layout->code : file.NomeArquivo()));
    // One empty optional per layout field; an empty slot means not yet given, which find and
    // text() both rely on.
    values_.resize(layout_->fields.size());
}

// The number is not stored but read from the file each time, so log lines and the Sequence field
// carry the number the record gets when written, as long as no other record of the file is written
// first.
int Record::sequence() const {
    return file_.sequence();
}

// Example: with fields A, B, A and nothing given, find("A") returns 0; after slot 0 is set it
// returns 2; once both are set it returns 0 with allGiven true.
size_t Record::find(const char* field, bool* allGiven) const {
    // A name may repeat in a record (an amount written twice): the first one not yet given, or
    // the first of them once all are.
    std::optional<size_t> first;
    for (size_t i = 0; i < layout_->fields.size(); ++i) {
        if (qstrcmp(layout_->fields[i].name, field) != 0)
            continue;
        if (!values_[i]) {
            *allGiven = false;
            return i;
        }
        if (!first)
            first = i;
    }
    if (!first)
        programmingError(QStringLiteral("Campo %1 fora do registro %2 de %3")
                             .arg(QLatin1String(field), type_, file_.layout()->code));
    *allGiven = true;
    return *first;
}

// Refuses a further value for a name once all its fields are given, so a field already given is
// never overwritten.
size_t Record::slot(const char* field) const {
    bool allGiven = false;
    const size_t i = find(field, &allGiven);
    if (allGiven)
        programmingError(QStringLiteral("Campo %1 do registro %2 dado duas vezes")
                             .arg(QLatin1String(field), type_));
    return i;
}

// Uses find, not slot, so it still answers after every field of that name is given.
int Record::width(const char* field) const {
    bool allGiven = false;
    return layout_->fields[find(field, &allGiven)].width;
}

Record& Record::put(const char* field, QString value) {
    values_[slot(field)] = std::move(value);
    return *this;
}

void Record::log(const QString& table, const QString& column, int code) {
    file_.log_erro(loggedAs_, sequence(), table, column, code);
}

// Each value is made for the field it fills: a name that repeats in a record may stand for
// fields of different widths.
Record& Record::text(const char* field, const QString& value) {
    const size_t i = slot(field);
    values_[i] = Fields::text(value, layout_->fields[i].width);
    return *this;
}

Record& Record::number(const char* field, const QString& value, const QString& table,
                       const QString& column) {
    const size_t i = slot(field);
    // Passing true makes fitted zero-fill an empty value; table and column only label the code 4
    // line written when the value is too wide.
    values_[i] =
        file_.fitted(value, layout_->fields[i].width, true, loggedAs_, sequence(), table, column);
    return *this;
}

Record& Record::code(const char* field, const QString& value, const QString& table,
                     const QString& column) {
    const size_t i = slot(field);
    values_[i] =
        file_.fitted(value, layout_->fields[i].width, false, loggedAs_, sequence(), table, column);
    return *this;
}

Record& Record::amount(const char* field, const Decimal& value, const QString& table,
                       const QString& column) {
    const size_t i = slot(field);
    const FieldLayout& f = layout_->fields[i];
    // Precision 9 applies to every amount, whatever the field's width; the separator is replaced
    // afterwards only where the layout fixes one, otherwise the regional one from fixedAmount
    // stays.
    QString text = file_.fixedAmount(value, 9, loggedAs_, sequence(), table, column);
    if (f.separator == Separator::Comma)
        text = Fields::withComma(text);
    else if (f.separator == Separator::Point)
        text = Fields::withPoint(text);
    // The width is applied after the separator is chosen, so the separator counts toward it.
    values_[i] = Fields::signedAmount(text, f.width);
    return *this;
}

Record& Record::formatted(const char* field, const QString& value) {
    return put(field, value);
}

Record& Record::checked(const char* field, const QString& value, const QString& table,
                        const QString& column) {
    const size_t i = slot(field);
    // The value is stored whole even when too wide; the log line is its only trace.
    invalid(value.size() > layout_->fields[i].width, table, column);
    values_[i] = value;
    return *this;
}

bool Record::empty(const QString& value, const QString& table, const QString& column) {
    // A value of only spaces counts as missing, the same as an empty one.
    const bool blank = value.trimmed().isEmpty();
    if (blank)
        missing(table, column);
    return blank;
}

void Record::invalid(bool failed, const QString& table, const QString& column) {
    if (failed)
        log(table, column, 4);
}

void Record::missing(const QString& table, const QString& column) {
    log(table, column, 1);
}

QString Record::text() const {
    QString line;
    for (size_t i = 0; i < layout_->fields.size(); ++i) {
        const FieldLayout& f = layout_->fields[i];
        if (values_[i]) {
            line += *values_[i];
            continue;
        }
        // Only literal, blank and sequence fields fill themselves; any other field left unset is a
        // generator error and throws.
        switch (f.kind) {
            case FieldKind::Literal:
                line += QLatin1String(f.literal);
                break;
            case FieldKind::Blanks:
                line += Fields::vazio(f.width);
                break;
            case FieldKind::Sequence:
                line += Fields::sequence(sequence());
                break;
            default:
                programmingError(QStringLiteral("Campo %1 do registro %2 de %3 sem valor")
                                     .arg(QLatin1String(f.name), type_, file_.layout()->code));
        }
    }
    // Layouts that number lines at the end get the bare sequence appended after all fields, with
    // no padding.
    if (file_.layout()->variableSequenceAfter > 0)
        line += QString::number(sequence());
    return line;
}

void Record::write() {
    file_.writeRecord(text());
}
