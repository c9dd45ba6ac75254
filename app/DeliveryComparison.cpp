/*
 * Compares two deliveries file by file and renders the result as the command line's report. The
 * file names of both deliveries are merged without regard to case. A file found in only one
 * delivery is flagged as such. A file in both with a court layout has its records read, and each
 * record is given an identity from its type's key, so the two files are matched by identity, not
 * by line. Records of the second file with no match are added, records of the first with no match
 * are removed, and matched records whose fields differ are changed.
 */
#include "app/DeliveryComparison.h"

#include <map>

#include "app/DeliveryCheck.h"
#include "app/FileRecords.h"
#include "app/RecordKeys.h"

namespace {

// A record under its identity; the pointer refers into the records vector it was built from, so
// that vector must outlive this entry, as it does within compareFile.
struct Keyed {
    QString type;
    QString key;
    const FileRecord* record;
};

// Each record under its identity: the group of its type, its key and how many records before it
// in the file had the same two (records repeated under one key are matched in their order).
std::map<QString, Keyed> keyed(const FileLayout& layout, const std::vector<FileRecord>& records,
                               std::vector<QString>* order) {
    // Identities sort in the map, so the file's own order is kept separately in *order. A record
    // without a layout gets group "?" and its whole text as key, so it matches only an identical
    // line.
    std::map<QString, Keyed> out;
    // A child record's key is prefixed with the key of the last record of its parent type. With a
    // parent key "123" and child fields "4" the key is "123 4". When no parent was seen yet,
    // trimmed() turns " 4" into "4".
    std::map<QString, QString> lastKey;  // of each record type
    std::map<QString, int> seen;
    for (const FileRecord& r : records) {
        QString group = QStringLiteral("?"), key = r.text;
        if (r.layout) {
            const RecordKeys::Key k = RecordKeys::of(layout, *r.layout);
            group = k.group;
            key = r.joined(k.fields);
            if (!k.parent.isEmpty())
                key = (lastKey[k.parent] + u' ' + key).trimmed();
            // The full key, parent prefix included, is stored, so a grandchild chains through its
            // parent to the top.
            lastKey[r.type()] = key;
        }
        // The unit separator keeps a group and a key from running into each other and forming the
        // same text from different parts.
        const QString base = group + u'\x1f' + key;
        // The post-increment gives the first record of a base the suffix 0 and the next 1. So two
        // records with the same key in each file are matched first with first and second with
        // second, and every identity is unique for emplace.
        const QString identity = base + u'\x1f' + QString::number(seen[base]++);
        out.emplace(identity, Keyed{r.type(), key, &r});
        order->push_back(identity);
    }
    return out;
}

// Only a name that the layout holds more than once gets its column added, so two fields of one
// name can be told apart in the report.
QString fieldLabel(const RecordLayout& layout, const FieldLayout& f) {
    int same = 0;
    for (const FieldLayout& g : layout.fields)
        same += QLatin1String(g.name) == QLatin1String(f.name);
    return same > 1 ? QStringLiteral("%1 (coluna %2)").arg(QLatin1String(f.name)).arg(f.pos)
                    : QString::fromLatin1(f.name);
}

// The second record's layout decides the fields, falling back to the first's. With neither, no
// change is listed. Sequence fields are skipped, so renumbered lines do not count as changes.
std::vector<DeliveryComparison::FieldChange> changes(const FileRecord& before,
                                                     const FileRecord& after) {
    std::vector<DeliveryComparison::FieldChange> out;
    const FileRecord& shape = after.layout ? after : before;
    if (!shape.layout)
        return out;
    for (const FieldLayout& f : shape.layout->fields) {
        if (f.kind == FieldKind::Sequence)
            continue;
        const QString a = before.field(f), b = after.field(f);
        if (a != b)
            out.push_back({fieldLabel(*shape.layout, f), a, b});
    }
    return out;
}

// A name with no court layout, or bytes equal to the last one, returns a File with no records and
// otherBytes false, which same() treats as identical.
DeliveryComparison::File compareFile(const QString& name, const QByteArray& before,
                                     const QByteArray& after) {
    DeliveryComparison::File file;
    file.name = name;
    const FileLayout* layout = DeliveryCheck::layoutFor(name);
    if (!layout || before == after)
        return file;
    const std::vector<FileRecord> a = FileRecords::read(*layout, before);
    const std::vector<FileRecord> b = FileRecords::read(*layout, after);
    std::vector<QString> orderA, orderB;
    const std::map<QString, Keyed> ka = keyed(*layout, a, &orderA);
    const std::map<QString, Keyed> kb = keyed(*layout, b, &orderB);
    // Walking the second file in its own order lists added and changed records as they stand
    // there.
    for (const QString& id : orderB) {
        const Keyed& now = kb.at(id);
        const auto it = ka.find(id);
        if (it == ka.end()) {
            file.added.push_back({now.type, now.key, 0, now.record->line, now.record->text, {}});
            continue;
        }
        std::vector<DeliveryComparison::FieldChange> c = changes(*it->second.record, *now.record);
        if (!c.empty())
            file.changed.push_back({now.type, now.key, it->second.record->line, now.record->line,
                                    now.record->text, std::move(c)});
    }
    // Removed records are listed in the first file's order, after every added and changed one.
    for (const QString& id : orderA)
        if (!kb.count(id)) {
            const Keyed& was = ka.at(id);
            file.removed.push_back({was.type, was.key, was.record->line, 0, was.record->text, {}});
        }
    // Bytes differed but no record did: the records are reordered, the line ends differ, or only
    // sequence fields differ.
    file.otherBytes = file.added.empty() && file.removed.empty() && file.changed.empty();
    return file;
}

// An empty key prints as "-" so the line still shows where the key goes.
QString describe(const DeliveryComparison::Record& r) {
    return QStringLiteral("registro %1, chave %2").arg(r.type, r.key.isEmpty() ? "-" : r.key);
}

}  // namespace

