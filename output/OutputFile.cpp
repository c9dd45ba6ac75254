/*
 * Writes one output file at a time and keeps the per-file bookkeeping a run needs. open() clears
 * the previous file's state, deletes any old data and error log, tells the observer and creates
 * the file. Writes then append bytes while tracking size, a running hash and line feeds. finish()
 * adds the trailer when the layout has one and closes, which stores a Written entry and reports a
 * FileListLine to the observer. Error-log lines counted along the way decide the file's state, and
 * abandon() removes a half-made file after a failure.
 */
#include "output/OutputFile.h"

#include <QFileInfo>
#include <cerrno>

#include "output/EnvironmentError.h"
#include "output/Fields.h"
#include "output/IoReason.h"
#include "output/NumberFormat.h"
#include "output/Record.h"
#include "output/Win1252.h"

namespace {

// `error` is errno as the failing call left it, 0 when it set none.
[[noreturn]] void ioError(const QString& what, const QFile& f, int error = 0) {
    throw EnvironmentError(QStringLiteral("Erro de entrada/saída ao %1 o arquivo %2: %3")
                               .arg(what, f.fileName(), IoReason::of(error, f)));
}

void removeIfPresent(const QString& path) {
    QFile f(path);
    if (f.exists() && !f.remove())
        ioError(QStringLiteral("apagar"), f);
}

// A function-local static holds one hook shared by every OutputFile, set through setWriteFault.
OutputFile::WriteFault& writeFault() {
    static OutputFile::WriteFault fault;
    return fault;
}

}  // namespace

void OutputFile::setWriteFault(WriteFault fault) {
    writeFault() = std::move(fault);
}

OutputFile::OutputFile(RunObserver& observer, const Clock& clock)
    : observer_(observer), clock_(clock) {}

OutputFile::~OutputFile() = default;

QString OutputFile::logPath() const {
    return folder_ + QStringLiteral("log_erro_") + nomeLog_ + QStringLiteral(".dat");
}

void OutputFile::open(const QString& fileName, const QString& logName, const FileLayout* layout) {
    // The previous handle is released before its file can be deleted.
    file_.reset();
    layout_ = layout;
    inProgress_ = false;
    qtdErros_ = 0;
    records_ = 0;
    nomeArquivo_ = fileName;
    nomeLog_ = logName;
    removeIfPresent(logPath());
    removeIfPresent(filePath());
    observer_.fileStarted(nomeArquivo_);
    // inProgress_ turns true only after the old files are gone. If a delete fails, abandon()
    // removes nothing; once it is set, a failed create is cleaned up.
    inProgress_ = true;
    observer_.processEvents();
    auto f = std::make_unique<QFile>(filePath());
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        ioError(QStringLiteral("criar"), *f);
    file_ = std::move(f);
    // Forgets any earlier Written entry for this path so close() counts only what this open
    // writes.
    written_.erase(filePath());
    hash_.reset();
    size_ = 0;
    lineFeeds_ = 0;
    endsOpen_ = false;
}

void OutputFile::write(const QByteArray& bytes) {
    if (!file_)
        throw EnvironmentError(QStringLiteral("Nenhum arquivo de saída aberto"));
    // A hook returning false makes the write fail as a full disk would. Half the bytes are written
    // and flushed first, leaving a truncated file; records_ tells the hook how many writes came
    // before.
    if (writeFault() && !writeFault()(nomeArquivo_, records_)) {
        file_->write(bytes.left(bytes.size() / 2));
        file_->flush();
        ioError(QStringLiteral("gravar"), *file_, ENOSPC);
    }
    // Buffered: a failure of the disk shows here when the buffer is written out, or when the
    // file is closed, and ends the run either way.
    errno = 0;
    // errno is cleared just before the write so the value read on failure belongs to this write.
    if (file_->write(bytes) != bytes.size())
        ioError(QStringLiteral("gravar"), *file_, errno);
    hash_.addData(bytes);
    size_ += bytes.size();
    // Counting LFs and whether the data ends without one lets close() get the line count without
    // reading the file back; an empty write leaves endsOpen_ unchanged.
    lineFeeds_ += bytes.count('\n');
    if (!bytes.isEmpty())
        endsOpen_ = !bytes.endsWith('\n');
    ++records_;
}

void OutputFile::writeRecord(const QString& record) {
    // writeRecord adds CR LF; writeText adds nothing, for a last line the layout leaves open.
    write(Win1252::encodeRecord(record) + "\r\n");
}

void OutputFile::writeText(const QString& text) {
    write(Win1252::encodeRecord(text));
}

void OutputFile::finish(int (*sizeRule)(const QString& path)) {
    if (layout_ && layout_->trailer) {
        // The trailer is the text of a type-99 Record built on this file; it is written without CR
        // LF when the layout leaves the last line open.
        const QString trailer = Record(*this, QStringLiteral("99")).text();
        if (layout_->lastLineOpen)
            writeText(trailer);
        else
            writeRecord(trailer);
    }
    close(sizeRule);
}

