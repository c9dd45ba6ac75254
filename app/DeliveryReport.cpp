/*
 * Builds the HTML summary of one delivery. It starts with a header of the entity, period, snapshot
 * time, folder and finding counts. Bars compare the budget with what was committed, settled and
 * paid, taken from four files' totals. A table gives each file's record counts and amount totals
 * beside the database's totals when given. The findings are grouped by rule, and a last section
 * covers continuity with the previous delivery. The per-file sums come from the Input when it
 * holds them, else from reading the folder. write saves the page in that folder under the period's
 * name.
 */
#include "app/DeliveryReport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <map>

#include "app/DeliveryCheck.h"
#include "app/DeliveryFiles.h"
#include "app/FileRecords.h"
#include "output/EnvironmentError.h"

namespace {

// Indexed by month minus one; periodText checks the range first.
const char* const kMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                               "maio",     "junho",     "julho",    "agosto",
                               "setembro", "outubro",   "novembro", "dezembro"};

// Every text taken from the data passes through here before it goes into the page.
QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// A month outside 1 to 12 stands for the whole year. A four-monthly period takes its number from
// (month - 1) / 4 + 1: month 8 gives 2, month 12 gives 3.
QString periodText(const Continuity::Period& p) {
    if (p.month < 1 || p.month > 12)
        return QStringLiteral("exercício de %1").arg(p.year);
    if (p.fourMonthly)
        return QStringLiteral("%1º quadrimestre de %2 (mês de referência %3)")
            .arg((p.month - 1) / 4 + 1)
            .arg(p.year)
            .arg(p.month, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 de %2").arg(QString::fromUtf8(kMonths[p.month - 1])).arg(p.year);
}

using FileSums = DeliveryReport::FileSums;

}  // namespace

// Empty when any record of the type was out of its layout, since its amounts were not summed. A
// type or field with no total gives a zero Decimal, not empty, so a file with no such records
// still shows a zero bar.
std::optional<Decimal> DeliveryReport::FileSums::total(const QString& type,
                                                       const char* field) const {
    if (outOfLayout.count(type))
        return std::nullopt;
    for (const auto& [label, sum] : totals)
        if (label == type + u' ' + QLatin1String(field))
            return sum;
    return Decimal();
}

