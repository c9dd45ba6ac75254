#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "output/Clock.h"
#include "output/Decimal.h"
#include "output/FileLayout.h"
#include "output/RunObserver.h"

// The current output file of a run: its list line, its records and its error log. One file is
// open at a time. Input/output failures throw EnvironmentError and end the run.
class OutputFile {
public:
    OutputFile(RunObserver& observer, const Clock& clock);
    ~OutputFile();

    // The output folder, with its final separator; every path is this folder + a name.
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }

    // Opens a file: zeroes QtdErros and the sequence, deletes the old log and the old file, adds
    // the list line (hourglass), lets window events through, creates the file. Its records are
    // composed against `layout` (see Record).
    void open(const QString& fileName, const QString& logName, const FileLayout* layout = nullptr);
    // Writes one record and CR LF; the next record gets the next sequence number.
    void writeRecord(const QString& record);
    // Writes text without a line end (a trailer that closes a file without one).
    void writeText(const QString& text);
    // Writes the layout's trailer, the record "99" with the file's line count as its sequence
    // (without a line end where the layout closes the file so), then closes the file.
    void finish(int (*sizeRule)(const QString& path) = &OutputFile::sizeInKb);
    // Closes the file and completes its list line: line count, today, size (in kilobytes, by the
    // given rule), state.
    void close(int (*sizeRule)(const QString& path) = &OutputFile::sizeInKb);

    // Ends a file that a failure interrupted: closes it and removes it and its error log, so no
    // file that looks complete is left behind. Returns its name; empty when no file was being
    // written.
    QString abandon();

    // Appends one line to the current file's error log; QtdErros counts it once written.
    void log_erro(const QString& recordType, int sequence, const QString& table,
                  const QString& field, int code);

    // An amount in fixed notation with two decimals at the precision, regional separator. An
    // amount whose integer part has more digits than the precision is still written in fixed
    // notation (never in exponent notation) and logged with code 4 under the given record.
    QString fixedAmount(const Decimal& value, int precision, const QString& recordType,
                        int sequence, const QString& table, const QString& field);

    // A number or code in its field of the given width. An empty or blank value fills the field
    // (zeros for a number, blanks for a text), so the fields after it keep their columns; a
    // number shorter than the field gets zeros in front, a text code is written as read. A value
    // wider than its field is written whole, since the court's reader must not get another
    // number than the database holds, and logged with code 4 under the given record.
    QString fitted(const QString& value, int width, bool number, const QString& recordType,
                   int sequence, const QString& table, const QString& field);

    // For tests: called before every write to an output file with the file name and the number
    // of records already written to it; false makes that write fail half-way, as a full disk
    // does. Process-wide; pass an empty function to remove it.
    using WriteFault = std::function<bool(const QString& fileName, int records)>;
    static void setWriteFault(WriteFault fault);

    // What a closed file of this run holds, as written: its size and SHA-256 (hex).
    struct Written {
        qint64 size = 0;
        QByteArray sha256;
        int linesAfterFirst = 0;  // as quantaslin counts them
    };
    // The file closed last at `path`, none when no file was written and closed there.
    const Written* written(const QString& path) const;

    // The number the next record carries: 1 for the first record of the file.
    int sequence() const { return records_ + 1; }
    const FileLayout* layout() const { return layout_; }

    const QString& NomeArquivo() const { return nomeArquivo_; }
    const QString& NomeLog() const { return nomeLog_; }
    int QtdErros() const { return qtdErros_; }
    QString filePath() const { return folder_ + nomeArquivo_; }
    QString logPath() const;
    bool isOpen() const { return file_ != nullptr; }

    // The number of lines after the first line of a text file (callers add 1).
    static int quantaslin(const QString& path);
    // The same count from a text's size, its LF bytes and whether its last byte is not a LF.
    static int linesAfterFirst(qint64 size, qint64 lineFeeds, bool endsOpen);
    // Size in kilobytes: bytes / 1024 rounded to the nearest whole, halves to even; 1 when the
    // file is not found.
    static int sizeInKb(const QString& path);
    // The error-log line for the given pieces, without its line end.
    static QString logLine(const QString& recordType, int sequence, const QString& table,
                           const QString& field, int code);

private:
    void write(const QByteArray& bytes);
    RunObserver& observer_;
    const Clock& clock_;
    QString folder_;
    QString nomeArquivo_;
    QString nomeLog_;
    int qtdErros_ = 0;
    int records_ = 0;
    const FileLayout* layout_ = nullptr;
    bool inProgress_ = false;  // list line added, not yet completed
    std::unique_ptr<QFile> file_;
    // The bytes of the open file so far, hashed as they are written.
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 size_ = 0;
    qint64 lineFeeds_ = 0;
    bool endsOpen_ = false;
    std::map<QString, Written> written_;
};
