#pragma once

#include <QString>

#include "db/Transaction.h"
#include "output/EnvironmentError.h"

namespace Firebird {
class IAttachment;
}

// The embedded engine cannot keep its lock files: the folder named by FIREBIRD_LOCK (by default
// /tmp/firebird) is missing and cannot be created, or this user cannot write in it. Checked before
// the engine is asked to open a local file, since the engine itself may end the process.
class LockFolderUnusable : public EnvironmentError {
public:
    explicit LockFolderUnusable(const QString& folder);
    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// One attachment to a database as the program's user KTRVOLD8, dialect 3, connection character
// set WIN1252. A plain path opens through the embedded engine, "host:path" through the server.
// Detaches on destruction.
class Database {
public:
    static Database attach(const QString& path);
    // Creates an empty database owned by the program's user, default character set WIN1252.
    static Database create(const QString& path);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    Transaction begin(TransactionMode mode, int lockTimeout = 0);
    // Runs one statement (DDL or DML) in a transaction of its own and commits it.
    void executeImmediate(const QString& sql);
    const QString& path() const { return path_; }

    Firebird::IAttachment* handle() const { return attachment_; }

    // The embedded engine's lock folder: FIREBIRD_LOCK when set, otherwise /tmp/firebird.
    static QString lockFolder();
    // True for a path the embedded engine opens itself (no "host:" in front).
    static bool isLocalPath(const QString& path);

private:
    Database(Firebird::IAttachment* attachment, QString path);
    void detach() noexcept;
    Firebird::IAttachment* attachment_ = nullptr;
    QString path_;
};
