#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/SqlQuery.h"

// The months one delivery reports: the month itself for an entity that reports monthly, the
// four-month period holding it (January–April, May–August, September–December) otherwise. Every
// date condition of the generators and every look back at the previous delivery comes from here.
class ReportingPeriod {
public:
    ReportingPeriod(int month, bool monthly);

    int month() const { return month_; }
    bool monthly() const { return monthly_; }
    // The period's months, "01".."12": one, or the four of the four-month period.
    QStringList months() const;
    // Its first month: the month itself, or "01", "05" or "09".
    QString firstMonth() const;
    // Its last month: the month itself, or "04", "08" or "12".
    QString lastMonth() const;
    // The month before the period ("00" when the period opens the year): the last month an
    // amount accumulated before the period takes in.
    QString limitMonth() const;
    // The months of the previous delivery's period, latest first; none for the year's first.
    std::vector<int> previousMonths() const;
    // The four months ("05".."08") of the four-month period holding a month (1..12).
    static QStringList fourMonthPeriodOf(int month);

    // "EXTRACT(MONTH FROM <date>) = ?" or "… in (?,?,?,?)", binding the period's months.
    SqlCondition inPeriod(const QString& date) const;
    // "EXTRACT(MONTH FROM <date>) < ?", binding the first month.
    SqlCondition beforePeriod(const QString& date) const;
    // "EXTRACT(MONTH FROM <date>) <= ?", binding the period's last month.
    SqlCondition throughPeriod(const QString& date) const;
    // "EXTRACT(MONTH FROM <date>) <= ?", binding the limit month.
    SqlCondition upToLimit(const QString& date) const;

    static QString twoDigits(int month);

private:
    int month_;
    bool monthly_;
};