void OutputFile::close(int (*sizeRule)(const QString& path)) {
    // With no file open, close() still reports the line, taking the counts from an earlier Written
    // entry or by reading the file.
    if (file_) {
        errno = 0;
        file_->close();
        if (file_->error() != QFileDevice::NoError)
            ioError(QStringLiteral("fechar"), *file_, errno);
        file_.reset();
        written_[filePath()] = {size_, hash_.result().toHex(),
                                linesAfterFirst(size_, lineFeeds_, endsOpen_)};
    }
    FileListLine line;
    line.name = nomeArquivo_;
    line.filePath = filePath();
    // The lines of what was written, counted on the way out; a file not written here is read.
    const Written* w = written(line.filePath);
    // Example: "A\r\nB\r\n" has 6 bytes, 2 LFs and no open end, so 1 line after the first,
    // reported as 2.
    line.lines = QString::number((w ? w->linesAfterFirst : quantaslin(line.filePath)) + 1);
    line.date = NumberFormat::shortDate(clock_.today());
    line.size = QString::number(sizeRule(line.filePath)) + QStringLiteral(" Kb");
    line.state = qtdErros_ != 0 ? FileState::Errors : FileState::Ok;
    if (qtdErros_ != 0)
        line.logPath = logPath();
    inProgress_ = false;
    observer_.fileCompleted(line);
}

const OutputFile::Written* OutputFile::written(const QString& path) const {
    const auto found = written_.find(path);
    return found == written_.end() ? nullptr : &found->second;
}

// Returns the name of the file given up, or an empty string when none was in progress.
QString OutputFile::abandon() {
    if (!inProgress_)
        return QString();
    inProgress_ = false;
    file_.reset();
    // Best effort: the failure that brought us here may be the one that keeps these files.
    QFile::remove(filePath());
    QFile::remove(logPath());
    return nomeArquivo_;
}

QString OutputFile::logLine(const QString& recordType, int sequence, const QString& table,
                            const QString& field, int code) {
    // Codes 1 to 4 index this table; any other code gets an empty description.
    static const char* const kDescriptions[] = {"Campo Vazio", "Tabela Vazia",
                                                "Registro não Encontrado",
                                                "Informação do Registro Inválida"};
    const QString description =
        code >= 1 && code <= 4 ? QString::fromUtf8(kDescriptions[code - 1]) : QString();
    // Example: ("10", 3, "T", "C", 1) gives "Registro:10 Sequência:3 Erro:1 Descrição do Erro:
    // Campo Vazio(Arquivo:T, Campo:C)".
    return QStringLiteral("Registro:") + recordType + QStringLiteral(" Sequência:") +
           QString::number(sequence) + QStringLiteral(" Erro:") + QString::number(code) +
           QStringLiteral(" Descrição do Erro: ") + description + QStringLiteral("(Arquivo:") +
           table + QStringLiteral(", Campo:") + field + u')';
}

void OutputFile::log_erro(const QString& recordType, int sequence, const QString& table,
                          const QString& field, int code) {
    // Opened, appended and closed on every call, so each line is flushed before the run goes on;
    // errno is saved before close() can change it.
    QFile log(logPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        ioError(QStringLiteral("abrir"), log);
    const QByteArray bytes =
        Win1252::encodeRecord(logLine(recordType, sequence, table, field, code)) + "\r\n";
    errno = 0;
    const bool written = log.write(bytes) == bytes.size() && log.flush();
    const int error = errno;
    log.close();
    if (!written)
        ioError(QStringLiteral("gravar"), log, error);
    // Counted only after the line is written; a nonzero count marks the file as having errors in
    // close().
    ++qtdErros_;
}

int OutputFile::quantaslin(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ioError(QStringLiteral("ler"), f);
    const QByteArray content = f.readAll();
    // An empty file counts 0 here and is reported as one line by close().
    return linesAfterFirst(content.size(), content.count('\n'), !content.endsWith('\n'));
}

int OutputFile::linesAfterFirst(qint64 size, qint64 lineFeeds, bool endsOpen) {
    if (size == 0)
        return 0;
    // A line ends at LF (CR LF) or at the end of the file; the first line is not counted.
    return int(lineFeeds + (endsOpen ? 1 : 0) - 1);
}

int OutputFile::sizeInKb(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return 1;
    const qint64 bytes = info.size();
    const qint64 whole = bytes / 1024;
    const qint64 rest = bytes % 1024;
    // Rounds to the nearest kilobyte with halves going to even: 1536 bytes gives 2, 2560 gives 2,
    // 2561 gives 3. A missing file counts as 1.
    if (rest > 512 || (rest == 512 && whole % 2 == 1))
        return int(whole + 1);
    return int(whole);
}

QString OutputFile::fixedAmount(const Decimal& value, int precision, const QString& recordType,
                                int sequence, const QString& table, const QString& field) {
    bool fits = true;
    const QString text = value.fixedText(precision, NumberFormat::decimalSeparator(), &fits);
    // A value too wide for its precision is logged with code 4, but its text is still returned for
    // the record.
    if (!fits)
        log_erro(recordType, sequence, table, field, 4);
    return text;
}

QString OutputFile::fitted(const QString& value, int width, bool number, const QString& recordType,
                           int sequence, const QString& table, const QString& field) {
    // A value that is too long is logged with code 4 and still passed on rather than cut here.
    if (value.size() > width)
        log_erro(recordType, sequence, table, field, 4);
    if (number)
        return Fields::number(value, width);
    return value.size() < width && value.trimmed().isEmpty() ? Fields::text(value, width) : value;
}
