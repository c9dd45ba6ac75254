/*
 * Verifies a folder of generated court files as one delivery. check lists the folder, reconciles
 * it with the delivery manifest and keeps only the files whose names match a court file, ordered
 * as courtFiles() lists them. It takes the period and fiscal year from IDE.TXT, from a monthly
 * file's name or from the planning file, and runs LayoutCheck on every kept file. When any file is
 * not the planning file, it reports missing balance files and runs the cross-file checks of
 * Delivery: one entity organ throughout, works of EMP and ANL present in COB, and organs and units
 * present in the planning file. All findings gather in a Report, whose methods count, filter and
 * print them.
 */
#include "app/DeliveryCheck.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include "app/Generators.h"
#include "balance/BalanceFiles.h"
#include "output/EnvironmentError.h"
#include "planning/PlanningLayout.h"
#include "run/DeliveryManifest.h"
#include "run/ManifestUnreadable.h"

namespace {

using Severity = Finding::Severity;

// check keeps only entries whose name matched a court file, so file and layout are set for every
// entry Delivery sees.
struct CheckedFile {
    QString name;
    const CourtFile* file = nullptr;
    const FileLayout* layout = nullptr;
    QString period;  // MMAA of a monthly file, the year of a planning file, empty otherwise
    LayoutCheck::Result result;
};

// An unreadable file throws EnvironmentError with the native path and Qt's error text, which
// aborts the whole check.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EnvironmentError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

// The court file a file name belongs to, with the period its name carries ("MMAA" for a
// monthly file, the year for the planning file); null for a file that is no court file.
const CourtFile* courtFileOf(const QString& name, QString& period) {
    // The first court file whose pattern matches wins, so the order of courtFiles() decides
    // between overlapping names. Month 3 and year 24 give "0324". A match with year 0 leaves
    // period untouched.
    for (const CourtFile* f : courtFiles()) {
        const auto m = f->match(name);
        if (!m)
            continue;
        if (f->namedByMonth())
            period = QStringLiteral("%1%2")
                         .arg(m->month, 2, 10, QLatin1Char('0'))
                         .arg(m->year, 2, 10, QLatin1Char('0'));
        else if (m->year != 0)
            period = QString::number(m->year);
        return f;
    }
    return nullptr;
}

// This is the file's index in courtFiles(), or 1000 when it is absent, which sorts such files
// last.
int orderOf(const CheckedFile& f) {
    const std::vector<const CourtFile*>& all = courtFiles();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == f.file)
            return static_cast<int>(i);
    return 1000;
}

// A numeric field of the record "10" of IDE.TXT, as the layout places it; 0 when the text is too
// short to hold it.
int ideField(const QString& ide, const char* name) {
    // Only the first record layout of IDE is searched. pos counts from 1, so a field at pos 5 with
    // width 4 needs 8 characters and reads mid(4, 4). Text that is not a number also gives 0.
    for (const FieldLayout& f : BalanceFiles::layout(QStringLiteral("IDE"))->records.front().fields)
        if (qstrcmp(f.name, name) == 0)
            return ide.size() >= f.pos - 1 + f.width ? ide.mid(f.pos - 1, f.width).toInt() : 0;
    return 0;
}

const FieldLayout* fieldWithRole(const RecordLayout& r, FieldRole role) {
    for (const FieldLayout& f : r.fields)
        if (f.role == role)
            return &f;
    return nullptr;
}

