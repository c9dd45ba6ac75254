/*
 * Wraps a Firebird statement prepared on a given attachment and transaction, and binds every
 * parameter as a nullable Windows-1252 VARCHAR. prepareNow prepares the text, builds the input
 * message with 64-byte slots, and loads the output layout and columns. It runs in the constructor,
 * or lazily on the first columns() or bind(), which open() and execute() both call. bind() encodes
 * the values, rebuilds the input message when a value outgrows its slot, and writes null flags,
 * lengths and bytes into the one buffer that open() and execute() pass to the database. Cursors
 * share the output layout and columns through shared pointers.
 */
#include "db/Statement.h"

#include <cstring>

#include "db/DbError.h"
#include "db/FbApi.h"
#include "db/OutputLayout.h"
#include "db/RoundTrips.h"
#include "output/Win1252.h"

using namespace Firebird;

// The input message: every parameter a nullable VARCHAR in Windows-1252, long enough for the
// longest value seen so far.
struct Statement::Input {
    // Released in the destructor; build() derives its builder from it.
    IMessageMetadata* declared = nullptr;  // as the database described the parameters
    IMessageMetadata* metadata = nullptr;  // every parameter as VARCHAR
    unsigned count = 0;
    // Per parameter: the declared length, and the byte positions of its value and of its null flag
    // inside buffer, all refreshed by build().
    std::vector<unsigned> lengths, offsets, nullOffsets;
    std::vector<unsigned char> buffer;
    ~Input() {
        if (metadata)
            metadata->release();
        if (declared)
            declared->release();
    }
    // Replaces metadata with one that gives parameter i a VARCHAR of wanted[i] bytes, then rereads
    // the offsets and sizes a zeroed buffer. The old metadata is released only after the new one
    // exists, so a failure keeps the previous one. SQL_VARYING + 1 is the nullable form of the
    // type.
    void build(const std::vector<unsigned>& wanted) {
        FbApi::Status st;
        IMetadataBuilder* builder = declared->getBuilder(&st);
        try {
            for (unsigned i = 0; i < count; ++i) {
                builder->setType(&st, i, SQL_VARYING + 1);
                builder->setLength(&st, i, wanted[i]);
                builder->setCharSet(&st, i, FbApi::kCharsetWin1252);
                builder->setScale(&st, i, 0);
            }
            IMessageMetadata* m = builder->getMetadata(&st);
            builder->release();
            if (metadata)
                metadata->release();
            metadata = m;
        } catch (...) {
            builder->release();
            throw;
        }
        lengths = wanted;
        offsets.assign(count, 0);
        nullOffsets.assign(count, 0);
        for (unsigned i = 0; i < count; ++i) {
            offsets[i] = metadata->getOffset(&st, i);
            nullOffsets[i] = metadata->getNullOffset(&st, i);
        }
        // The buffer is reset to the new message's size, so values written before a rebuild are
        // gone; bind() writes every value after it.
        buffer.assign(metadata->getMessageLength(&st), 0);
    }
};

Statement::Statement(IAttachment* attachment, ITransaction* transaction, const QString& sql,
                     bool deferred)
    : attachment_(attachment), transaction_(transaction), sql_(sql) {
    if (!deferred)
        prepareNow();
}

void Statement::prepareNow() {
    // The new input reaches input_ only when every step succeeded; on failure it is destroyed
    // together with the metadata it holds.
    auto input = std::make_unique<Input>();
    try {
        FbApi::Status st;
        const QByteArray text = Win1252::encode(sql_);
        RoundTrips::prepared();
        statement_ = attachment_->prepare(&st, transaction_, 0, text.constData(), FbApi::kDialect,
                                          IStatement::PREPARE_PREFETCH_METADATA);
        input->declared = statement_->getInputMetadata(&st);
        input->count = input->declared->getCount(&st);
        // Each slot starts at 64 bytes, and bind() widens it as longer values arrive.
        if (input->count > 0)
            input->build(std::vector<unsigned>(input->count, 64));

        std::vector<DbColumn> columns;
        auto output = std::make_shared<OutputLayout>();
        output->load(statement_->getOutputMetadata(&st), &columns);
        output_ = std::move(output);
        columns_ = std::make_shared<DbColumns>(std::move(columns));
        input_ = std::move(input);
    } catch (const FbException& e) {
        // The handle is dropped on failure, so a later columns() or bind() runs prepareNow again.
        if (statement_)
            statement_->release();
        statement_ = nullptr;
        FbApi::raise(e, sql_);
    }
}

