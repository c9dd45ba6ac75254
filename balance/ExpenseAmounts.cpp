/*
 * Helpers for the expenditure files. They sum an accumulated total, map a creditor type, strip
 * CPF/CNPJ separators, and write the CPF/CNPJ and the commitment number into records with their
 * logs.
 */
#include "balance/ExpenseAmounts.h"

#include "output/Fields.h"
#include "output/Record.h"

namespace ExpenseAmounts {

Decimal accumulatedTotal(const Decimal& appropriation, const Decimal& supplements,
                         const Decimal& reductions, const Decimal& commitments,
                         const Decimal& cancellations) {
    return appropriation + supplements + reductions + commitments + cancellations;
}

QString creditorType(const QString& codtip) {
    const QString t = codtip.trimmed();
    if (t == u"1")
        return QStringLiteral("2");
    if (t == u"2")
        return QStringLiteral("1");
    return QStringLiteral("0");
}

QString cpfCnpjDigits(const QString& insmf) {
    QString s = insmf;
    // Only dots, hyphens and slashes are removed; any other character stays, e.g. "1.2/3-4" gives
    // "1234".
    s.remove(u'.').remove(u'-').remove(u'/');
    return s;
}

void putCpfCnpj(Record& r, const char* field, const QString& insmf) {
    r.number(field, cpfCnpjDigits(insmf), QStringLiteral("DESFOR"), QStringLiteral("INSMF"));
}

void putCommitmentNumber(Record& r, const char* field, const QString& nempg) {
    const QString table = QStringLiteral("DESPES"), column = QStringLiteral("NEMPG");
    const int width = r.width(field);
    // The check runs before the cut: with width 6, "1234567" is logged with code 4 and written as
    // "123456".
    r.invalid(nempg.size() > width, table, column);
    r.number(field, nempg.left(width), table, column);
}

}  // namespace ExpenseAmounts
