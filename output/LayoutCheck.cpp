/*
 * Validates a delivered fixed-width file against a FileLayout and collects findings. check()
 * builds a FileChecker whose run() splits the bytes into lines and decodes each with
 * Win1252::decode. For every line it checks the line ending, the record type, the length and
 * sequence, the kind of each field and any control bytes, then keeps the line in the result. After
 * the last line it checks where the trailer sits. Structural faults are blocking; implausible data
 * (tax ids, large amounts, dates outside the year) only warns. run() moves its Result out, so a
 * FileChecker is built for a single run.
 */
#include "output/LayoutCheck.h"

#include <QDate>
#include <QSet>

#include "output/Win1252.h"

namespace {

using Severity = Finding::Severity;

// An empty string is rejected, so a missing sequence or an empty id never passes as digits.
bool allDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Rejects repeated-digit ids such as 11111111111, whose check digits would otherwise come out
// right; an empty string never reaches front() because the loop does not run.
bool allSame(const QString& s) {
    for (QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

bool validCpf(const QString& s) {
    return s.size() == 11 && allDigits(s) && !allSame(s) &&
           LayoutCheck::checkDigits(s.left(9)) == s.mid(9);
}

bool validCnpj(const QString& s) {
    return s.size() == 14 && allDigits(s) && !allSame(s) &&
           LayoutCheck::checkDigits(s.left(12)) == s.mid(12);
}

// The kind a field should have, in words for a finding's message; the Amount wording names the
// separator the layout allows.
QString kindName(const FieldLayout& f) {
    switch (f.kind) {
        case FieldKind::Literal:
            return QStringLiteral("o literal \"%1\"").arg(QString::fromLatin1(f.literal));
        case FieldKind::Digits:
            return QStringLiteral("dígitos");
        case FieldKind::Text:
            return QStringLiteral("texto");
        case FieldKind::Date:
            return QStringLiteral("uma data ddmmaaaa");
        case FieldKind::DateOrZeros:
            return QStringLiteral("uma data ddmmaaaa ou zeros");
        case FieldKind::DateOrBlanks:
            return QStringLiteral("uma data ddmmaaaa ou brancos");
        case FieldKind::Amount:
            return f.separator == Separator::Comma   ? QStringLiteral("um valor com vírgula")
                   : f.separator == Separator::Point ? QStringLiteral("um valor com ponto")
                                                     : QStringLiteral("um valor");
        case FieldKind::Blanks:
            return QStringLiteral("brancos");
        case FieldKind::Sequence:
            return QStringLiteral("o número da linha");
    }
    return {};
}

// Read as day, month and year; QDate rejects impossible days, so 31022023 (31 February) fails
// while 29022024 passes.
bool validDate(const QString& v) {
    if (v.size() != 8 || !allDigits(v))
        return false;
    return QDate(v.mid(4, 4).toInt(), v.mid(2, 2).toInt(), v.left(2).toInt()).isValid();
}

// Accepts an optional leading minus, digits, and one separator of the allowed kind with a digit
// before it and not at the end. For example "-12,50" passes, while ",5", "12,", "-", "1,2,3" and
// blanks fail; with Point, "1,5" fails.
bool validAmount(const QString& v, Separator sep) {
    int digits = 0;
    bool separatorSeen = false;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'-' && i == 0) {
        } else if ((c == u',' && sep != Separator::Point) ||
                   (c == u'.' && sep != Separator::Comma)) {
            if (separatorSeen || digits == 0 || i == v.size() - 1)
                return false;
            separatorSeen = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// Width is checked first, so a field cut short by a short line fails whatever its kind. Text
// accepts any characters because control bytes are reported separately by checkControl.
bool fieldOfItsKind(const FieldLayout& f, const QString& v) {
    if (v.size() != f.width)
        return false;
    switch (f.kind) {
        case FieldKind::Literal:
            return v == QLatin1String(f.literal);
        case FieldKind::Digits:
        case FieldKind::Sequence:
            return allDigits(v);
        case FieldKind::Text:
            return true;
        case FieldKind::Date:
            return validDate(v);
        case FieldKind::DateOrZeros:
            return v == QLatin1String("00000000") || validDate(v);
        case FieldKind::DateOrBlanks:
            return v == QLatin1String("        ") || validDate(v);
        case FieldKind::Amount:
            return validAmount(v, f.separator);
        case FieldKind::Blanks:
            // Spaces only; tabs or other whitespace fail.
            return v.count(u' ') == v.size();
    }
    return false;
}

// Holds the layout by reference, so the layout must outlive the checker; findings and lines
// accumulate in result_.
class FileChecker {
public:
    FileChecker(const FileLayout& layout, const QString& fileName, int fiscalYear)
        : layout_(layout), fileName_(fileName), fiscalYear_(fiscalYear) {}

    LayoutCheck::Result run(const QByteArray& bytes) {
        qsizetype start = 0;
        int number = 0;
        // Splits at LF; a CR just before it is dropped from the content and marks the line as CR
        // LF. A file ending in CR LF gives no empty last line, because start reaches the end and
        // the loop stops. "A\r\nB" gives two lines, the second without any line end.
        while (start < bytes.size()) {
            const qsizetype lf = bytes.indexOf('\n', start);
            const bool hasLf = lf >= 0;
            const qsizetype end = hasLf ? lf : bytes.size();
            const bool crlf = hasLf && end > start && bytes.at(end - 1) == '\r';
            const QByteArray content = bytes.mid(start, (crlf ? end - 1 : end) - start);
            start = hasLf ? lf + 1 : bytes.size();
            ++number;
            CheckedLine line;
            line.number = number;
            line.text = Win1252::decode(content);
            // A bare LF is blocking on any line; a last line with no LF is blocking unless the
            // layout leaves the last line open.
            if (hasLf && !crlf)
                add(Severity::Blocking, LayoutCheck::kLineEnd, line, {},
                    QStringLiteral("a linha termina em LF sem o CR antes dele"));
            if (!hasLf && !layout_.lastLineOpen)
                add(Severity::Blocking, LayoutCheck::kLineEnd, line, {},
                    QStringLiteral("a última linha não termina em CR LF"));
            // checkLine runs first so the line's layout is set and checkControl can name the field
            // that holds the control byte.
            checkLine(line);
            checkControl(content, line);
            result_.lines.push_back(line);
        }
        checkTrailer();
        return std::move(result_);
    }

private:
    // Every finding of a line carries the printable form of its text, so a report can show the
    // offending record.
    void add(Severity s, const char* rule, const CheckedLine& line, const QString& field,
             const QString& message) {
        result_.findings.push_back({s, QString::fromLatin1(rule), fileName_, line.number, field,
                                    message, LayoutCheck::printable(line.text)});
    }

    // The first control byte of the line, in the field that holds its column when the record's
    // type is known.
    void checkControl(const QByteArray& content, const CheckedLine& line) {
        for (qsizetype i = 0; i < content.size(); ++i) {
            const auto b = static_cast<unsigned char>(content.at(i));
            if (b < 0x20 || b == 0x7f) {
                QString field;
                // The column i+1 must lie in [pos, pos+width): a byte at index 4 falls in a field
                // at pos 3 of width 4. When several fields cover the column, the last one listed
                // wins.
                if (line.layout)
                    for (const FieldLayout& f : line.layout->fields)
                        if (i + 1 >= f.pos && i + 1 < f.pos + f.width)
                            field = QString::fromLatin1(f.name);
                add(Severity::Blocking, LayoutCheck::kControl, line, field,
                    QStringLiteral("o byte 0x%1 na coluna %2 é um caractere de controle")
                        .arg(b, 2, 16, QLatin1Char('0'))
                        .arg(i + 1));
                return;
            }
        }
    }

    void checkLine(CheckedLine& line) {
        // The type is the first two characters. An unknown type ends the line's checks, so its
        // length and sequence go unexamined and it stays not well formed.
        const QString type = line.text.left(2);
        const RecordLayout* r = layout_.record(type);
        if (!r) {
            add(Severity::Blocking, LayoutCheck::kType, line, QStringLiteral("TIPOREGISTRO"),
                QStringLiteral("o tipo de registro \"%1\" não existe no leiaute de %2")
                    .arg(type, layout_.code));
            return;
        }
        line.layout = r;
        // Planning-file lines have a fixed part followed by an unpadded sequence; in other files
        // the record has a fixed length whose last six characters are the sequence.
        const int fixed = layout_.variableSequenceAfter;
        const int length = fixed > 0 ? fixed : r->length;
        QString sequence;
        bool sizeOk;
        if (fixed > 0) {
            sequence = line.text.mid(fixed);
            // At least one character must follow the fixed part, and all of them must be digits.
            sizeOk = line.text.size() > fixed && allDigits(sequence);
            if (!sizeOk)
                add(Severity::Blocking, LayoutCheck::kLength, line, {},
                    QStringLiteral("%1 caracteres: o leiaute pede %2 e o número da linha")
                        .arg(line.text.size())
                        .arg(fixed));
        } else {
            sequence = line.text.right(6);
            sizeOk = line.text.size() == length;
            if (!sizeOk)
                add(Severity::Blocking, LayoutCheck::kLength, line, {},
                    QStringLiteral("%1 caracteres: o registro \"%2\" de %3 tem %4")
                        .arg(line.text.size())
                        .arg(type, layout_.code)
                        .arg(length));
        }
        // The sequence is checked even when the length is wrong, so a misnumbered line is reported
        // next to its length finding; field checks need the right length and stop here.
        checkSequence(line, sequence);
        if (!sizeOk)
            return;
        // A placeholder record whose text from column 3 up to `length` is all blanks is accepted
        // without field checks.
        if (r->placeholder && line.text.mid(2, length - 2).count(u' ') == length - 2) {
            line.wellFormed = true;
            return;
        }
        bool ok = true;
        for (const FieldLayout& f : r->fields) {
            // Sequence fields are handled by checkSequence and skipped here.
            if (f.kind == FieldKind::Sequence)
                continue;
            const QString v = line.field(f);
            // Each wrong field adds its own finding and the loop goes on, so one line can report
            // several; warnings run only for fields of the right kind.
            if (!fieldOfItsKind(f, v)) {
                ok = false;
                add(Severity::Blocking, LayoutCheck::kFieldKind, line, QString::fromLatin1(f.name),
                    QStringLiteral("colunas %1 a %2 trazem \"%3\"; o leiaute pede %4")
                        .arg(f.pos)
                        .arg(f.pos + f.width - 1)
                        .arg(LayoutCheck::printable(v), kindName(f)));
                continue;
            }
            warnings(line, f, v);
        }
        line.wellFormed = ok;
    }

    void checkSequence(const CheckedLine& line, const QString& sequence) {
        // A type-99 line in a file with a trailer has a wrong count reported under the trailer
        // rule instead of the sequence rule.
        const bool trailer = layout_.trailer && line.text.startsWith(QLatin1String("99"));
        bool ok = false;
        const int n = sequence.toInt(&ok);
        // The planning file writes the number without zeros in front, the monthly files in six
        // digits.
        const bool written = layout_.variableSequenceAfter > 0
                                 ? sequence == QString::number(line.number)
                                 : allDigits(sequence) && ok && n == line.number;
        if (written)
            return;
        if (trailer)
            add(Severity::Blocking, LayoutCheck::kTrailer, line, QStringLiteral("SEQUENCIAL"),
                QStringLiteral("o registro 99 traz \"%1\"; o arquivo tem %2 linhas até ele")
                    .arg(sequence)
                    .arg(line.number));
        else
            add(Severity::Blocking, LayoutCheck::kSequence, line, QStringLiteral("SEQUENCIAL"),
                QStringLiteral("o número \"%1\" não é o da linha, %2")
                    .arg(sequence)
                    .arg(line.number));
    }

    void warnings(const CheckedLine& line, const FieldLayout& f, const QString& v) {
        const QString name = QString::fromLatin1(f.name);
        // Tax ids are trimmed first, so an 11-digit CPF left-aligned in a wider field is checked
        // by its own digits.
        if (f.role == FieldRole::TaxId && !LayoutCheck::validTaxId(v.trimmed()))
            add(Severity::Warning, LayoutCheck::kTaxId, line, name,
                QStringLiteral("\"%1\" não é um CPF nem um CNPJ válido").arg(v.trimmed()));
        if (f.kind == FieldKind::Amount) {
            // Magnitude is compared after a comma becomes a point, so "-1000000000,00" warns just
            // as the positive value does.
            QString number = v;
            number.replace(u',', u'.');
            if (std::abs(number.toDouble()) >= 1e9)
                add(Severity::Warning, LayoutCheck::kLargeAmount, line, name,
                    QStringLiteral("o valor \"%1\" chega a um bilhão").arg(v));
        }
        // The year is read from columns 5–8 of the ddmmyyyy value; a fiscal year of 0 turns this
        // warning off.
        if (f.role == FieldRole::PeriodDate && fiscalYear_ > 0 &&
            v.mid(4, 4).toInt() != fiscalYear_)
            add(Severity::Warning, LayoutCheck::kOutsideYear, line, name,
                QStringLiteral("a data %1 está fora do exercício de %2").arg(v).arg(fiscalYear_));
    }

    void checkTrailer() {
        if (!layout_.trailer)
            return;
        if (result_.lines.empty()) {
            result_.findings.push_back({Severity::Blocking,
                                        QString::fromLatin1(LayoutCheck::kTrailer),
                                        fileName_,
                                        0,
                                        {},
                                        QStringLiteral("o arquivo está vazio"),
                                        {}});
            return;
        }
        // Checks placement only: every 99 before the last line is reported, and the last line must
        // be a 99. Its count was already checked by checkSequence.
        for (const CheckedLine& line : result_.lines) {
            // Comparing addresses identifies the last element of the vector.
            const bool last = &line == &result_.lines.back();
            const bool isTrailer = line.text.startsWith(QLatin1String("99"));
            if (isTrailer && !last)
                add(Severity::Blocking, LayoutCheck::kTrailer, line, QStringLiteral("TIPOREGISTRO"),
                    QStringLiteral("o registro 99 fecha o arquivo, mas vêm linhas depois dele"));
            if (!isTrailer && last)
                add(Severity::Blocking, LayoutCheck::kTrailer, line, QStringLiteral("TIPOREGISTRO"),
                    QStringLiteral("o arquivo não termina com o registro 99"));
        }
    }

    const FileLayout& layout_;
    QString fileName_;
    int fiscalYear_;
    LayoutCheck::Result result_;
};

}  // namespace

LayoutCheck::Result LayoutCheck::check(const FileLayout& layout, const QByteArray& bytes,
                                       const QString& fileName, int fiscalYear) {
    return FileChecker(layout, fileName, fiscalYear).run(bytes);
}

// Computes both digits in turn, the second including the first. For a CPF the weights run from n+1
// down to 2 and the digit is sum×10 mod 11 mod 10. For a CNPJ the weights come from kCnpjWeights
// aligned to end at 2; a remainder under 2 gives 0, otherwise 11 minus the remainder. Example: for
// 111444777 the sums are 162, then 204, giving "35".
QString LayoutCheck::checkDigits(const QString& digits) {
    static const int kCnpjWeights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const bool cpf = digits.size() == 9;
    QString out = digits;
    for (qsizetype n = digits.size(); n < digits.size() + 2; ++n) {
        int sum = 0;
        for (qsizetype i = 0; i < n; ++i)
            sum += out.at(i).digitValue() * (cpf ? int(n + 1 - i) : kCnpjWeights[i + 13 - n]);
        const int d = cpf ? sum * 10 % 11 % 10 : (sum % 11 < 2 ? 0 : 11 - sum % 11);
        out += QChar(u'0' + d);
    }
    return out.mid(digits.size());
}

// Example of the padded form: 00011144477735 passes as the CPF 11144477735.
bool LayoutCheck::validTaxId(const QString& digits) {
    if (digits.size() == 11)
        return validCpf(digits);
    if (digits.size() == 14)
        return validCnpj(digits) ||
               (digits.startsWith(QLatin1String("000")) && validCpf(digits.mid(3)));
    return false;
}

// Works on a copy and keeps the length unchanged, so the columns cited in messages still line up
// with the shown text.
QString LayoutCheck::printable(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QChar(0x00B7);
    return s;
}
