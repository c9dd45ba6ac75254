/*
 * Turns an errno value or a Qt file error into a sentence an operator can act on. of() prefers
 * errno and falls back to the file's own error text.
 */
#include "output/IoReason.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace IoReason {

QString text(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("disco cheio: não há espaço livre no disco ou na cota do usuário");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString of(int error, const QFileDevice& file) {
    if (error != 0)
        return text(error);
    const QString qt = file.errorString();
    // An empty or generic Qt text is replaced by one that names the numeric QFileDevice error
    // code.
    if (qt.isEmpty() || qt.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("o sistema não informou o motivo (código de erro %1 do Qt)")
            .arg(int(file.error()));
    return qt;
}

}  // namespace IoReason
