/*
 * Starts a Firebird transaction from a parameter block built for the chosen mode, and hands out
 * statements bound to it. The handle is cleared once commit or rollback ends the transaction;
 * after that statement() refuses, and commit() and rollback() do nothing. The destructor rolls
 * back whatever is still open and swallows its error.
 */
#include "db/Transaction.h"

#include "db/DbError.h"
#include "db/FbApi.h"

using namespace Firebird;

Transaction::Transaction(IAttachment* attachment, TransactionMode mode, int lockTimeout)
    : attachment_(attachment) {
    FbApi::Status st;
    IXpbBuilder* tpb = nullptr;
    try {
        // The builder writes isc_tpb_version3 itself.
        tpb = FbApi::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        // Only ReadWrite may write. Snapshot takes concurrency isolation; the other modes read
        // committed with record versions, so a reader sees the latest committed version of a row
        // instead of waiting on it.
        tpb->insertTag(&st, mode == TransactionMode::ReadWrite ? isc_tpb_write : isc_tpb_read);
        if (mode == TransactionMode::Snapshot) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
        }
        // Lock conflicts wait, and a positive timeout bounds that wait.
        tpb->insertTag(&st, isc_tpb_wait);
        if (lockTimeout > 0)
            tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeout);
        transaction_ =
            attachment_->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
    } catch (const FbException& e) {
        if (tpb)
            tpb->dispose();
        FbApi::raise(e, QString());
    }
}

Transaction::Transaction(Transaction&& other) noexcept
    : attachment_(other.attachment_), transaction_(std::exchange(other.transaction_, nullptr)) {}

Transaction::~Transaction() {
    if (!transaction_)
        return;
    try {
        rollback();
    } catch (const DbError&) {
    }
}

Statement Transaction::statement(const QString& sql, bool deferred) {
    if (!transaction_)
        throw DbError(QStringLiteral("Transação encerrada"), sql);
    return Statement(attachment_, transaction_, sql, deferred);
}

Statement Transaction::prepare(const QString& sql) {
    return statement(sql, false);
}

Statement Transaction::prepareWhenUsed(const QString& sql) {
    return statement(sql, true);
}

std::optional<DbRow> Transaction::first(const QString& sql, const QStringList& params) {
    return prepare(sql).first(params);
}

void Transaction::execute(const QString& sql, const QStringList& params) {
    prepare(sql).execute(params);
}

void Transaction::commit() {
    if (!transaction_)
        return;
    try {
        FbApi::Status st;
        transaction_->commit(&st);  // releases the interface on success
        // On failure the handle stays set, so the transaction remains active and the destructor
        // later rolls it back.
        transaction_ = nullptr;
    } catch (const FbException& e) {
        FbApi::raise(e, QStringLiteral("COMMIT"));
    }
}

void Transaction::rollback() {
    if (!transaction_)
        return;
    // The handle is cleared before the call, so a failed rollback still ends the transaction and
    // the destructor does not try again.
    ITransaction* t = std::exchange(transaction_, nullptr);
    try {
        FbApi::Status st;
        t->rollback(&st);
    } catch (const FbException& e) {
        t->release();
        FbApi::raise(e, QStringLiteral("ROLLBACK"));
    }
}
