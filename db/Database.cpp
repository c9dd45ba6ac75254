/*
 * Opens Firebird attachments: builds the connection parameters, checks the lock folder first for
 * local paths, and lets the dispatcher attach or create the file. Database owns the attachment,
 * detaches it when destroyed or reassigned, and begins transactions on it. Engine errors are
 * rethrown through FbApi::raise.
 */
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "db/DbError.h"
#include "db/FbApi.h"
#include "output/Win1252.h"

using namespace Firebird;

namespace {

IXpbBuilder* connectionParameters(FbApi::Status& st, bool creating) {
    IXpbBuilder* dpb = FbApi::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, FbApi::kUser);
    dpb->insertString(&st, isc_dpb_password, FbApi::kPassword);
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&st, isc_dpb_sql_dialect, int(FbApi::kDialect));
    // The same builder serves attach and create; only creation adds the database's character set,
    // page size and write mode.
    if (creating) {
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        // Databases created here are fixtures and demos: no synchronous writes.
        dpb->insertInt(&st, isc_dpb_force_write, 0);
    }
    return dpb;
}

// Whether this process (this thread's file permissions) can create a file in the folder.
bool canCreateFileIn(const QString& folder) {
    // A temporary file is the probe: opening it proves the right to create a file there, and it is
    // removed when the object goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.vold-XXXXXX"));
    return probe.open();
}

void checkLockFolder() {
    const QString folder = Database::lockFolder();
    const QFileInfo info(QDir::cleanPath(folder));
    bool usable = false;
    // An existing path must be a folder this user can create files in; a missing one is accepted
    // when its parent allows creating a file, so the folder can be made there.
    if (info.exists())
        usable = info.isDir() && canCreateFileIn(folder);
    else
        usable = canCreateFileIn(info.absolutePath());
    if (!usable)
        throw LockFolderUnusable(folder);
}

IAttachment* open(const QString& path, bool creating) {
    if (Database::isLocalPath(path))
        checkLockFolder();
    FbApi::Status st;
    IXpbBuilder* dpb = nullptr;
    try {
        dpb = connectionParameters(st, creating);
        IProvider* provider = FbApi::master()->getDispatcher();
        // The path reaches the engine as WIN1252 bytes, the same character set as the connection.
        const QByteArray p = Win1252::encode(path);
        IAttachment* a =
            creating ? provider->createDatabase(&st, p.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st))
                     : provider->attachDatabase(&st, p.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
        // The provider and the parameter block are released as soon as the attachment exists; only
        // the attachment is returned to the caller.
        provider->release();
        dpb->dispose();
        return a;
    } catch (const FbException& e) {
        if (dpb)
            dpb->dispose();
        FbApi::raise(e, QString());
    }
}

}  // namespace

LockFolderUnusable::LockFolderUnusable(const QString& folder)
    : EnvironmentError(
          QStringLiteral("A pasta de bloqueio do Firebird %1 não pode ser usada por este usuário: "
                         "ela não existe e não pode ser criada, ou não permite gravação. Inclua "
                         "o usuário no grupo firebird ou dê a ele permissão de gravação nessa "
                         "pasta (a variável de ambiente FIREBIRD_LOCK indica outra pasta).")
              .arg(folder)),
      folder_(folder) {}

QString Database::lockFolder() {
    const QString env = qEnvironmentVariable("FIREBIRD_LOCK");
    return env.isEmpty() ? QStringLiteral("/tmp/firebird") : env;
}

bool Database::isLocalPath(const QString& path) {
    const qsizetype colon = path.indexOf(u':');
    // Examples: "/data/x.fdb" and "C:\x.fdb" are local (no colon, or a colon at index 1);
    // "srv:/data/x.fdb" is remote; "/mnt/a:b" is local because a slash comes before the colon.
    if (colon < 0 || colon == 1)  // no host, or a drive letter
        return true;
    const qsizetype slash = path.indexOf(u'/');
    return slash >= 0 && slash < colon;
}

Database::Database(IAttachment* attachment, QString path)
    : attachment_(attachment), path_(std::move(path)) {}

Database Database::attach(const QString& path) {
    return Database(open(path, false), path);
}

Database Database::create(const QString& path) {
    return Database(open(path, true), path);
}

Database::Database(Database&& other) noexcept
    : attachment_(std::exchange(other.attachment_, nullptr)), path_(std::move(other.path_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        detach();
        attachment_ = std::exchange(other.attachment_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

Database::~Database() {
    detach();
}

void Database::detach() noexcept {
    if (!attachment_)
        return;
    try {
        FbApi::Status st;
        // If detach fails the interface is still released, and the handle is cleared either way,
        // so a second call does nothing.
        attachment_->detach(&st);  // releases the interface on success
    } catch (const FbException&) {
        attachment_->release();
    }
    attachment_ = nullptr;
}

Transaction Database::begin(TransactionMode mode, int lockTimeout) {
    // A moved-from Database has no attachment, so beginning a transaction on it throws DbError.
    if (!attachment_)
        throw DbError(QStringLiteral("Base de dados não conectada"), QString());
    return Transaction(attachment_, mode, lockTimeout);
}

void Database::executeImmediate(const QString& sql) {
    Transaction t = begin(TransactionMode::ReadWrite);
    t.execute(sql);
    t.commit();
}
