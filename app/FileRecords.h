#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "output/Decimal.h"
#include "output/FileLayout.h"

// One line of a court file with the layout of its record type (null for a type the file's layout
// does not have).
struct FileRecord {
    int line = 0;  // 1-based
    QString text;
    const RecordLayout* layout = nullptr;

    QString type() const { return text.left(2); }
    // Whether its fields stand where its layout puts them: a record of another length (a value
    // wider than its field, which the layout check reports) would be read off by its excess.
    bool fieldsInPlace() const {
        return layout && (layout->length == 0 || text.size() == layout->length);
    }
    // The first field of that name, null when the record type has none.
    const FieldLayout* fieldNamed(const char* name) const;
    // The text of a field; empty when the line is too short to hold it.
    QString field(const FieldLayout& f) const { return text.mid(f.pos - 1, f.width); }
    QString field(const char* name) const;
    // The field's values joined by blanks, each trimmed: how a key is shown to the operator.
    QString joined(const QStringList& names) const;
};

// Reads a court file's records for the checks that compare deliveries.
namespace FileRecords {

std::vector<FileRecord> read(const FileLayout& layout, const QByteArray& bytes);

// An amount as the files write it: "-000001234,50", "0000001500,00", "00000001234,5", the
// separator a comma or a point; also the plain rule's "000-1234,50", whose zeros stand before the
// sign. Nothing for a text that is no amount.
std::optional<Decimal> amount(const QString& text);

// Money for a report line: two decimals after a comma, thousands grouped ("-1.234,50").
QString money(const Decimal& value);

}  // namespace FileRecords
