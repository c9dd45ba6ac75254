/*
 * Turns a CourtFile's name rule into concrete file and log names by substituting the period. It
 * also reads a delivered name back against the same rule, taking the month and year from the
 * digits at the placeholders' positions.
 */
#include "run/CourtFile.h"

#include <algorithm>

namespace {

QString expand(QString pattern, const QString& mes, const QString& exercicio) {
    pattern.replace(QLatin1String("{MM}"), mes);
    pattern.replace(QLatin1String("{AAAA}"), exercicio);
    // {AA} takes the third and fourth characters of the year: "2024" gives "24".
    pattern.replace(QLatin1String("{AA}"), exercicio.mid(2, 2));
    return pattern;
}

}  // namespace

QString CourtFile::fileName(const QString& mes, const QString& exercicio) const {
    return expand(namePattern, mes, exercicio);
}

QString CourtFile::logName(const QString& mes, const QString& exercicio) const {
    return expand(logPattern, mes, exercicio);
}

bool CourtFile::namedByMonth() const {
    return namePattern.contains(QLatin1String("{MM}"));
}

std::optional<CourtFile::NameMatch> CourtFile::match(const QString& name) const {
    struct Part {
        QLatin1String text;
        int digits;
        int NameMatch::*into;
    };
    static const Part parts[] = {{QLatin1String("{AAAA}"), 4, &NameMatch::year},
                                 {QLatin1String("{AA}"), 2, &NameMatch::year},
                                 {QLatin1String("{MM}"), 2, &NameMatch::month}};
    NameMatch found;
    qsizetype at = 0;
    for (qsizetype i = 0; i < namePattern.size();) {
        const Part* part = nullptr;
        for (const Part& p : parts)
            if (QStringView(namePattern).mid(i).startsWith(p.text))
                part = &p;
        if (part) {
            const QStringView digits = QStringView(name).mid(at, part->digits);
            if (digits.size() != part->digits ||
                !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
                return std::nullopt;
            found.*part->into = digits.toInt();
            at += part->digits;
            i += part->text.size();
            continue;
        }
        // Any other character must match ignoring case, so the rule "IDE.TXT" accepts "ide.txt".
        if (at >= name.size() || name[at].toCaseFolded() != namePattern[i].toCaseFolded())
            return std::nullopt;
        ++at;
        ++i;
    }
    // Characters left over at the end reject the name: "REC0124.txt.bak" fails against
    // "REC{MM}{AA}.txt".
    if (at != name.size())
        return std::nullopt;
    return found;
}
