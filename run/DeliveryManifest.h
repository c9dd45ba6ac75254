#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The record a run keeps of the delivery it wrote, in the output folder beside the court files:
// the period, the entity, when, and each court file with its size and SHA-256. A run writes it
// in progress before it touches any file and complete after its last file, so a folder whose run
// died, or whose files were changed since, can be told from a delivery.
class DeliveryManifest {
public:
    enum class State { InProgress, Complete };

    struct File {
        QString name;
        qint64 size = 0;
        QByteArray sha256;  // lower-case hexadecimal

        bool operator==(const File&) const = default;
    };

    static const QString kFileName;  // "ENTREGA_TCMGO.XML"

    State state = State::InProgress;
    QString exercicio;   // the fiscal year
    QString mes;         // the reference month, "01".."12"; empty when only the planning ran
    QStringList months;  // the months the delivery covers: the month, or its four-month period
    QString empresa;     // EMPRESA of the entity
    QString codaudesp;   // CODAUDESP of the entity
    QString nome;        // its name
    QDateTime started;
    QDateTime ended;          // null while in progress
    bool ppa = false;         // the planning file group ran
    bool balancete = false;   // the balance file group ran
    std::vector<File> files;  // in the order the run wrote them

    bool complete() const { return state == State::Complete; }
    const File* find(const QString& name) const;

    // Writes the manifest into the folder in one step (the old one stays whole until the new one
    // is). Throws EnvironmentError when it cannot be written.
    void save(const QString& folder) const;

    // The manifest of the folder; nullopt when there is none. Throws ManifestUnreadable when one
    // is there but cannot be read as a manifest.
    static std::optional<DeliveryManifest> load(const QString& folder);

    // A file as it stands on disk: its name, size and SHA-256. Throws EnvironmentError when it
    // cannot be read.
    static File describe(const QString& path);

    QByteArray serialize() const;
    static DeliveryManifest parse(const QByteArray& bytes);  // throws ManifestUnreadable
};
