/*
 * Reads and writes the XML data packet that holds the program's parameters. load decodes the
 * bytes, and parse requires the DATAPACKET, METADATA and ROWDATA elements and collects FIELD
 * columns and ROW values into a table of optional strings. serialize writes the same shape back as
 * Windows-1252 text, which save writes through QSaveFile. Columns are matched by case-insensitive
 * name, an attribute a row lacks stays null, and every row is kept as wide as the field list.
 */
#include "params/DataPacket.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "output/Win1252.h"

namespace {

// Ampersand, angle brackets and double quote always become entities; controls and characters
// outside Windows-1252 become numeric references, for example &#10; for a line feed, so the
// encoded packet can carry them.
QString escape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
            case u'&':
                out += QStringLiteral("&amp;");
                break;
            case u'<':
                out += QStringLiteral("&lt;");
                break;
            case u'>':
                out += QStringLiteral("&gt;");
                break;
            case u'"':
                out += QStringLiteral("&quot;");
                break;
            default:
                // Characters the code page cannot hold, and controls, go as references.
                if (c.unicode() < 0x20 || !Win1252::canEncode(c))
                    out += QStringLiteral("&#%1;").arg(c.unicode());
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace

DataPacket DataPacket::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw ParamFileError(QStringLiteral("Não foi possível ler o arquivo de parâmetros %1: %2")
                                 .arg(path, f.errorString()));
    }
    return parse(f.readAll(), path);
}

// Example: the bytes C3 A9 are valid UTF-8 and give U+00E9; a lone E9 is not, so it goes to
// Win1252::decode and also gives U+00E9.
QString DataPacket::decodeText(const QByteArray& bytes) {
    // The suite writes Windows-1252 whatever the declaration says. A file saved again by a text
    // editor may come back as UTF-8: with its byte-order mark, or as bytes that are valid UTF-8
    // and hold multi-byte sequences, which Windows-1252 text of names and addresses never is in
    // practice ("Ã©" and the like).
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // ASCII is the same in both encodings, so UTF-8 is tried only when some byte is 0x80 or above.
    bool high = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    }
    if (high) {
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8);
        const QString utf8 = toUtf16(bytes);
        if (!toUtf16.hasError())
            return utf8;
    }
    return Win1252::decode(bytes);
}

DataPacket DataPacket::parse(const QByteArray& bytes, const QString& path) {
    auto fail = [&](const QString& what) -> ParamFileError {
        return ParamFileError(
            QStringLiteral("Arquivo de parâmetros %1 inválido: %2").arg(path, what));
    };
    // Input of only whitespace is refused before decoding, with its own message.
    if (bytes.trimmed().isEmpty())
        throw fail(QStringLiteral("arquivo vazio"));
    QString text = decodeText(bytes).trimmed();
    // The text is already decoded by the rule above, so its declaration is removed before the
    // reader sees it.
    if (text.startsWith(QStringLiteral("<?xml"))) {
        const int end = text.indexOf(QStringLiteral("?>"));
        if (end > 0)
            text.remove(0, end + 2);
    }
    QXmlStreamReader xml(text);
    DataPacket packet;
    bool sawRoot = false, sawMetadata = false, sawRowData = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Element and attribute names are compared upper-cased, so any case is accepted.
        const QString name = xml.name().toString().toUpper();
        // The first start element must be the root; any other is refused at once.
        if (!sawRoot) {
            if (name != u"DATAPACKET")
                throw fail(QStringLiteral("elemento DATAPACKET ausente"));
            sawRoot = true;
        } else if (name == u"METADATA") {
            sawMetadata = true;
        } else if (name == u"ROWDATA") {
            sawRowData = true;
        } else if (name == u"FIELD") {
            Field f;
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                const QString an = a.name().toString().toUpper();
                if (an == u"ATTRNAME")
                    f.name = a.value().toString();
                if (an == u"FIELDTYPE")
                    f.type = a.value().toString();
                if (an == u"WIDTH")
                    f.width = a.value().toInt();
                if (an == u"REQUIRED")
                    f.required = a.value().compare(u"true", Qt::CaseInsensitive) == 0;
            }
            if (f.name.isEmpty())
                throw fail(QStringLiteral("FIELD sem attrname"));
            packet.addField(f);  // a column declared after rows is null in them
        } else if (name == u"ROW") {
            // A row is sized to the fields known at this point; attributes that name no field are
            // dropped.
            Row row(packet.fields_.size());
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                const int i = packet.fieldIndex(a.name().toString());
                if (i >= 0)
                    row[size_t(i)] = a.value().toString();  // RowState and others ignored
            }
            packet.rows_.push_back(std::move(row));
        }
        // FIELDS, PARAMS and the data layer's own bookkeeping carry nothing the program reads.
    }
    // A malformed document ends the loop with an error, reported with its line and column.
    if (xml.hasError()) {
        throw fail(QStringLiteral("%1 (linha %2, coluna %3)")
                       .arg(xml.errorString())
                       .arg(xml.lineNumber())
                       .arg(xml.columnNumber()));
    }
    if (!sawRoot)
        throw fail(QStringLiteral("elemento DATAPACKET ausente"));
    if (!sawMetadata)
        throw fail(QStringLiteral("elemento METADATA ausente"));
    if (!sawRowData)
        throw fail(QStringLiteral("elemento ROWDATA ausente"));
    return packet;
}

