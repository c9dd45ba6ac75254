#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "output/RunObserver.h"

class RunContext;

// What one packaging did.
struct PackResult {
    enum class Status {
        Packed,      // the archive holds the files of the folder's delivery
        Declined,    // the operator kept the existing archive; nothing was packed
        Failed,      // nothing added: a file of the delivery changed, or no archive written
        NoDelivery,  // the folder holds no delivery a run completed; nothing was packed
    };
    Status status = Status::Failed;
    QString archivePath;
    QStringList added;    // entry names, in the order added
    QStringList skipped;  // files left out: an entry of the same name was already added
    QString caption;      // the archive's folder, for the window caption; empty when not set
    QString error;        // why the archive could not be written
};

// Packs the delivery of the output folder into "PREST" + month + two-digit year + ".ZIP" for the
// court: the court files its manifest lists, as the run wrote them, at the archive's top level,
// maximum deflate; nothing else of the folder or its subfolders. The new archive replaces the old
// one only once it is whole. Questions and closing messages go through the observer.
class ZipPackager {
public:
    explicit ZipPackager(RunObserver& observer) : observer_(observer) {}

    // folder + "PREST" + Mes + characters 3 and 4 of the year + ".ZIP".
    static QString archiveName(const QString& folder, const QString& Mes, const QString& Exercicio);

    // The archive path with ".zip" appended unless it ends so (any case). When asking and the
    // file exists, asks whether to replace it: Yes answers the path (the packing replaces the file
    // once the new archive is whole), No answers nothing and the file stays as it is.
    std::optional<QString> DefineArquivoZip(const QString& path, bool ask);

    // Names the archive, asks before replacing one, adds the files and says how it went.
    PackResult Compacta(const QString& folder, const QString& Mes, const QString& Exercicio);
    PackResult Compacta(const RunContext& c);

    // What packing says when the folder has no complete delivery manifest.
    static QString noDeliveryMessage(const QString& folder);

    static const QString kCaption;  // "Atenção"

private:
    RunObserver& observer_;
};
