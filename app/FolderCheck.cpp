/*
 * Decides whether a folder is one delivery or a batch, listing its entries with std::filesystem,
 * then runs DeliveryCheck::check on each delivery. A folder whose own files include one that
 * DeliveryCheck::layoutFor recognizes is checked alone. Otherwise each direct subfolder holding
 * such a file is checked, and a subfolder that cannot be listed becomes an entry carrying only its
 * reason. Only the top folder's failures throw; a subfolder's failure stays in its entry.
 */
#include "app/FolderCheck.h"

#include <QDir>
#include <filesystem>

#include "output/EnvironmentError.h"

namespace {

struct Listing {
    QStringList files;
    QStringList folders;
};

// The folder's entries by name; nothing when it cannot be read (QDir hides that as an empty
// folder).
std::optional<Listing> listing(const QString& folder, QString* reason) {
    std::error_code error;
    // The error_code overloads keep an unreadable folder from throwing, and the loop stops at the
    // first failed step.
    std::filesystem::directory_iterator it(std::filesystem::path(folder.toStdU16String()), error);
    Listing out;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const QString name = QString::fromStdU16String(it->path().filename().u16string());
        std::error_code kind;
        // A failed type query reads as false, so that entry is left out of both lists instead of
        // ending the listing.
        if (it->is_directory(kind))
            out.folders << name;
        else if (it->is_regular_file(kind))
            out.files << name;
    }
    if (error) {
        *reason =
            QStringLiteral("Não foi possível ler a pasta %1: %2")
                .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message()));
        return std::nullopt;
    }
    // The lists are sorted so that deliveries come in name order, for example "02_03" before
    // "10_03".
    out.files.sort();
    out.folders.sort();
    return out;
}

bool anyCourtFile(const QStringList& names) {
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return DeliveryCheck::layoutFor(name) != nullptr;
    });
}

FolderCheck::Entry checked(const QString& folder) {
    FolderCheck::Entry entry;
    entry.folder = folder;
    try {
        entry.report = DeliveryCheck::check(folder);
    } catch (const EnvironmentError& e) {
        entry.error = e.message();
    }
    return entry;
}

}  // namespace

int FolderCheck::Result::blocking() const {
    int n = 0;
    for (const Entry& e : entries)
        n += e.report ? e.report->blocking() : 0;
    return n;
}

int FolderCheck::Result::unreadable() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const Entry& e) { return !e.report.has_value(); }));
}

bool FolderCheck::holdsCourtFiles(const QString& folder) {
    QString reason;
    const std::optional<Listing> l = listing(folder, &reason);
    return l && anyCourtFile(l->files);
}

FolderCheck::Result FolderCheck::check(const QString& folder) {
    // This runs first so that a missing folder gets its own message rather than the listing's.
    if (!QDir(folder).exists())
        throw EnvironmentError(
            QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(folder)));
    QString reason;
    const std::optional<Listing> top = listing(folder, &reason);
    if (!top)
        throw EnvironmentError(reason);
    Result result;
    result.folder = folder;
    if (anyCourtFile(top->files)) {
        Entry entry = checked(folder);
        // A single delivery that cannot be read fails the whole request, unlike a subfolder in a
        // batch.
        if (!entry.report)
            throw EnvironmentError(entry.error);
        result.entries.push_back(std::move(entry));
        return result;
    }
    result.batch = true;
    // Subfolders without a court file are skipped, so an empty result means none was found; deeper
    // levels are never searched.
    for (const QString& name : top->folders) {
        const QString sub = QDir(folder).filePath(name);
        const std::optional<Listing> inside = listing(sub, &reason);
        if (!inside)
            result.entries.push_back({sub, std::nullopt, reason});
        else if (anyCourtFile(inside->files))
            result.entries.push_back(checked(sub));
    }
    return result;
}
