/*
 * Parses INI text into a lookup that ignores case. load reads the file's bytes, fromBytes picks
 * the encoding from a byte-order mark, and fromText splits the text into lines and fills a hash
 * keyed by section and key in capitals, joined by a newline.
 */
#include "settings/IniFile.h"

#include <QFile>
#include <QStringDecoder>

#include "output/Win1252.h"

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    // An unreadable file gives an IniFile with no values and exists() false.
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    return fromBytes(f.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    // The suite writes Windows-1252; a file saved again by an editor (Windows Notepad) may be
    // UTF-8 or UTF-16 of either byte order, each after its byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return fromText(QString::fromUtf8(bytes.mid(3)));
    for (const auto& [mark, encoding] :
         {std::pair{QByteArrayView("\xFF\xFE"), QStringConverter::Utf16LE},
          std::pair{QByteArrayView("\xFE\xFF"), QStringConverter::Utf16BE}}) {
        if (bytes.startsWith(mark)) {
            QStringDecoder decode(encoding);
            return fromText(decode(bytes.mid(mark.size())));
        }
    }
    return fromText(Win1252::decode(bytes));
}

IniFile IniFile::fromText(const QString& text) {
    IniFile ini;
    QString section;
    QStringList lines = text.split(u'\n');
    // Text passed straight to fromText may still carry the mark as its first character.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    for (QString line : lines) {
        // Trimming also removes the carriage return of Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const int close = line.indexOf(u']');
            // A header without "]" takes the rest of the line: "[vold" gives section "VOLD". Keys
            // before any header have an empty section.
            section = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed().toUpper();
            continue;
        }
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = section + u'\n' + line.left(eq).trimmed().toUpper();
        QString value = line.mid(eq + 1).trimmed();
        // One pair of surrounding quotes is removed; a value that is a single quote character is
        // kept as it is.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (!ini.values_.contains(key))
            ini.values_.insert(key, value);
    }
    ini.exists_ = true;
    return ini;
}

QString IniFile::value(const QString& section, const QString& key) const {
    return values_.value(section.toUpper() + u'\n' + key.toUpper());
}
