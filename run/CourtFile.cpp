#include "run/CourtFile.h"

#include <QRegularExpression>

namespace {

QString expand(QString pattern, const QString& mes, const QString& exercicio) {
    pattern.replace(QLatin1String("{MM}"), mes);
    pattern.replace(QLatin1String("{AAAA}"), exercicio);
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
    QString rx = QRegularExpression::escape(namePattern);
    rx.replace(QLatin1String("\\{MM\\}"), QLatin1String("(?<mm>\\d{2})"));
    rx.replace(QLatin1String("\\{AAAA\\}"), QLatin1String("(?<yyyy>\\d{4})"));
    rx.replace(QLatin1String("\\{AA\\}"), QLatin1String("(?<yy>\\d{2})"));
    const QRegularExpression re(u'^' + rx + u'$', QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    NameMatch found;
    found.month = m.captured(u"mm").toInt();
    found.year = m.hasCaptured(u"yyyy") ? m.captured(u"yyyy").toInt() : m.captured(u"yy").toInt();
    return found;
}
