/*
 * Splits a court file's bytes into numbered records, each tied to the layout of its two-character
 * type, and reads fields by name through that layout. It also converts amounts between the files'
 * text and Decimal, in both directions.
 */
#include "app/FileRecords.h"

#include <cstring>

#include "output/Win1252.h"

const FieldLayout* FileRecord::fieldNamed(const char* name) const {
    if (!layout)
        return nullptr;
    for (const FieldLayout& f : layout->fields)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

QString FileRecord::field(const char* name) const {
    const FieldLayout* f = fieldNamed(name);
    return f ? field(*f) : QString();
}

QString FileRecord::joined(const QStringList& names) const {
    QStringList values;
    // A field the record lacks adds an empty value, so two blanks may stand together in the
    // result.
    for (const QString& n : names)
        values << field(n.toLatin1().constData()).trimmed();
    return values.join(u' ');
}

std::vector<FileRecord> FileRecords::read(const FileLayout& layout, const QByteArray& bytes) {
    std::vector<FileRecord> out;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        // The split leaves an empty piece after the last line end.
        if (i == lines.size() - 1 && l.isEmpty())
            break;
        FileRecord r;
        // Every piece counts toward the line number, so an empty line in the middle is kept as a
        // record with no type and still takes a number.
        r.line = int(i) + 1;
        r.text = Win1252::decode(l);
        r.layout = layout.record(r.type());
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<Decimal> FileRecords::amount(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    const qsizetype minus = t.indexOf(u'-');
    if (minus >= 0) {
        // Only zeros may stand before the sign.
        for (qsizetype i = 0; i < minus; ++i)
            if (t[i] != u'0')
                return std::nullopt;
        negative = true;
        // For "000-1234,50", the three zeros and the sign are removed together, leaving "1234,50".
        t.remove(0, minus + 1);
    }
    Decimal d;
    // A second minus or any plus makes the text no amount; Decimal::parse decides the rest.
    if (t.isEmpty() || t.contains(u'-') || t.contains(u'+') || !Decimal::parse(t, &d))
        return std::nullopt;
    return negative ? -d : d;
}

QString FileRecords::money(const Decimal& value) {
    // Thousands grouped by points, as the accountants read money.
    QString text = value.fixedText(18, u',');
    const qsizetype digitsStart = text.startsWith(u'-') ? 1 : 0;
    // For "-1234,50" the comma is at 5, so a point goes in at 2, giving "-1.234,50". Moving
    // leftward keeps earlier positions valid, and the loop stops before any point could lead. With
    // no comma the loop never runs.
    for (qsizetype i = text.indexOf(u',') - 3; i > digitsStart; i -= 3)
        text.insert(i, u'.');
    return text;
}