// Names are visited in upper-case order. When both deliveries hold a name, the second delivery's
// spelling is the one passed to contains and bytes, which ignore case anyway.
DeliveryComparison::Result DeliveryComparison::compare(const DeliveryFiles& before,
                                                       const DeliveryFiles& after) {
    Result r;
    r.before = before.source();
    r.after = after.source();
    std::map<QString, QString> names;  // upper case → as spelled, the second delivery's first
    for (const QString& n : before.names())
        names[n.toUpper()] = n;
    for (const QString& n : after.names())
        names[n.toUpper()] = n;
    for (const auto& [upper, name] : names) {
        if (!before.contains(name)) {
            File f;
            f.name = name;
            f.onlyAfter = true;
            r.files.push_back(f);
        } else if (!after.contains(name)) {
            File f;
            f.name = name;
            f.onlyBefore = true;
            r.files.push_back(f);
        } else {
            r.files.push_back(compareFile(name, before.bytes(name), after.bytes(name)));
        }
    }
    return r;
}

// A result with no files at all counts as identical.
bool DeliveryComparison::Result::identical() const {
    for (const File& f : files)
        if (!f.same())
            return false;
    return true;
}

QString DeliveryComparison::Result::text() const {
    QString out;
    out += QStringLiteral("Comparação de %1 com %2\n").arg(before, after);
    int differing = 0;
    for (const File& f : files) {
        if (f.onlyBefore) {
            out += QStringLiteral("%1: só na primeira entrega\n").arg(f.name);
        } else if (f.onlyAfter) {
            out += QStringLiteral("%1: só na segunda entrega\n").arg(f.name);
        } else if (f.same()) {
            out += QStringLiteral("%1: igual\n").arg(f.name);
            // Identical files are neither counted nor detailed.
            continue;
        } else if (f.otherBytes) {
            out += QStringLiteral(
                       "%1: os mesmos registros, em outra ordem ou com outros bytes "
                       "(fins de linha)\n")
                       .arg(f.name);
        } else {
            out += QStringLiteral("%1: %2 incluído(s), %3 excluído(s), %4 alterado(s)\n")
                       .arg(f.name)
                       .arg(f.added.size())
                       .arg(f.removed.size())
                       .arg(f.changed.size());
        }
        // A file present in only one delivery also counts as differing; its record lists are
        // empty, so the loops below add nothing for it.
        ++differing;
        for (const Record& r : f.added)
            out += QStringLiteral("  incluído  linha %1, %2\n").arg(r.lineAfter).arg(describe(r));
        for (const Record& r : f.removed)
            out += QStringLiteral("  excluído  linha %1, %2\n").arg(r.lineBefore).arg(describe(r));
        for (const Record& r : f.changed) {
            out += QStringLiteral("  alterado  linha %1 (antes %2), %3\n")
                       .arg(r.lineAfter)
                       .arg(r.lineBefore)
                       .arg(describe(r));
            for (const FieldChange& c : r.changes)
                out += QStringLiteral("            %1: \"%2\" -> \"%3\"\n")
                           .arg(c.field, c.before, c.after);
        }
    }
    // The warning also appears when neither delivery has any file.
    bool common = false;
    for (const File& f : files)
        common = common || (!f.onlyBefore && !f.onlyAfter);
    if (!common)
        out +=
            QStringLiteral("As entregas não têm arquivo em comum: são de períodos diferentes?\n");
    if (differing == 0)
        out += QStringLiteral("As entregas são idênticas.\n");
    else
        out += QStringLiteral("%1 arquivo(s) com diferenças.\n").arg(differing);
    return out;
}
