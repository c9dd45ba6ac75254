#include "app/FolderCheck.h"

#include <QDir>

#include "output/EnvironmentError.h"

namespace {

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
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return DeliveryCheck::layoutFor(name) != nullptr;
    });
}

FolderCheck::Result FolderCheck::check(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists())
        throw EnvironmentError(
            QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(folder)));
    if (!dir.isReadable())
        throw EnvironmentError(QStringLiteral("Não foi possível ler a pasta %1.")
                                   .arg(QDir::toNativeSeparators(folder)));
    Result result;
    result.folder = folder;
    if (holdsCourtFiles(folder)) {
        Entry entry = checked(folder);
        if (!entry.report)
            throw EnvironmentError(entry.error);
        result.entries.push_back(std::move(entry));
        return result;
    }
    result.batch = true;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString sub = dir.filePath(name);
        if (!QDir(sub).isReadable())
            result.entries.push_back({sub, std::nullopt,
                                      QStringLiteral("Não foi possível ler a pasta %1.")
                                          .arg(QDir::toNativeSeparators(sub))});
        else if (holdsCourtFiles(sub))
            result.entries.push_back(checked(sub));
    }
    return result;
}