const FieldLayout* fieldNamed(const RecordLayout& r, const char* name) {
    for (const FieldLayout& f : r.fields)
        if (qstrcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

// A work as "number/year", the number without its zeros in front.
QString workKey(const QString& number, const QString& year) {
    // Example: "000123" and "2024" give "123/2024". A number that is not numeric becomes "0".
    return QString::number(number.toLongLong()) + u'/' + year;
}

// Runs the cross-file checks over one delivery. delivery_ holds pointers into the referenced
// vector, so that vector must not grow or be reordered while check runs.
class Delivery {
public:
    explicit Delivery(std::vector<CheckedFile>& files) : files_(files) {}

    // delivery_ is appended to and never cleared, so each object is meant for a single call. The
    // checks run in the order entityOrgan, works, then planned.
    void check(const QString& period, std::vector<Finding>& out) {
        out_ = &out;
        // Files without a period, which are not named by month, belong to every period. The
        // planning file is left out here and read separately by planned.
        for (CheckedFile& f : files_)
            if (f.layout != &planningLayout() && (f.period.isEmpty() || f.period == period))
                delivery_.push_back(&f);
        entityOrgan();
        works();
        planned(period);
    }

private:
    // Every cross-file finding is blocking and carries the line's printable text.
    void add(const CheckedFile& file, const CheckedLine& line, const char* rule,
             const FieldLayout& field, const QString& message) {
        out_->push_back({Severity::Blocking, QString::fromLatin1(rule), file.name, line.number,
                         QString::fromLatin1(field.name), message,
                         LayoutCheck::printable(line.text)});
    }

    template <typename F>
    void eachLine(const CheckedFile& file, F f) {
        for (const CheckedLine& line : file.result.lines)
            if (line.wellFormed && line.layout)
                f(line, *line.layout);
    }

    // Returns the first delivery file with that layout code, so a second file of the same code is
    // not seen through this lookup.
    CheckedFile* file(const char* code) {
        for (CheckedFile* f : delivery_)
            if (f->layout->code == QLatin1String(code))
                return f;
        return nullptr;
    }

    // The reference organ comes from ORGAO's first line that has the field; failing that, it comes
    // from the first such line in file order. Every line that differs is reported and names the
    // file the reference came from.
    void entityOrgan() {
        QString reference;
        QString from;
        if (CheckedFile* orgao = file("ORGAO"))
            eachLine(*orgao, [&](const CheckedLine& line, const RecordLayout& r) {
                if (const FieldLayout* f = fieldWithRole(r, FieldRole::EntityOrgan))
                    if (reference.isEmpty()) {
                        reference = line.field(*f);
                        from = orgao->name;
                    }
            });
        for (CheckedFile* file : delivery_)
            eachLine(*file, [&](const CheckedLine& line, const RecordLayout& r) {
                const FieldLayout* f = fieldWithRole(r, FieldRole::EntityOrgan);
                if (!f)
                    return;
                const QString code = line.field(*f);
                if (reference.isEmpty()) {
                    reference = code;
                    from = file->name;
                } else if (code != reference) {
                    add(*file, line, DeliveryCheck::kEntityOrgan, *f,
                        QStringLiteral("o órgão da entidade é \"%1\" aqui e \"%2\" em %3")
                            .arg(code, reference, from));
                }
            });
    }

    // Without a COB file, no work is checked.
    void works() {
        CheckedFile* cob = file("COB");
        if (!cob)
            return;
        QSet<QString> known;
        eachLine(*cob, [&](const CheckedLine& line, const RecordLayout& r) {
            const FieldLayout* number = fieldWithRole(r, FieldRole::WorkCode);
            const FieldLayout* year = fieldWithRole(r, FieldRole::WorkYear);
            if (number && year)
                known.insert(workKey(line.field(*number), line.field(*year)));
        });
        for (const char* code : {"EMP", "ANL"}) {
            CheckedFile* f = file(code);
            if (!f)
                continue;
            eachLine(*f, [&](const CheckedLine& line, const RecordLayout& r) {
                const FieldLayout* work = fieldWithRole(r, FieldRole::WorkCode);
                if (!work)
                    return;
                const QString v = line.field(*work);
                // EMP and ANL keep the work's number and its four-digit year in one field.
                // "0001232024" splits into "000123" and "2024", giving "123/2024", the same form
                // COB's lines produce.
                const QString key = workKey(v.chopped(4), v.right(4));
                if (!known.contains(key))
                    add(*f, line, DeliveryCheck::kWorkNotInCob, *work,
                        QStringLiteral("a obra %1 não está em %2").arg(key, cob->name));
            });
        }
    }

    void planned(const QString& period) {
        // The first planning file is taken, and a later one replaces it when its year ends like
        // the period's year. A period of "0324" prefers "2024" and otherwise keeps the first
        // planning file.
        const CheckedFile* plan = nullptr;
        for (const CheckedFile& f : files_)
            if (f.layout == &planningLayout() && (!plan || f.period.right(2) == period.right(2)))
                plan = &f;
        if (!plan)
            return;
        QSet<QString> organs, units;
        for (const CheckedLine& line : plan->result.lines) {
            if (!line.wellFormed || !line.layout)
                continue;
            const RecordLayout& r = *line.layout;
            const FieldLayout* organ = fieldNamed(r, "CODORGAO");
            const FieldLayout* unit = fieldNamed(r, "CODUNIDADE");
            // Records with no organ field, or a blank one, add nothing. Records "10" give organs,
            // and records "11" give "organ/unit" pairs.
            if (!organ || line.field(*organ).trimmed().isEmpty())
                continue;
            if (r.type == QLatin1String("10"))
                organs.insert(line.field(*organ));
            else if (r.type == QLatin1String("11") && unit)
                units.insert(line.field(*organ) + u'/' + line.field(*unit));
        }
        for (CheckedFile* file : delivery_)
            eachLine(*file, [&](const CheckedLine& line, const RecordLayout& r) {
                const FieldLayout* organ = fieldWithRole(r, FieldRole::Organ);
                if (!organ)
                    return;
                const QString o = line.field(*organ);
                // Zeros stand for a classification the record does not have (the cheque record
                // of an order paid without a cheque): no organ to look for.
                if (o.count(u'0') == o.size())
                    return;
                if (!organs.contains(o)) {
                    add(*file, line, DeliveryCheck::kOrganNotPlanned, *organ,
                        QStringLiteral("o órgão \"%1\" não está em %2").arg(o, plan->name));
                    return;
                }
                const FieldLayout* unit = fieldWithRole(r, FieldRole::Unit);
                // A unit is checked only after its organ was found, and it is looked up as the
                // pair "organ/unit".
                if (unit && !units.contains(o + u'/' + line.field(*unit)))
                    add(*file, line, DeliveryCheck::kUnitNotPlanned, *unit,
                        QStringLiteral("a unidade \"%1\" do órgão \"%2\" não está em %3")
                            .arg(line.field(*unit), o, plan->name));
            });
    }

    std::vector<CheckedFile>& files_;
    std::vector<CheckedFile*> delivery_;
    std::vector<Finding>* out_ = nullptr;
};

// What the folder's delivery manifest says of its files, as findings; the manifest when it is
// complete and readable, so that the delivery's files are its files.
std::optional<DeliveryManifest> recordOf(const QString& folder, const QStringList& names,
                                         std::vector<Finding>& out) {
    auto finding = [&](Severity severity, const char* rule, const QString& file,
                       const QString& message) {
        out.push_back({severity, QString::fromLatin1(rule), file, 0, {}, message, {}});
    };
    // This decides whether a missing manifest deserves a warning. A folder without court files
    // gets none.
    const bool holdsCourtFiles = std::any_of(names.begin(), names.end(), [](const QString& n) {
        QString period;
        return courtFileOf(n, period) != nullptr;
    });
    std::optional<DeliveryManifest> manifest;
    try {
        // A manifest that cannot be read is blocking, and the folder is then checked as though it
        // had no manifest.
        manifest = DeliveryManifest::load(folder);
    } catch (const ManifestUnreadable& e) {
        finding(Severity::Blocking, DeliveryCheck::kDeliveryChanged, DeliveryManifest::kFileName,
                e.message());
        return std::nullopt;
    }
    if (!manifest) {
        if (holdsCourtFiles)
            finding(Severity::Warning, DeliveryCheck::kNoRecord, DeliveryManifest::kFileName,
                    QStringLiteral("a pasta não tem o registro da entrega (%1): não é possível "
                                   "saber quais arquivos pertencem à entrega")
                        .arg(DeliveryManifest::kFileName));
        return std::nullopt;
    }
    // An unfinished generation is blocking, and no manifest is returned, so every court file in
    // the folder is still checked by its name.
    if (!manifest->complete()) {
        finding(Severity::Blocking, DeliveryCheck::kUnfinished, DeliveryManifest::kFileName,
                QStringLiteral("a geração iniciada em %1 não terminou: os arquivos desta pasta "
                               "não formam uma entrega; gere-os novamente")
                    .arg(manifest->started.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
        return std::nullopt;
    }
    const QDir dir(folder);
    for (const DeliveryManifest::File& listed : manifest->files) {
        if (!names.contains(listed.name)) {
            finding(Severity::Blocking, DeliveryCheck::kDeliveryChanged, listed.name,
                    QStringLiteral("o arquivo %1 da entrega registrada em %2 não está na pasta")
                        .arg(listed.name, DeliveryManifest::kFileName));
            continue;
        }
        const DeliveryManifest::File found = DeliveryManifest::describe(dir.filePath(listed.name));
        // A listed file counts as changed when its current size or SHA-256 differs from what the
        // manifest recorded.
        if (found.size != listed.size || found.sha256 != listed.sha256)
            finding(Severity::Blocking, DeliveryCheck::kDeliveryChanged, listed.name,
                    QStringLiteral("o arquivo %1 foi alterado depois da geração de %2 (%3 bytes "
                                   "registrados, %4 na pasta; o SHA-256 difere)")
                        .arg(listed.name,
                             manifest->ended.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
                        .arg(listed.size)
                        .arg(found.size));
    }
    // Only names ending in .txt, in any case, are held against the manifest. Other files are not
    // reported.
    for (const QString& name : names) {
        if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) && !manifest->find(name))
            finding(Severity::Warning, DeliveryCheck::kNotInDelivery, name,
                    QStringLiteral("%1 não faz parte da entrega registrada em %2: não foi "
                                   "verificado e não será compactado")
                        .arg(name, DeliveryManifest::kFileName));
    }
    return manifest;
}

}  // namespace

DeliveryCheck::Report DeliveryCheck::check(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists())
        throw EnvironmentError(
            QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(folder)));

    Report report;
    report.folder = folder;
    // Names are sorted, so the later stable sort keeps name order among files of the same court
    // file.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    const std::optional<DeliveryManifest> manifest = recordOf(folder, names, report.findings);

    std::vector<CheckedFile> files;
    for (const QString& name : names) {
        // With a manifest, only the files it lists are checked. Without one, every name matching a
        // court file is.
        if (manifest && !manifest->find(name))
            continue;
        CheckedFile f;
        f.name = name;
        f.file = courtFileOf(name, f.period);
        f.layout = f.file ? &f.file->layout : nullptr;
        if (f.layout)
            files.push_back(std::move(f));
    }
    std::stable_sort(files.begin(), files.end(), [](const CheckedFile& a, const CheckedFile& b) {
        return orderOf(a) < orderOf(b);
    });

    // The period of the delivery: what IDE.TXT states, else the name of its first monthly file.
    QString period;
    int fiscalYear = 0;
    // When there are several IDE files, the last one giving a year or month wins. Month 3 of 2024
    // gives "0324".
    for (const CheckedFile& f : files) {
        if (f.layout->code == QLatin1String("IDE")) {
            const QString ide = QString::fromLatin1(readAll(dir.filePath(f.name)));
            const int year = ideField(ide, "EXERCICIO"), month = ideField(ide, "MES");
            if (year != 0 || month != 0) {
                fiscalYear = year;
                period = QStringLiteral("%1%2")
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(year % 100, 2, 10, QLatin1Char('0'));
            }
        }
    }
    // Otherwise the period is that of the first monthly file in sorted order.
    for (const CheckedFile& f : files)
        if (period.isEmpty() && f.layout != &planningLayout() && !f.period.isEmpty())
            period = f.period;
    // The fiscal year comes from the period's last two digits: "0324" gives 2024. When there is no
    // period either, the last planning file's year is used.
    if (fiscalYear == 0 && !period.isEmpty())
        fiscalYear = 2000 + period.right(2).toInt();
    if (fiscalYear == 0)
        for (const CheckedFile& f : files)
            if (f.layout == &planningLayout())
                fiscalYear = f.period.toInt();

    for (CheckedFile& f : files) {
        // Each file is read and checked in the sorted order, and its findings are appended in that
        // order.
        f.result = LayoutCheck::check(*f.layout, readAll(dir.filePath(f.name)), f.name, fiscalYear);
        report.files << f.name;
        report.findings.insert(report.findings.end(), f.result.findings.begin(),
                               f.result.findings.end());
    }

    // A folder holding only planning files skips the missing-file check and the cross-file checks.
    const bool monthly = std::any_of(files.begin(), files.end(), [](const CheckedFile& f) {
        return f.layout != &planningLayout();
    });
    if (monthly) {
        for (const CourtFile& l : BalanceFiles::all()) {
            // Expected names use the period's MM and "20" plus its YY, so "0324" gives month "03"
            // and year "2024". An empty period gives empty arguments.
            const QString name = l.fileName(period.left(2), QStringLiteral("20") + period.mid(2));
            const bool present = std::any_of(files.begin(), files.end(), [&](const CheckedFile& f) {
                return f.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!present)
                report.findings.push_back(
                    {Severity::Blocking,
                     QString::fromLatin1(kMissingFile),
                     name,
                     0,
                     {},
                     QStringLiteral("o arquivo %1 falta na entrega").arg(name),
                     {}});
        }
        // Runs after every file's LayoutCheck, since Delivery reads their checked lines.
        Delivery(files).check(period, report.findings);
    }
    return report;
}

const FileLayout* DeliveryCheck::layoutFor(const QString& fileName) {
    QString period;
    const CourtFile* f = courtFileOf(fileName, period);
    return f ? &f->layout : nullptr;
}

int DeliveryCheck::Report::blocking() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.blocking(); }));
}