const std::shared_ptr<const DbColumns>& Statement::columns() {
    if (!statement_)
        prepareNow();
    return columns_;
}

// The moved-from object keeps no handle, so its destructor frees nothing.
Statement::Statement(Statement&& other) noexcept
    : attachment_(other.attachment_),
      transaction_(other.transaction_),
      statement_(std::exchange(other.statement_, nullptr)),
      sql_(std::move(other.sql_)),
      columns_(std::move(other.columns_)),
      output_(std::move(other.output_)),
      input_(std::move(other.input_)) {}

Statement::~Statement() {
    if (!statement_)
        return;
    try {
        FbApi::Status st;
        // If free() throws, release() still drops the local interface.
        statement_->free(&st);
    } catch (const FbException&) {
        statement_->release();
    }
}

void Statement::bind(const QStringList& params) {
    if (!statement_)
        prepareNow();
    // The count is checked before anything is encoded; a mismatch throws DbError carrying the SQL.
    if (unsigned(params.size()) != input_->count) {
        throw DbError(QStringLiteral("A instrução espera %1 parâmetro(s), recebeu %2")
                          .arg(input_->count)
                          .arg(params.size()),
                      sql_);
    }
    if (input_->count == 0)
        return;
    std::vector<QByteArray> bytes;
    bytes.reserve(input_->count);
    // Growth example: a 64-byte slot that receives a 100-byte value becomes max(100, 128) = 128,
    // and one that receives 200 bytes becomes 200. Doubling keeps rebuilds few as values lengthen.
    std::vector<unsigned> wanted = input_->lengths;
    bool rebuild = false;
    for (unsigned i = 0; i < input_->count; ++i) {
        // Each value is encoded once and kept, so the length measured here is exactly the bytes
        // written below.
        bytes.push_back(Win1252::encode(params[int(i)]));
        const unsigned need = unsigned(bytes.back().size());
        if (need > wanted[i]) {
            wanted[i] = std::max(need, wanted[i] * 2);
            rebuild = true;
        }
    }
    if (rebuild)
        input_->build(wanted);
    unsigned char* buf = input_->buffer.data();
    for (unsigned i = 0; i < input_->count; ++i) {
        // Each VARCHAR is a 16-bit length followed by its bytes at its offset; the null flag is -1
        // for NULL and 0 otherwise.
        auto* nullFlag = reinterpret_cast<ISC_SHORT*>(buf + input_->nullOffsets[i]);
        if (params[int(i)].isNull()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        const QByteArray& b = bytes[i];
        const auto len = static_cast<ISC_USHORT>(b.size());
        std::memcpy(buf + input_->offsets[i], &len, sizeof len);
        std::memcpy(buf + input_->offsets[i] + sizeof len, b.constData(), size_t(b.size()));
    }
}

Cursor Statement::open(const QStringList& params) {
    bind(params);
    try {
        FbApi::Status st;
        RoundTrips::executed();
        // A statement without parameters passes no buffer.
        IResultSet* rs = statement_->openCursor(&st, transaction_, input_->metadata,
                                                input_->count ? input_->buffer.data() : nullptr,
                                                output_->metadata, 0);
        Cursor cursor(rs, output_, columns_, sql_);
        // The cursor is told whether any bound value was empty text.
        cursor.setEmptyValueBound(params.contains(QString("")));
        return cursor;
    } catch (const FbException& e) {
        // Firebird refuses empty text bound to a numeric parameter with a conversion error. When
        // any value was empty, that error answers an empty Cursor, so the query reads as having no
        // row.
        if (FbApi::isConversionError(e) && params.contains(QString("")))
            return Cursor();
        FbApi::raise(e, sql_);
    }
}

std::optional<DbRow> Statement::first(const QStringList& params) {
    // Reads a single row; a query without rows answers nullopt.
    Cursor c = open(params);
    if (!c.next())
        return std::nullopt;
    return c.row();
}

std::vector<DbRow> Statement::rows(const QStringList& params) {
    std::vector<DbRow> result;
    Cursor c = open(params);
    while (c.next())
        result.push_back(c.row());
    return result;
}

// No output message is passed, so this suits statements without a result set; the answer is the
// count the database reports for this execution.
quint64 Statement::execute(const QStringList& params) {
    bind(params);
    try {
        FbApi::Status st;
        RoundTrips::executed();
        statement_->execute(&st, transaction_, input_->metadata,
                            input_->count ? input_->buffer.data() : nullptr, nullptr, nullptr);
        return statement_->getAffectedRecords(&st);
    } catch (const FbException& e) {
        FbApi::raise(e, sql_);
    }
}
