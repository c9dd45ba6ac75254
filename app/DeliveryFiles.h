#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

// The court files of one delivery, read from its folder or from its ZIP archive: every file whose
// name is a court file's (IDE.TXT, REC0309.txt, PPALOA2009.txt…), by name. Other files (error
// logs, reports, the operator's own) are not part of it. A folder is read without its subfolders.
class DeliveryFiles {
public:
    // Throws EnvironmentError when the folder or the archive cannot be read.
    static DeliveryFiles read(const QString& path);
    // The files of a folder or archive as given; for tests and callers that hold the bytes.
    static DeliveryFiles fromFiles(const QString& source, std::map<QString, QByteArray> files);

    // The folder or archive read.
    const QString& source() const { return source_; }
    // The names, in upper case order (upper case being how the court matches them).
    QStringList names() const;
    bool contains(const QString& name) const;
    // The file's bytes, the name matched without regard to case; empty when it is not there.
    QByteArray bytes(const QString& name) const;
    // The name as the delivery spells it; empty when it is not there.
    QString spelled(const QString& name) const;
    bool empty() const { return files_.empty(); }

    // The file of that code ("DSP") and month of a balance delivery, the year given by two digits:
    // "DSP0309.TXT"; empty when the delivery does not hold it.
    QString balanceFile(const QString& code, int month, int year2) const;

private:
    struct File {
        QString name;
        QByteArray bytes;
    };
    QString source_;
    std::map<QString, File> files_;  // by upper-case name
};
