/*
 * Reports the blocking findings of the court layout check for one generated file as readable
 * strings, or a single problem when the name matches no layout.
 */
#include "support/LayoutProblems.h"

#include "app/DeliveryCheck.h"

QStringList layoutProblems(const QByteArray& bytes, const QString& fileName) {
    const FileLayout* layout = DeliveryCheck::layoutFor(fileName);
    if (!layout)
        return {QStringLiteral("no layout for ") + fileName};
    QStringList out;
    for (const Finding& f : LayoutCheck::check(*layout, bytes, fileName).findings)
        if (f.blocking())
            out << QStringLiteral("%1 %2 %3: %4").arg(f.rule).arg(f.line).arg(f.field, f.message);
    return out;
}
