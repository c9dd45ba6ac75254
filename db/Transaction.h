#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "db/DbRow.h"
#include "db/Statement.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

enum class TransactionMode {
    ReadOnly,   // read committed, read only: lists and lookups outside a run
    ReadWrite,  // read committed: the edits of the entity windows
    Snapshot,   // a read-only snapshot: a generation run sees the database at one instant
};

// A transaction that rolls back unless commit() is called.
class Transaction {
public:
    // A lock timeout above 0 makes a statement that meets a row another transaction holds fail
    // after that many seconds instead of waiting for it without end.
    Transaction(Firebird::IAttachment* attachment, TransactionMode mode, int lockTimeout = 0);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // Prepared once, executed per row with bound values. The statement must not outlive the
    // transaction.
    Statement prepare(const QString& sql);
    // The same, prepared only when first opened or executed: for a lookup that a file asks only
    // now and then, or never.
    Statement prepareWhenUsed(const QString& sql);
    // Prepares and runs once: the first row of a query, or nothing for other statements.
    std::optional<DbRow> first(const QString& sql, const QStringList& params = {});
    void execute(const QString& sql, const QStringList& params = {});

    void commit();
    void rollback();
    bool isActive() const { return transaction_ != nullptr; }

private:
    Statement statement(const QString& sql, bool deferred);
    Firebird::IAttachment* attachment_;
    Firebird::ITransaction* transaction_ = nullptr;
};
