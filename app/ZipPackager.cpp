/*
 * Packs a run's completed delivery into the court's zip archive. Compacta loads the folder's
 * delivery manifest, names the archive and asks through the observer before replacing one. It then
 * checks each listed file's size and SHA-256 against the manifest before writing anything. The
 * files go into a temporary archive beside the target, one entry per name ignoring case, which is
 * renamed over the target only after libzip closes it whole. Each outcome comes back as a
 * PackResult and, except a declined replacement, is also shown through the observer.
 */
#include "app/ZipPackager.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <system_error>

#include "output/EnvironmentError.h"
#include "run/DeliveryManifest.h"
#include "run/ManifestUnreadable.h"
#include "run/RunContext.h"

const QString ZipPackager::kCaption = QStringLiteral("Atenção");

namespace {

// The extension as the old file routines took it: from the last "." before the final character,
// provided no folder separator follows it.
QString extensionOf(const QString& path) {
    // A path shorter than two characters has no extension. The search starts one before the last
    // character, so a trailing dot alone is not taken: PREST0309. gives none, while PREST0309.ZIP
    // gives .ZIP.
    if (path.size() < 2)
        return QString();
    const qsizetype dot = path.lastIndexOf(u'.', path.size() - 2);
    if (dot < 0)
        return QString();
    const QString ext = path.mid(dot);
    // A dot inside a folder name, as in out.v1/PREST, would yield text holding a separator, which
    // is not an extension.
    if (ext.contains(u'/') || ext.contains(u'\\'))
        return QString();
    return ext;
}

QString libzipError(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

}  // namespace

QString ZipPackager::archiveName(const QString& folder, const QString& Mes,
                                 const QString& Exercicio) {
    // The folder is joined without a separator, so it must already end with one. Mes 03 and a year
    // whose last two digits are 09 give folder + PREST0309.ZIP.
    return folder + QStringLiteral("PREST") + Mes + Exercicio.mid(2, 2) + QStringLiteral(".ZIP");
}

std::optional<QString> ZipPackager::DefineArquivoZip(const QString& path, bool ask) {
    QString archive = path;
    // The extension is compared without case, so a name ending .ZIP or .Zip keeps it; only a name
    // with another extension or none gets .zip added.
    if (extensionOf(archive).compare(QStringLiteral(".zip"), Qt::CaseInsensitive) != 0)
        archive += QStringLiteral(".zip");
    if (ask && QFileInfo::exists(archive)) {
        const bool replace =
            observer_.askYesNo({QStringLiteral("Confirmação"),
                                QStringLiteral("Substituir Arquivo Existente: ") + archive + u'?',
                                MessageIcon::Question},
                               true);
        if (!replace)
            return std::nullopt;
    }
    return archive;
}

QString ZipPackager::noDeliveryMessage(const QString& folder) {
    return QStringLiteral(
               "Não há entrega completa registrada na pasta %1 (%2): nada foi compactado. Gere "
               "os arquivos novamente antes de compactá-los.")
        .arg(QDir::toNativeSeparators(folder), DeliveryManifest::kFileName);
}

PackResult ZipPackager::Compacta(const RunContext& c) {
    return Compacta(c.arquivo().folder(), c.Mes, c.Exercicio);
}

PackResult ZipPackager::Compacta(const QString& folder, const QString& Mes,
                                 const QString& Exercicio) {
    PackResult result;
    // Only a delivery a run completed is packed: what its manifest lists, nothing else.
    std::optional<DeliveryManifest> manifest;
    // An unreadable manifest is handled like a missing one: both end in NoDelivery.
    try {
        manifest = DeliveryManifest::load(folder);
    } catch (const ManifestUnreadable&) {
    }
    if (!manifest || !manifest->complete()) {
        result.status = PackResult::Status::NoDelivery;
        observer_.showMessage({kCaption, noDeliveryMessage(folder), MessageIcon::Warning});
        return result;
    }
    const std::optional<QString> archive =
        DefineArquivoZip(archiveName(folder, Mes, Exercicio), true);
    if (!archive) {
        result.status = PackResult::Status::Declined;
        return result;
    }
    result.archivePath = *archive;
    result.caption = QDir::toNativeSeparators(QFileInfo(*archive).absolutePath());

    // Each failure after the archive is named returns through here. A failed result therefore
    // lists no added entries and shows the error message, with its detail when there is one.
    auto fail = [&](const QString& error) {
        result.status = PackResult::Status::Failed;
        result.added.clear();
        result.error = error;
        QString text = QStringLiteral("Erro ao Adicionar os Arquivos");
        if (!error.isEmpty())
            text += QStringLiteral("\n") + error;
        observer_.showMessage({QString(), text, MessageIcon::None});
        return result;
    };

    // The files as the run wrote them: one changed or gone since is not the delivery.
    QStringList files;
    for (const DeliveryManifest::File& listed : manifest->files) {
        const QString path = folder + listed.name;
        DeliveryManifest::File found;
        try {
            found = DeliveryManifest::describe(path);
        } catch (const EnvironmentError& e) {
            return fail(e.message());
        }
        // Every file is checked before the archive is opened, so a changed or unreadable file
        // stops the packing before any archive is touched.
        if (found.size != listed.size || found.sha256 != listed.sha256)
            return fail(QStringLiteral("O arquivo %1 foi alterado depois da geração.")
                            .arg(QDir::toNativeSeparators(path)));
        files << path;
    }
    // A manifest listing no files ends as a failure whose message has no detail.
    if (files.isEmpty())
        return fail(QString());

    // Written beside the archive under another name and put in its place only when whole, so
    // that an interrupted packing leaves the previous archive as it was.
    const QString partial = *archive + QStringLiteral(".tmp");
    // What a packing killed earlier left: this name, and the zip library's own temporaries of it.
    const QFileInfo partialInfo(partial);
    // This cleanup must come before zip_open, because ZIP_EXCL makes the open fail while the
    // temporary name still exists.
    for (const QFileInfo& left : partialInfo.dir().entryInfoList(
             {partialInfo.fileName(), partialInfo.fileName() + QStringLiteral(".*")},
             QDir::Files | QDir::Hidden))
        QFile::remove(left.filePath());
    int zipError = 0;
    zip_t* zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_EXCL, &zipError);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, zipError);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(partial + QStringLiteral(": ") + why);
    }
    // The court's archive must not hold two entries of one name; Windows names ignore case.
    QSet<QString> names;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        // Names are compared upper-cased. The first file of a name is added and each later one is
        // only reported as skipped: REC0309.TXT followed by rec0309.txt keeps the first.
        if (names.contains(name.toUpper())) {
            result.skipped << QDir::toNativeSeparators(path);
            continue;
        }
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(path).constData(), 0, -1);
        if (!source) {
            const QString why = path + QStringLiteral(": ") + libzipError(zip);
            zip_discard(zip);
            return fail(why);
        }
        const zip_int64_t index =
            zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_GUESS);
        // A source a failed zip_file_add did not take is still the caller's, so it is freed before
        // the archive is discarded.
        if (index < 0) {
            zip_source_free(source);
            const QString why = path + QStringLiteral(": ") + libzipError(zip);
            zip_discard(zip);
            return fail(why);
        }
        if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
            const QString why = libzipError(zip);
            zip_discard(zip);
            return fail(why);
        }
        names.insert(name.toUpper());
        result.added << name;
    }
    // zip_close is where libzip reads the sources and writes the archive, so read errors on the
    // files surface here; the partial file is then removed.
    if (zip_close(zip) != 0) {
        const QString why = partial + QStringLiteral(": ") + libzipError(zip);
        zip_discard(zip);
        QFile::remove(partial);
        return fail(why);
    }
    std::error_code renamed;
    // One rename puts the whole archive in place of any existing one. If it fails, the partial
    // file is removed and the previous archive stays as it was.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(partial).toStdString()),
                            std::filesystem::path(QFile::encodeName(*archive).toStdString()),
                            renamed);
    if (renamed) {
        QFile::remove(partial);
        return fail(*archive + QStringLiteral(": ") + QString::fromLocal8Bit(renamed.message()));
    }

    result.status = PackResult::Status::Packed;
    QString text = QStringLiteral("Arquivo Zip Gerado com Sucesso!");
    // Skipped files are listed in the success message, one native path per line.
    if (!result.skipped.isEmpty()) {
        text += QStringLiteral(
                    "\n\nNão incluídos, por já haver no arquivo compactado outro de mesmo "
                    "nome:\n") +
                result.skipped.join(u'\n');
    }
    observer_.showMessage({kCaption, text, MessageIcon::Warning});
    return result;
}
