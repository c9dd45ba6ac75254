/*
 * Compares the amounts a delivery carries over from before its period with what the previous
 * period's delivery gives for the same record key, and reports each mismatch as a warning. The
 * path-based check uses the given previous path or finds one with findPrevious, then reads both
 * deliveries and hands them to the file-based check. That check picks the latest previous month
 * the previous delivery holds and stops when the two deliveries name different organs. It then
 * applies every rule for REC, DSP and AOC: previous records are indexed by key, and each current
 * record's field is compared with the sum of the previous fields, within a rounding tolerance for
 * DSP. checkFolder takes the period from the file names and, without an entity type, tries the
 * monthly reading first and the four-month one second. Whenever nothing can be compared, the
 * result carries a single warning that gives the reason.
 */
#include "app/Continuity.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <optional>

#include "app/FileRecords.h"
#include "balance/BalanceFiles.h"
#include "output/EnvironmentError.h"
#include "run/RunContext.h"

namespace {

// One amount that must carry on: in records `type` of file `code`, the field `found` of the
// current delivery is the sum of the fields `previous` of the previous delivery's record of the
// same key.
struct Rule {
    const char* code;
    const char* type;
    QStringList key;
    const char* found;
    QStringList previous;
    // DSP writes nine significant digits: from ten million on, the cents (or more) are rounded.
    bool rounded = false;
};

// The key fields shared by DSP and AOC records. Each rule appends its own extra key fields to this
// list.
const QStringList kAction = {"CODPROGRAMA",  "CODORGAO", "CODUNIDADE", "CODFUNCAO",
                             "CODSUBFUNCAO", "NATUREZA", "NROPROJATIV"};

// The table is built once, on the first call, as a function-local static. check applies only the
// entries whose code matches the file being compared, in table order.
const std::vector<Rule>& rules() {
    const QStringList movements = {"VRACUMULADO", "VRACRESCIMOS", "VRREDUCOES", "VLEMPENHO",
                                   "VLANULA"};
    static const std::vector<Rule> all = {
        {"REC", "10", {"CODORGAO", "RUBRICA"}, "VLACUMULADO", {"VLACUMULADO", "VLARRECADADO"}},
        {"DSP", "11", kAction + QStringList{"ELEMENTO"}, "VRACUMULADO", movements, true},
        {"DSP", "12", kAction + QStringList{"ELEMENTO", "FONTEREC"}, "VRACUMULADO", movements,
         true},
        {"AOC", "10", kAction, "SALDOANT", {"SALDOATUAL"}},
        {"AOC", "11", kAction + QStringList{"ELEMENTO"}, "SALDOANT", {"SALDOATUAL"}},
        {"AOC", "12", kAction + QStringList{"ELEMENTO", "FONTE"}, "SALDOANT", {"SALDOATUAL"}},
    };
    return all;
}

// This order sets the order of Result::files and the order in which holdsMonth looks for files.
const QStringList kCodes = {"REC", "DSP", "AOC"};

// The last digit nine significant digits keep of the value: zero below ten million.
Decimal roundingStep(const Decimal& value) {
    // Sign is ignored, and the scale's digits are dropped to count the integer digits. Example:
    // 12,345,678.90 has 8 integer digits, so the step is Decimal(1, 1), a tenth. 123,456,789.00
    // gives 1. 12,345,678,901 has 11 digits, so the step is 100.
    std::int64_t whole = value.units() < 0 ? -value.units() : value.units();
    for (int i = 0; i < value.scale(); ++i)
        whole /= 10;
    int digits = 0;
    for (; whole > 0; whole /= 10)
        ++digits;
    if (digits <= 7)
        return Decimal();
    if (digits <= 9)
        return Decimal(1, 9 - digits);
    std::int64_t step = 1;
    for (int i = 9; i < digits; ++i)
        step *= 10;
    return Decimal::fromInteger(step);
}

Decimal absolute(const Decimal& d) {
    return d.isNegative() ? -d : d;
}

// A field of ORGAO.TXT's record "10", where its layout places it; empty when the file is not
// there or too short to hold it.
QString orgaoField(const DeliveryFiles& d, const char* field) {
    // Only the first record "10" counts, and later ones are ignored. The file name is asked for
    // with empty month and year.
    const CourtFile& orgao = BalanceFiles::file("ORGAO");
    const QByteArray bytes = d.bytes(orgao.fileName(QString(), QString()));
    for (const FileRecord& r : FileRecords::read(orgao.layout, bytes))
        if (r.type() == QLatin1String("10"))
            return r.field(field);
    return QString();
}

QString entityOrgan(const DeliveryFiles& d) {
    return orgaoField(d, "CODAUDESP");
}

// The entity's type as ORGAO.TXT writes it: "01" reports monthly, any other type by four-month
// period. Empty when the file is not there.
QString entityType(const DeliveryFiles& d) {
    return orgaoField(d, "TIPO");
}

// A record of that type whose fields stand where its layout puts them.
bool readable(const FileRecord& rec, const char* type) {
    // Records failing this test are left out on both sides, so they are neither indexed nor
    // compared.
    return rec.fieldsInPlace() && rec.type() == QLatin1String(type);
}

// True when the delivery has at least one of REC, DSP or AOC for that month and year.
bool holdsMonth(const DeliveryFiles& d, int month, int year) {
    for (const QString& code : kCodes)
        if (!d.balanceFile(code, month, year).isEmpty())
            return true;
    return false;
}

// Looks only at the names in the folder, without reading the files. For month 3 of 2024 it wants,
// case-insensitively, REC0324.TXT, DSP0324.TXT or AOC0324.TXT.
bool folderHoldsMonth(const QString& folder, int month, int year) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& code : kCodes) {
        const QString wanted = code + QStringLiteral("%1%2.TXT")
                                          .arg(month, 2, 10, QLatin1Char('0'))
                                          .arg(year % 100, 2, 10, QLatin1Char('0'));
        for (const QString& n : names)
            if (n.compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

Continuity::Result notChecked(const QString& source, const QString& reason) {
    Continuity::Result r;
    r.previousSource = source;
    r.reason = reason;
    r.findings.push_back({Finding::Severity::Warning, Continuity::kRule, QString(), 0, QString(),
                          QStringLiteral("continuidade não verificada: ") + reason, QString()});
    return r;
}

}  // namespace

Continuity::Period Continuity::periodOf(const RunContext& c) {
    // Mes and Exercicio are converted with toInt, so text that is not a number becomes 0.
    return {c.Mes.toInt(), c.Exercicio.toInt(), !c.isMonthly()};
}

std::vector<int> Continuity::previousMonths(const Period& p) {
    return ReportingPeriod(p.month, !p.fourMonthly).previousMonths();
}

// For each previous month, latest first, it tries three candidates in order: a sibling batch
// folder, then a PREST archive inside the folder, then the folder itself. Example: for "/x/ABC_05"
// in month 5 of 2024, monthly, it tries "/x/ABC_04", then PREST0424.ZIP in ABC_05, then ABC_05 if
// it holds a REC, DSP or AOC file for 04/24.
QString Continuity::findPrevious(const QString& currentFolder, const Period& period) {
    // cleanPath drops a trailing separator, so fileName() gives the folder's own name for the
    // batch pattern.
    const QFileInfo current(QDir::cleanPath(currentFolder));
    static const QRegularExpression batch(QStringLiteral("^(.+)_(\\d{2})$"));
    const QRegularExpressionMatch m = batch.match(current.fileName());
    const QStringList files = QDir(current.filePath()).entryList(QDir::Files);
    for (const int month : previousMonths(period)) {
        const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        if (m.hasMatch()) {
            const QString sibling = current.dir().filePath(m.captured(1) + u'_' + mm);
            if (QFileInfo(sibling).isDir())
                return sibling;
        }
        const QString archive =
            QStringLiteral("PREST") + mm +
            QStringLiteral("%1.ZIP").arg(period.year % 100, 2, 10, QLatin1Char('0'));
        for (const QString& n : files)
            if (n.compare(archive, Qt::CaseInsensitive) == 0)
                return current.dir().filePath(current.fileName() + u'/' + n);
        if (folderHoldsMonth(current.filePath(), month, period.year))
            return current.filePath();
    }
    return QString();
}

Continuity::Result Continuity::check(const QString& currentFolder, const QString& previousPath,
                                     const Period& period) {
    // The current folder is read outside the try block. A failure there therefore propagates to
    // the caller, while a failure reading the previous delivery becomes a finding.
    const DeliveryFiles current = DeliveryFiles::read(currentFolder);
    // The first period of the year returns an unchecked result with a reason but no finding, so it
    // raises no warning.
    if (previousMonths(period).empty()) {
        Result r;
        r.reason = QStringLiteral("primeiro período do exercício: não há entrega anterior");
        return r;
    }
    const QString path =
        previousPath.isEmpty() ? findPrevious(currentFolder, period) : previousPath;
    if (path.isEmpty())
        return notChecked(QString(),
                          QStringLiteral("a entrega do período anterior não foi encontrada"));
    try {
        return check(current, DeliveryFiles::read(path), period);
    } catch (const EnvironmentError& e) {
        return notChecked(path, e.message());
    }
}

Continuity::Result Continuity::check(const DeliveryFiles& current, const DeliveryFiles& previous,
                                     const Period& period) {
    // The break messages use only the bare folder or archive name. previousSource keeps the full
    // path.
    const QString source = QFileInfo(QDir::cleanPath(previous.source())).fileName();
    std::optional<int> previousMonth;
    // Latest first, so a four-month entity's previous delivery is read at the latest month it
    // actually holds.
    for (const int month : previousMonths(period))
        if (holdsMonth(previous, month, period.year)) {
            previousMonth = month;
            break;
        }
    if (!previousMonth)
        return notChecked(previous.source(),
                          QStringLiteral("%1 não traz REC, DSP nem AOC do período anterior")
                              .arg(previous.source()));
    const QString organ = entityOrgan(current), previousOrgan = entityOrgan(previous);
    // Organs are compared only when both deliveries state one, so a missing ORGAO.TXT on either
    // side does not stop the check.
    if (!organ.isEmpty() && !previousOrgan.isEmpty() && organ != previousOrgan)
        return notChecked(previous.source(),
                          QStringLiteral("%1 é de outra entidade (órgão %2, não %3)")
                              .arg(previous.source(), previousOrgan, organ));

    Result r;
    r.checked = true;
    r.previousSource = previous.source();
    for (const QString& code : kCodes) {
        const QString file = current.balanceFile(code, period.month, period.year);
        const QString previousFile = previous.balanceFile(code, *previousMonth, period.year);
        // A code absent on either side is skipped and gets no FileSummary.
        if (file.isEmpty() || previousFile.isEmpty())
            continue;
        const FileLayout* layout = BalanceFiles::layout(code);
        const std::vector<FileRecord> now = FileRecords::read(*layout, current.bytes(file));
        const std::vector<FileRecord> before =
            FileRecords::read(*layout, previous.bytes(previousFile));
        FileSummary summary{file, previousFile, 0, 0};
        for (const Rule& rule : rules()) {
            if (code != QLatin1String(rule.code))
                continue;
            // Records repeated under one key (AOC's sources after each alteration of an element)
            // carry the same balances: the first stands for them.
            std::map<QString, const FileRecord*> earlier;
            // emplace keeps the first record of a key, which is what the comment above relies on.
            for (const FileRecord& rec : before)
                if (readable(rec, rule.type))
                    earlier.emplace(rec.joined(rule.key), &rec);
            // Only the first current record of each key is compared. Its repetitions are skipped
            // before the lookup.
            std::map<QString, bool> seen;
            for (const FileRecord& rec : now) {
                if (!readable(rec, rule.type))
                    continue;
                const QString key = rec.joined(rule.key);
                if (!seen.emplace(key, true).second)
                    continue;
                const auto it = earlier.find(key);
                if (it == earlier.end())
                    continue;
                // A current or previous amount that cannot be read skips the key without counting
                // it in compared.
                const std::optional<Decimal> found = FileRecords::amount(rec.field(rule.found));
                if (!found)
                    continue;
                // For rounded rules the tolerance adds the rounding step of the found value and of
                // each previous amount; otherwise it stays zero and any difference is a break.
                // Example: found 12,345,678.9 (step 0.1) against 12,000,000.00 (step 0.1) plus
                // 345,678.95 (step 0) gives expected 12,345,678.95 and a difference of -0.05,
                // within 0.2, so no break.
                Decimal expected, tolerance = rule.rounded ? roundingStep(*found) : Decimal();
                bool readable = true;
                for (const QString& name : rule.previous) {
                    const std::optional<Decimal> v =
                        FileRecords::amount(it->second->field(name.toLatin1().constData()));
                    if (!v) {
                        readable = false;
                        break;
                    }
                    expected = expected + *v;
                    if (rule.rounded)
                        tolerance = tolerance + roundingStep(*v);
                }
                if (!readable)
                    continue;
                ++summary.compared;
                Break b{file, rec.line, rule.type, key, rule.found, expected, *found};
                // The comparison is strict, so a difference equal to the tolerance is accepted.
                if (tolerance < absolute(b.difference())) {
                    ++summary.breaks;
                    r.findings.push_back(finding(b, source));
                    r.findings.back().record = LayoutCheck::printable(rec.text);
                    r.breaks.push_back(std::move(b));
                }
            }
        }
        r.files.push_back(summary);
    }
    return r;
}

// The finding points at the current file, the record's line and the carried field. Amounts are
// formatted with FileRecords::money.
Finding Continuity::finding(const Break& b, const QString& previousSource) {
    const QString message =
        QStringLiteral(
            "registro %1, chave %2: a entrega anterior (%3) dá %4, o arquivo traz %5 "
            "(diferença %6)")
            .arg(b.recordType, b.key, previousSource, FileRecords::money(b.expected),
                 FileRecords::money(b.found), FileRecords::money(b.difference()));
    return {
        Finding::Severity::Warning, Continuity::kRule, b.file, b.line, b.field, message, QString()};
}

// The first name in delivery.names() that matches with a month from 1 to 12 decides. Its year is
// 2000 plus the two digits: REC0324.TXT gives month 3 of 2024.
std::optional<Continuity::Period> Continuity::periodOf(const DeliveryFiles& delivery) {
    static const QRegularExpression name(QStringLiteral("^(REC|DSP|AOC)(\\d\\d)(\\d\\d)\\.TXT$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& n : delivery.names()) {
        const QRegularExpressionMatch m = name.match(n);
        if (!m.hasMatch())
            continue;
        Period p;
        p.month = m.captured(2).toInt();
        p.year = 2000 + m.captured(3).toInt();
        if (p.month >= 1 && p.month <= 12)
            return p;
    }
    return std::nullopt;
}

Continuity::Result Continuity::checkFolder(const QString& currentFolder,
                                           const QString& previousPath) {
    const DeliveryFiles current = DeliveryFiles::read(currentFolder);
    std::optional<Period> found = periodOf(current);
    if (!found)
        return notChecked(previousPath,
                          QStringLiteral("a pasta não traz REC, DSP nem AOC de um período"));
    const QString type = entityType(current);
    if (!type.isEmpty()) {
        // A type of "01" means a monthly entity; any other type means four-month.
        found->fourMonthly = type != QLatin1String("01");
        return check(currentFolder, previousPath, *found);
    }
    Result monthly = check(currentFolder, previousPath, *found);
    // The four-month reading is tried only when the monthly one compared nothing and a previous
    // period exists.
    if (monthly.checked || previousMonths(*found).empty())
        return monthly;
    Period fourMonthly = *found;
    fourMonthly.fourMonthly = true;
    Result other = check(currentFolder, previousPath, fourMonthly);
    // When neither reading compares anything, the monthly result and its reason are what is
    // returned.
    return other.checked ? other : monthly;
}
