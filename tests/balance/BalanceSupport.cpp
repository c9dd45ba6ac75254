/*
 * Builds the expected bytes of balance files and their error logs, and reads actual ones back from
 * a RunFixture's output folder, so tests can compare whole files byte for byte.
 */
#include "BalanceSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/RunFixture.h"

QByteArray bytes(const QString& text) {
    return text.toLatin1();
}

QByteArray logBytes(const std::vector<LogLine>& lines) {
    // Indexed by code - 1, so codes 1 to 4 are the only ones this helper can render; code 4 gives
    // the invalid-information description.
    static const char* const kDescriptions[] = {"Campo Vazio", "Tabela Vazia",
                                                "Registro não Encontrado",
                                                "Informação do Registro Inválida"};
    QByteArray out;
    for (const LogLine& l : lines) {
        // The descriptions are UTF-8 literals decoded to text, then written through bytes() at one
        // byte per character like the rest of the line.
        out += bytes(QStringLiteral("Registro:%1 Sequência:%2 Erro:%3 Descrição do Erro: "
                                    "%4(Arquivo:%5, Campo:%6)\r\n")
                         .arg(l.record)
                         .arg(l.sequence)
                         .arg(l.code)
                         .arg(QString::fromUtf8(kDescriptions[l.code - 1]), l.table, l.field));
    }
    return out;
}

QByteArray readLog(const RunFixture& f, const QString& logName) {
    const QString path =
        f.inst.outputFolder() + QStringLiteral("log_erro_") + logName + QStringLiteral(".dat");
    // An absent log reads as empty bytes, so tests expect QByteArray() when a run logged nothing.
    if (!QFile::exists(path))
        return {};
    return readBytes(path);
}

QStringList recordsOf(const RunFixture& f, const QString& name) {
    const QString text = QString::fromLatin1(f.inst.readOutput(name));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << name.toStdString();
    QStringList l = text.split(QStringLiteral("\r\n"));
    // Splitting after the final CR LF leaves an empty last element; removing it keeps only the
    // records.
    l.removeLast();
    return l;
}

QByteArray fileOf(const QStringList& records) {
    QByteArray out;
    for (const QString& r : records)
        out += bytes(r) + "\r\n";
    return out;
}

DbRow withValue(const DbRow& row, const QString& name, const DbValue& value) {
    std::vector<DbValue> values;
    for (int i = 0; i < row.size(); ++i)
        values.push_back(row.at(i));
    values[size_t(row.columns().indexOf(name))] = value;
    return DbRow(std::make_shared<const DbColumns>(row.columns()), std::move(values));
}

QString blanks(int n) {
    return QString(n, u' ');
}

QString fit(const QString& s, int w) {
    // The true argument cuts text longer than w, so a 107-character text keeps only its first 100
    // at a width of 100.
    return s.leftJustified(w, u' ', true);
}

QString seq(int n) {
    return QString::number(n).rightJustified(6, u'0');
}