// Fields go out in declared order, with WIDTH only for string fields; a row leaves out its null
// values, so parse reads them back as null.
QByteArray DataPacket::serialize() const {
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET "
        "Version=\"2.0\"><METADATA><FIELDS>");
    for (const Field& f : fields_) {
        x += QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"%2\"").arg(escape(f.name), f.type);
        if (f.required)
            x += QStringLiteral(" required=\"true\"");
        if (f.type == u"string")
            x += QStringLiteral(" WIDTH=\"%1\"").arg(f.width);
        x += QStringLiteral("/>");
    }
    x += QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const Row& r : rows_) {
        x += QStringLiteral("<ROW");
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (i < r.size() && r[i].has_value())
                x += QStringLiteral(" %1=\"%2\"").arg(fields_[i].name, escape(*r[i]));
        }
        x += QStringLiteral("/>");
    }
    x += QStringLiteral("</ROWDATA></DATAPACKET>\r\n");
    return Win1252::encode(x);
}

void DataPacket::save(const QString& path) const {
    QSaveFile f(path);
    const QByteArray bytes = serialize();
    // A failed open, a short write or a failed commit all throw; with QSaveFile the existing file
    // stays in place unless commit succeeds.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        throw ParamFileError(
            QStringLiteral("Não foi possível gravar o arquivo de parâmetros %1: %2")
                .arg(path, f.errorString()));
    }
}

// Widening the existing rows keeps every row as long as fields_, which value and setValue index
// into.
void DataPacket::addField(const Field& field) {
    fields_.push_back(field);
    for (Row& r : rows_)
        r.resize(fields_.size());
}

// Linear and case-insensitive; when two names differ only in case, the first one wins.
int DataPacket::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// A row longer than the field list is cut, and a shorter one is padded with nulls.
void DataPacket::addRow(Row row) {
    row.resize(fields_.size());
    rows_.push_back(std::move(row));
}

// An unknown column throws ParamFileError; a known column without a value gives nullopt.
std::optional<QString> DataPacket::value(int row, const QString& column) const {
    const int i = fieldIndex(column);
    if (i < 0) {
        throw ParamFileError(
            QStringLiteral("Campo '%1' não encontrado no arquivo de parâmetros").arg(column));
    }
    return rows_[size_t(row)][size_t(i)];
}

// A null becomes an empty string, so callers of text cannot tell the two apart.
QString DataPacket::text(int row, const QString& column) const {
    return value(row, column).value_or(QString());
}

// Setting nullopt makes the value null, so serialize leaves it out of the row.
void DataPacket::setValue(int row, const QString& column, const std::optional<QString>& value) {
    const int i = fieldIndex(column);
    if (i < 0) {
        throw ParamFileError(
            QStringLiteral("Campo '%1' não encontrado no arquivo de parâmetros").arg(column));
    }
    rows_[size_t(row)][size_t(i)] = value;
}
