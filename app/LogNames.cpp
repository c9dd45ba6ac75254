#include "app/LogNames.h"

#include "app/Generators.h"

namespace LogNames {

std::optional<Match> forCaption(const QString& caption, const QString& Mes,
                                const QString& Exercicio) {
    for (const CourtFile* f : courtFiles()) {
        const QString name = f->fileName(Mes, Exercicio);
        // A monthly file's line may also carry the name with the court's upper-case extension.
        const bool courtSpelling = f->namedByMonth() && name.endsWith(QLatin1String(".txt")) &&
                                   caption == name.chopped(4) + QStringLiteral(".TXT");
        if (caption == name || courtSpelling)
            return Match{f->logName(Mes, Exercicio), f == planningGenerator()};
    }
    return std::nullopt;
}

QString logFileName(const QString& nomeLog) {
    return QStringLiteral("log_erro_") + nomeLog + QStringLiteral(".dat");
}

}  // namespace LogNames