// Every finding that is not blocking is counted as a warning.
int DeliveryCheck::Report::warnings() const {
    return static_cast<int>(findings.size()) - blocking();
}

std::vector<Finding> DeliveryCheck::Report::forFile(const QString& fileName) const {
    std::vector<Finding> out;
    for (const Finding& f : findings)
        if (f.file.compare(fileName, Qt::CaseInsensitive) == 0)
            out.push_back(f);
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return out;
}

// A line reads like "BLOQUEANTE [rule] EMP0324.TXT linha 5 campo X: message", followed by the
// record between bars when there is one. With no file, line or field, a space replaces the colon.
QString DeliveryCheck::Report::text() const {
    QString out;
    for (const Finding& f : findings) {
        out += f.blocking() ? QStringLiteral("BLOQUEANTE") : QStringLiteral("AVISO");
        out += QStringLiteral(" [%1]").arg(f.rule);
        // A finding of the delivery as a whole names no file.
        if (!f.file.isEmpty())
            out += u' ' + f.file;
        if (f.line > 0)
            out += QStringLiteral(" linha %1").arg(f.line);
        if (!f.field.isEmpty())
            out += QStringLiteral(" campo %1").arg(f.field);
        out += (f.file.isEmpty() && f.line == 0 && f.field.isEmpty() ? QStringLiteral(" ")
                                                                     : QStringLiteral(": ")) +
               f.message + u'\n';
        if (!f.record.isEmpty())
            out += QStringLiteral("    |") + f.record + QStringLiteral("|\n");
    }
    out += QStringLiteral("Verificação de %1: %2 arquivo(s), %3 bloqueante(s), %4 aviso(s).\n")
               .arg(QDir::toNativeSeparators(folder))
               .arg(files.size())
               .arg(blocking())
               .arg(warnings());
    return out;
}
