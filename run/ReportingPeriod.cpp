/*
 * Turns a month and the monthly flag into the months of one delivery, and into SQL conditions on a
 * date's month that come with the two-digit months they bind. The first, last and limit months and
 * previousMonths are all derived from months().
 */
#include "run/ReportingPeriod.h"

namespace {

QString monthOf(const QString& date) {
    return QStringLiteral("EXTRACT(MONTH FROM ") + date + u')';
}

}  // namespace

ReportingPeriod::ReportingPeriod(int month, bool monthly) : month_(month), monthly_(monthly) {}

QString ReportingPeriod::twoDigits(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

QStringList ReportingPeriod::fourMonthPeriodOf(int month) {
    // For example, month 6 gives first 5 and "05".."08", and month 12 gives first 9 and
    // "09".."12".
    const int first = month >= 9 ? 9 : month >= 5 ? 5 : 1;
    QStringList months;
    for (int m = first; m < first + 4; ++m)
        months << twoDigits(m);
    return months;
}

QStringList ReportingPeriod::months() const {
    return monthly_ ? QStringList{twoDigits(month_)} : fourMonthPeriodOf(month_);
}

QString ReportingPeriod::firstMonth() const {
    return months().first();
}

QString ReportingPeriod::lastMonth() const {
    return months().last();
}

QString ReportingPeriod::limitMonth() const {
    // A first month of "05" gives "04", and a first month of "01" gives "00".
    return twoDigits(firstMonth().toInt() - 1);
}

std::vector<int> ReportingPeriod::previousMonths() const {
    std::vector<int> out;
    const int first = firstMonth().toInt();
    // A monthly March gives {2}. Month 6 by four-month period gives first 5 and then 4, 3, 2, 1.
    // Any month 1..4 by period starts at 0, fails m >= 1 and gives an empty list.
    const int length = monthly_ ? 1 : 4;
    for (int m = first - 1; m >= first - length && m >= 1; --m)
        out.push_back(m);
    return out;
}

SqlCondition ReportingPeriod::inPeriod(const QString& date) const {
    const QStringList m = months();
    // A single month uses "= ?". Otherwise there is one mark per month, and the parameters list
    // those months in the same order.
    if (m.size() == 1)
        return {monthOf(date) + QStringLiteral(" = ?"), m};
    QStringList marks;
    for (qsizetype i = 0; i < m.size(); ++i)
        marks << QStringLiteral("?");
    return {monthOf(date) + QStringLiteral(" in (") + marks.join(u',') + u')', m};
}

SqlCondition ReportingPeriod::beforePeriod(const QString& date) const {
    return {monthOf(date) + QStringLiteral(" < ?"), {firstMonth()}};
}

SqlCondition ReportingPeriod::throughPeriod(const QString& date) const {
    return {monthOf(date) + QStringLiteral(" <= ?"), {lastMonth()}};
}

SqlCondition ReportingPeriod::upToLimit(const QString& date) const {
    return {monthOf(date) + QStringLiteral(" <= ?"), {limitMonth()}};
}
