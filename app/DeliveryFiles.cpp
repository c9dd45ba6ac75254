/*
 * Loads the court files of a delivery from a folder or a ZIP archive into a map from name to
 * bytes. Only names for which DeliveryCheck knows a layout are kept. The files are indexed by
 * upper-case name, so every lookup ignores case while names() and spelled() give back the
 * delivery's own spelling. Any read failure throws EnvironmentError.
 */
#include "app/DeliveryFiles.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/DeliveryCheck.h"
#include "balance/BalanceFiles.h"
#include "output/EnvironmentError.h"

namespace {

// Only an existing file ending in ".zip", in any case, is read as an archive. Any other path, a
// missing one included, goes to readFolder, which throws.
bool isArchive(const QString& path) {
    return QFileInfo(path).isFile() && path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

// Top-level files only, in name order. An unreadable court file aborts the whole read rather than
// being left out.
std::map<QString, QByteArray> readFolder(const QString& path) {
    const QDir dir(path);
    if (!QFileInfo(path).isDir() || !dir.isReadable())
        throw EnvironmentError(QStringLiteral("Não foi possível ler a pasta: ") + path);
    std::map<QString, QByteArray> files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!DeliveryCheck::layoutFor(name))
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw EnvironmentError(QStringLiteral("Não foi possível ler o arquivo: ") +
                                   dir.filePath(name));
        files[name] = f.readAll();
    }
    return files;
}

std::map<QString, QByteArray> readArchive(const QString& path) {
    int error = 0;
    // The libzip error code is filled in but not part of the message.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        throw EnvironmentError(QStringLiteral("Não foi possível ler o arquivo compactado: ") +
                               path);
    std::map<QString, QByteArray> files;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose details cannot be read is skipped, not reported.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        // Entries are stored without folders; a name with one is no court file of the delivery.
        const QString name = QString::fromUtf8(st.name);
        if (name.contains(u'/') || !DeliveryCheck::layoutFor(name))
            continue;
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        // The buffer takes the size the archive declares, and the read must return exactly that
        // many bytes. A short read, or an entry that cannot be opened, throws.
        QByteArray content(qsizetype(st.size), Qt::Uninitialized);
        const bool whole = f && zip_fread(f, content.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        if (!whole) {
            // The archive is opened read-only, so discarding it only releases it. This happens
            // before the throw so the handle is not lost.
            zip_discard(zip);
            throw EnvironmentError(QStringLiteral("Não foi possível ler ") + name +
                                   QStringLiteral(" do arquivo compactado: ") + path);
        }
        files[name] = content;
    }
    zip_discard(zip);
    return files;
}

}  // namespace

DeliveryFiles DeliveryFiles::read(const QString& path) {
    return fromFiles(path, isArchive(path) ? readArchive(path) : readFolder(path));
}

// Two names that differ only in case share one upper-case key, and the one iterated last replaces
// the other.
DeliveryFiles DeliveryFiles::fromFiles(const QString& source, std::map<QString, QByteArray> files) {
    DeliveryFiles d;
    d.source_ = source;
    for (auto& [name, bytes] : files)
        d.files_[name.toUpper()] = File{name, std::move(bytes)};
    return d;
}

QStringList DeliveryFiles::names() const {
    QStringList out;
    for (const auto& [upper, f] : files_)
        out << f.name;
    return out;
}

bool DeliveryFiles::contains(const QString& name) const {
    return files_.count(name.toUpper()) > 0;
}

QByteArray DeliveryFiles::bytes(const QString& name) const {
    const auto it = files_.find(name.toUpper());
    return it == files_.end() ? QByteArray() : it->second.bytes;
}

QString DeliveryFiles::spelled(const QString& name) const {
    const auto it = files_.find(name.toUpper());
    return it == files_.end() ? QString() : it->second.name;
}

// An unknown code gives an empty name. Otherwise the court's name pattern is filled with the month
// padded to two digits (3 gives "03") and year2 % 10000 padded to four, and spelled() returns the
// delivery's own spelling or empty.
QString DeliveryFiles::balanceFile(const QString& code, int month, int year2) const {
    const CourtFile* file = BalanceFiles::find(code);
    if (!file)
        return QString();
    return spelled(
        file->fileName(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')),
                       QStringLiteral("%1").arg(year2 % 10000, 4, 10, QLatin1Char('0'))));
}