namespace {

// A name without a layout gives sums with only the name set.
FileSums sumsOf(const QString& name, const QByteArray& bytes) {
    FileSums s;
    s.name = name;
    const FileLayout* layout = DeliveryCheck::layoutFor(name);
    if (!layout)
        return s;
    std::map<QString, Decimal> sums;
    std::vector<QString> order;
    for (const FileRecord& r : FileRecords::read(*layout, bytes)) {
        // The trailer only counts the lines, save in EXT, whose "99" holds balances.
        if (layout->trailer && r.type() == QLatin1String("99") &&
            layout->code != QLatin1String("EXT"))
            continue;
        // Records are counted by type even when they have no layout of their own.
        ++s.records[r.type()];
        if (!r.layout)
            continue;
        // An out-of-layout record still enters its amount labels below, with nothing added, so the
        // label appears in totals and total() can report it as not summed.
        const bool inPlace = r.fieldsInPlace();
        if (!inPlace)
            ++s.outOfLayout[r.type()];
        for (const FieldLayout& f : r.layout->fields) {
            // An amount a record writes twice (RSP's VLRORIGINAL) is one amount: its first field,
            // as the reconciliation reads it.
            if (f.kind != FieldKind::Amount || r.fieldNamed(f.name) != &f)
                continue;
            const QString label = r.type() + u' ' + QLatin1String(f.name);
            // The first-seen order of labels is kept apart from the map, which would sort them.
            if (!sums.count(label))
                order.push_back(label);
            Decimal& sum = sums[label];
            if (inPlace)
                sum = sum + FileRecords::amount(r.field(f)).value_or(Decimal());
        }
    }
    for (const QString& label : order)
        s.totals.emplace_back(label, sums[label]);
    return s;
}

// A record in lines of a hundred characters, blanks kept: columns 1–100, 101–200…
QString recordLines(const QString& record) {
    QStringList lines;
    for (qsizetype i = 0; i < record.size(); i += 100)
        lines << esc(record.mid(i, 100)).replace(u' ', QStringLiteral("&nbsp;"));
    return lines.join(QStringLiteral("<br>"));
}

QString moneyCell(const Decimal& d) {
    return QStringLiteral("<td class=\"num\">%1</td>").arg(esc(FileRecords::money(d)));
}

const char* const kStyle = R"(
body { font-family: "Segoe UI", Arial, sans-serif; font-size: 13px; color: #222; margin: 24px; }
h1 { font-size: 20px; margin-bottom: 4px; }
h2 { font-size: 16px; border-bottom: 2px solid #2c5d8a; padding-bottom: 3px; margin-top: 28px; }
h3 { font-size: 14px; margin-bottom: 4px; }
table { border-collapse: collapse; margin: 6px 0 12px; }
th, td { border: 1px solid #bbb; padding: 3px 7px; vertical-align: top; }
th { background: #e8eef4; text-align: left; }
td.num { text-align: right; font-family: Consolas, monospace; white-space: nowrap; }
td.rec { font-family: Consolas, monospace; font-size: 11px; color: #555; }
.meta td { border: none; padding: 1px 10px 1px 0; }
.ok { color: #1d7a2c; } .warn { color: #b35c00; } .block { color: #b00020; }
.diff { background: #fde8e8; }
table.bars td { border: none; padding: 3px 6px; }
table.bars td.track { width: 420px; padding: 0; }
table.bars table.fill { border-collapse: collapse; margin: 0; background: #eee; }
table.bars table.fill td { height: 20px; padding: 0; border: none; }
@media print { body { margin: 0; } h2 { page-break-after: avoid; } }
)";

// units divided by ten once per decimal place, so 12345 at scale 2 is 123.45. It is used only for
// bar widths, never for shown amounts.
double asDouble(const Decimal& d) {
    double v = double(d.units());
    for (int i = 0; i < d.scale(); ++i)
        v /= 10;
    return v;
}

// Each bar is drawn as a share of the largest amount present, with the amount or the reason it is
// missing at the end of the row.
QString executionBars(const std::vector<FileSums>& files, const Continuity::Period& p) {
    // A bar's amount, or why there is none.
    struct Amount {
        std::optional<Decimal> value;
        QString instead;
    };
    // Takes the first file named by the code followed by a digit, so "DSP0309.TXT" matches, and
    // reads the total of its type "10" records. No such file gives "arquivo ausente"; type "10"
    // records out of layout give "não somado".
    auto sumOf = [&](const QString& code, const char* field) {
        for (const FileSums& f : files)
            if (f.name.startsWith(code, Qt::CaseInsensitive) && f.name.size() > 3 &&
                f.name[3].isDigit()) {
                const std::optional<Decimal> total = f.total(QStringLiteral("10"), field);
                return Amount{total, total ? QString() : QStringLiteral("não somado")};
            }
        return Amount{std::nullopt, QStringLiteral("arquivo ausente")};
    };
    struct Bar {
        const char* label;
        Amount amount;
        const char* color;
    };
    const Bar bars[] = {
        {"Dotação (DSP)", sumOf(QStringLiteral("DSP"), "TOTALACAO"), "#2c5d8a"},
        {"Empenhado (EMP)", sumOf(QStringLiteral("EMP"), "VLRBRUTO"), "#4f8fc0"},
        {"Liquidado (LQD)", sumOf(QStringLiteral("LQD"), "VALORLIQ"), "#e0a030"},
        {"Pago (OPS)", sumOf(QStringLiteral("OPS"), "VALOR"), "#3a9a4a"},
    };
    // Missing amounts are left out of the maximum. When none is positive, top stays 0 and every
    // bar gets width 0.
    double top = 0;
    for (const Bar& b : bars)
        if (b.amount.value)
            top = std::max(top, asDouble(*b.amount.value));
    // Plain tables with widths and colours: a browser and Qt's own rich text draw them alike.
    QString out = QStringLiteral(
                      "<p>Dotação das ações do exercício e o que se empenhou, liquidou "
                      "e pagou no período (%1).</p><table class=\"bars\">")
                      .arg(esc(periodText(p)));
    for (const Bar& b : bars) {
        const std::optional<Decimal>& value = b.amount.value;
        // Negative amounts draw as empty bars.
        const double v = value ? std::max(0.0, asDouble(*value)) : 0;
        // With a largest amount of 200 and this one 50, the fill is 25.0% and the rest 75.0%.
        const double width = top > 0 ? 100.0 * v / top : 0;
        // The filled part and the rest as two cells of one row, so that no renderer stretches
        // the bar to its track.
        const QString rest = QStringLiteral("<td width=\"%1%\"></td>").arg(100 - width, 0, 'f', 1);
        // Below half a percent the filled cell is left out, and the rest alone fills the track.
        const QString fill = width < 0.5
                                 ? QString()
                                 : QStringLiteral(
                                       "<td width=\"%1%\" bgcolor=\"%2\" style=\"background:%2\">"
                                       "&nbsp;</td>")
                                       .arg(width, 0, 'f', 1)
                                       .arg(QLatin1String(b.color));
        out += QStringLiteral(
                   "<tr><td class=\"label\">%1</td><td class=\"track\" width=\"420\">"
                   "<table class=\"fill\" width=\"100%\" cellspacing=\"0\"><tr>%2%3"
                   "</tr></table></td><td class=\"num\">%4</td></tr>")
                   .arg(QString::fromUtf8(b.label), fill, rest,
                        value ? esc(FileRecords::money(*value)) : b.amount.instead);
    }
    return out + QStringLiteral("</table>");
}

// Each file gets one row per amount total and per record count the database also totals, all under
// a single file cell.
QString filesSection(const std::vector<FileSums>& files, const std::vector<DatabaseTotal>& db) {
    const bool withDb = !db.empty();
    // The file name is matched without regard to case, and the record type and field exactly. A
    // record count line has an empty field, so it matches a database total with an empty field.
    auto dbTotal = [&](const QString& file, const QString& type,
                       const QString& field) -> const DatabaseTotal* {
        for (const DatabaseTotal& t : db)
            if (t.file.compare(file, Qt::CaseInsensitive) == 0 && t.recordType == type &&
                t.field == field)
                return &t;
        return nullptr;
    };
    QString out = QStringLiteral(
        "<table><tr><th>Arquivo</th><th>Registros</th><th>Total</th>"
        "<th>No arquivo</th>");
    if (withDb)
        out += QStringLiteral("<th>No banco de dados</th><th>Diferença</th>");
    out += QStringLiteral("</tr>");
    for (const FileSums& f : files) {
        QStringList counts;
        for (const auto& [type, n] : f.records)
            counts << QStringLiteral("%1 × %2").arg(n).arg(type);
        struct Line {
            QString type, field, label;
            Decimal value;
        };
        std::vector<Line> lines;
        // Count lines come first, then amounts. A label "10 VLRBRUTO" splits into type "10" and
        // field "VLRBRUTO", which takes a two-character type.
        for (const auto& [type, n] : f.records)
            lines.push_back({type, QString(), QStringLiteral("registros %1").arg(type),
                             Decimal::fromInteger(n)});
        for (const auto& [label, sum] : f.totals)
            lines.push_back({label.left(2), label.mid(3), label, sum});
        // The records of a type out of their layout: none of its amounts can be read.
        const auto notSummed = [&](const Line& l) {
            const auto out = f.outOfLayout.find(l.type);
            return l.field.isEmpty() || out == f.outOfLayout.end() ? 0 : out->second;
        };
        // Only the database's totals and the amounts are worth a line of their own.
        std::vector<Line> shown;
        for (const Line& l : lines)
            if (!l.field.isEmpty() || dbTotal(f.name, l.type, l.field))
                shown.push_back(l);
        // At least 1, so the rowspan stays valid when the file has no line to show.
        const int span = std::max<int>(1, int(shown.size()));
        out += QStringLiteral("<tr><td rowspan=\"%1\">%2</td><td rowspan=\"%1\">%3</td>")
                   .arg(span)
                   .arg(esc(f.name), esc(counts.isEmpty() ? QStringLiteral("nenhum")
                                                          : counts.join(QStringLiteral(", "))));
        if (shown.empty()) {
            // The dash spans the remaining columns: the total's label and value, plus the database
            // and difference when present.
            out += QStringLiteral("<td colspan=\"%1\">—</td></tr>").arg(withDb ? 4 : 2);
            continue;
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const Line& l = shown[i];
            if (i > 0)
                out += QStringLiteral("<tr>");
            out += QStringLiteral("<td>%1</td>").arg(esc(l.label));
            const int outOfLayout = notSummed(l);
            if (outOfLayout > 0)
                out += QStringLiteral(
                           "<td class=\"warn\">não somado: %1 registro(s) fora do "
                           "tamanho do leiaute</td>")
                           .arg(outOfLayout);
            else
                out += l.field.isEmpty()
                           ? QStringLiteral("<td class=\"num\">%1</td>").arg(l.value.units())
                           : moneyCell(l.value);
            if (withDb) {
                const DatabaseTotal* t = dbTotal(f.name, l.type, l.field);
                if (!t) {
                    out += QStringLiteral("<td></td><td></td>");
                } else if (outOfLayout > 0) {
                    out += moneyCell(t->databaseTotal) + QStringLiteral("<td></td>");
                } else {
                    // File minus database; a nonzero result marks both cells with the diff class.
                    const Decimal diff = l.value + -t->databaseTotal;
                    const QString cls = diff.isZero() ? QString() : QStringLiteral(" diff");
                    out +=
                        QStringLiteral("<td class=\"num%1\">%2</td><td class=\"num%1\">%3</td>")
                            .arg(cls)
                            .arg(esc(l.field.isEmpty() ? QString::number(t->databaseTotal.units())
                                                       : FileRecords::money(t->databaseTotal)),
                                 esc(l.field.isEmpty() ? QString::number(diff.units())
                                                       : FileRecords::money(diff)));
                }
            }
            out += QStringLiteral("</tr>");
        }
    }
    out += QStringLiteral("</table>");
    if (!withDb)
        out += QStringLiteral(
            "<p>Os totais do banco de dados não foram calculados nesta "
            "execução.</p>");
    return out;
}

// Findings are grouped by rule in rule-name order. A summary table links to one table per rule,
// and each rule's severity is taken from its first finding.
QString findingsSection(const std::vector<Finding>& findings) {
    if (findings.empty())
        return QStringLiteral("<p class=\"ok\">Nenhuma ocorrência.</p>");
    std::map<QString, std::vector<const Finding*>> byRule;
    for (const Finding& f : findings)
        byRule[f.rule].push_back(&f);
    QString out = QStringLiteral("<table><tr><th>Regra</th><th>Tipo</th><th>Ocorrências</th></tr>");
    for (const auto& [rule, list] : byRule)
        out += QStringLiteral(
                   "<tr><td><a href=\"#%1\">%1</a></td><td class=\"%2\">%3</td>"
                   "<td class=\"num\">%4</td></tr>")
                   .arg(esc(rule))
                   .arg(list.front()->blocking() ? QLatin1String("block") : QLatin1String("warn"))
                   .arg(list.front()->blocking() ? QStringLiteral("bloqueante")
                                                 : QStringLiteral("aviso"))
                   .arg(list.size());
    out += QStringLiteral("</table>");
    for (const auto& [rule, list] : byRule) {
        out += QStringLiteral(
                   "<h3 id=\"%1\">%1 (%2)</h3><table><tr><th>Arquivo</th><th>Linha</th>"
                   "<th>Campo</th><th>Descrição</th></tr>")
                   .arg(esc(rule))
                   .arg(list.size());
        for (const Finding* f : list) {
            out += QStringLiteral(
                       "<tr><td>%1</td><td class=\"num\">%2</td><td>%3</td><td>%4</td>"
                       "</tr>")
                       .arg(esc(f->file), f->line > 0 ? QString::number(f->line) : QString(),
                            esc(f->field), esc(f->message));
            // The record's text, when the finding carries it, goes on a row of its own below, in
            // lines of a hundred columns.
            if (!f->record.isEmpty())
                out += QStringLiteral("<tr><td></td><td colspan=\"3\" class=\"rec\">%1</td></tr>")
                           .arg(recordLines(f->record));
        }
        out += QStringLiteral("</table>");
    }
    return out;
}

// Three states: continuity not run, run but not checked (with its reason), and checked, with a
// table of the files compared and, when any, of the breaks.
QString continuitySection(const std::optional<Continuity::Result>& c) {
    if (!c)
        return QStringLiteral(
            "<p class=\"warn\">A continuidade com a entrega anterior não foi "
            "verificada.</p>");
    if (!c->checked)
        return QStringLiteral("<p class=\"warn\">Continuidade não verificada: %1.</p>")
            .arg(esc(c->reason));
    QString out = QStringLiteral("<p>Comparada com a entrega anterior em <b>%1</b>.</p>")
                      .arg(esc(c->previousSource));
    out += QStringLiteral(
        "<table><tr><th>Arquivo</th><th>Arquivo anterior</th><th>Chaves "
        "comparadas</th><th>Quebras</th></tr>");
    for (const Continuity::FileSummary& f : c->files)
        out += QStringLiteral(
                   "<tr><td>%1</td><td>%2</td><td class=\"num\">%3</td>"
                   "<td class=\"num %4\">%5</td></tr>")
                   .arg(esc(f.file), esc(f.previousFile))
                   .arg(f.compared)
                   .arg(f.breaks ? QLatin1String("warn") : QLatin1String("ok"))
                   .arg(f.breaks);
    out += QStringLiteral("</table>");
    if (c->breaks.empty())
        return out + QStringLiteral(
                         "<p class=\"ok\">Cada valor acumulado e saldo anterior continua "
                         "a entrega anterior.</p>");
    out += QStringLiteral(
        "<table><tr><th>Arquivo</th><th>Linha</th><th>Registro</th><th>Chave"
        "</th><th>Campo</th><th>Esperado (entrega anterior)</th><th>Encontrado"
        "</th><th>Diferença</th></tr>");
    for (const Continuity::Break& b : c->breaks)
        out += QStringLiteral(
                   "<tr class=\"diff\"><td>%1</td><td class=\"num\">%2</td><td>%3</td>"
                   "<td class=\"rec\">%4</td><td>%5</td>")
                   .arg(esc(b.file))
                   .arg(b.line)
                   .arg(esc(b.recordType), esc(b.key), esc(b.field)) +
               moneyCell(b.expected) + moneyCell(b.found) + moneyCell(b.difference()) +
               QStringLiteral("</tr>");
    return out + QStringLiteral("</table>");
}

}  // namespace

// Month 3 of 2009 gives "RESUMO0309.html": the month and the last two digits of the year, each
// padded to two.
QString DeliveryReport::fileName(int month, int year) {
    return QStringLiteral("RESUMO%1%2.html")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year % 100, 2, 10, QLatin1Char('0'));
}

// Throws EnvironmentError when the folder cannot be read.
std::vector<DeliveryReport::FileSums> DeliveryReport::filesOf(const QString& folder) {
    const DeliveryFiles delivery = DeliveryFiles::read(folder);
    std::vector<FileSums> files;
    for (const QString& name : delivery.names())
        files.push_back(sumsOf(name, delivery.bytes(name)));
    return files;
}

QString DeliveryReport::html(const Input& in) {
    // Sums given by the caller spare a second read of the folder.
    const std::vector<FileSums> files = in.files ? *in.files : filesOf(in.folder);
    int blocking = 0;
    for (const Finding& f : in.findings)
        blocking += f.blocking();
    // Every finding that is not blocking counts as a warning.
    const int warnings = int(in.findings.size()) - blocking;

    QString out;
    out += QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
               "<title>Resumo da entrega — %1 — %2</title><style>%3</style></head>"
               "<body>\n")
               .arg(esc(in.entityName), esc(periodText(in.period)), QLatin1String(kStyle));
    out += QStringLiteral(
               "<h1>Resumo da entrega ao TCM-GO</h1><table class=\"meta\">"
               "<tr><td>Entidade</td><td><b>%1</b> (órgão %2)</td></tr>"
               "<tr><td>Período</td><td>%3</td></tr>"
               "<tr><td>Dados lidos em</td><td>%4</td></tr>"
               "<tr><td>Pasta</td><td>%5</td></tr>"
               "<tr><td>Ocorrências</td><td><span class=\"%6\">%7 bloqueante(s)</span>, "
               "<span class=\"%8\">%9 aviso(s)</span></td></tr></table>\n")
               .arg(esc(in.entityName), esc(in.entityCode), esc(periodText(in.period)),
                    esc(in.snapshot.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
                    esc(QFileInfo(in.folder).absoluteFilePath()),
                    blocking ? QStringLiteral("block") : QStringLiteral("ok"),
                    QString::number(blocking),
                    warnings ? QStringLiteral("warn") : QStringLiteral("ok"),
                    QString::number(warnings));
    out += QStringLiteral("<h2>Execução orçamentária</h2>\n") + executionBars(files, in.period);
    out += QStringLiteral("\n<h2>Arquivos</h2>\n") + filesSection(files, in.databaseTotals);
    out += QStringLiteral("\n<h2>Ocorrências por regra</h2>\n") + findingsSection(in.findings);
    out += QStringLiteral("\n<h2>Continuidade com a entrega anterior</h2>\n") +
           continuitySection(in.continuity);
    out += QStringLiteral("\n</body></html>\n");
    return out;
}

// The page goes into the delivery's folder under the period's name. QSaveFile writes to a
// temporary file and replaces the target only on commit, so a failed write leaves any earlier
// summary in place. The failure is thrown with the file's error text.
QString DeliveryReport::write(const Input& in) {
    const QString path =
        QDir(in.folder).absoluteFilePath(fileName(in.period.month, in.period.year));
    const QByteArray bytes = html(in).toUtf8();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EnvironmentError(
            QStringLiteral("Não foi possível gravar o resumo da entrega: ") + path,
            f.errorString());
    return path;
}
