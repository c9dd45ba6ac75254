/*
 * Converts the variant held by a DbValue into text, an exact decimal, an integer or a date, and
 * compares two values by type and stored form. fieldText looks up the regional separator only for
 * fractional types and hands it to a visitor over the variant. toInteger and the text branch of
 * toDecimal both pass through Decimal.
 */
#include "db/DbValue.h"

#include <cstring>

#include "output/NumberFormat.h"

bool DbValue::isNumber() const {
    return std::holds_alternative<qint64>(v_) || std::holds_alternative<Decimal>(v_) ||
           std::holds_alternative<double>(v_);
}

QString DbValue::fieldText() const {
    // Only decimals carry the separator; asking the regional setting for every text costs.
    const bool decimals = std::holds_alternative<Decimal>(v_) || std::holds_alternative<double>(v_);
    // Other types get '.', which their visitor branches never read.
    return fieldText(decimals ? NumberFormat::decimalSeparator() : QChar(u'.'));
}

QString DbValue::fieldText(QChar sep) const {
    struct Visitor {
        QChar sep;
        QString operator()(std::monostate) const { return QStringLiteral(""); }
        QString operator()(qint64 v) const { return QString::number(v); }
        QString operator()(const Decimal& v) const { return v.plainText(sep); }
        // A double is turned into a Decimal first, so it prints in the same plain notation as
        // exact decimals.
        QString operator()(double v) const { return Decimal::fromDouble(v).plainText(sep); }
        QString operator()(const QDate& v) const { return NumberFormat::shortDate(v); }
        QString operator()(const QTime& v) const { return v.toString(QStringLiteral("H:mm:ss")); }
        QString operator()(const QDateTime& v) const {
            const QString d = NumberFormat::shortDate(v.date());
            // Midnight counts as no time: a timestamp at 00:00:00 prints as the date alone.
            return v.time() == QTime(0, 0) ? d : d + u' ' + v.time().toString(u"H:mm:ss");
        }
        QString operator()(const QString& v) const { return v; }
        QString operator()(bool v) const {
            return v ? QStringLiteral("True") : QStringLiteral("False");
        }
    };
    return std::visit(Visitor{sep}, v_);
}

Decimal DbValue::toDecimal() const {
    if (auto p = std::get_if<qint64>(&v_))
        return Decimal::fromInteger(*p);
    if (auto p = std::get_if<Decimal>(&v_))
        return *p;
    if (auto p = std::get_if<double>(&v_))
        return Decimal::fromDouble(*p);
    if (auto p = std::get_if<QString>(&v_)) {
        Decimal d;
        // Text that Decimal::parse rejects falls through to the default Decimal below.
        if (Decimal::parse(*p, &d))
            return d;
    }
    return Decimal();
}

qint64 DbValue::toInteger() const {
    if (auto p = std::get_if<qint64>(&v_))
        return *p;
    const Decimal d = toDecimal();
    qint64 u = d.units();
    // Drops one digit per unit of scale, truncating toward zero: units 1234 at scale 2 (12.34)
    // divide twice to 12.
    for (int i = 0; i < d.scale(); ++i)
        u /= 10;
    return u;
}

QDate DbValue::toDate() const {
    if (auto p = std::get_if<QDate>(&v_))
        return *p;
    if (auto p = std::get_if<QDateTime>(&v_))
        return p->date();
    return {};
}

bool DbValue::identical(const DbValue& other) const {
    // Different alternatives never match, so integer 1 and decimal 1 differ.
    if (v_.index() != other.v_.index())
        return false;
    if (const auto* d = std::get_if<Decimal>(&v_)) {
        const Decimal& o = std::get<Decimal>(other.v_);
        // Compares units and scale rather than value: 1.50 (150, scale 2) is not 1.5 (15, scale
        // 1).
        return d->units() == o.units() && d->scale() == o.scale();
    }
    if (const auto* f = std::get_if<double>(&v_))
        return std::memcmp(f, &std::get<double>(other.v_), sizeof *f) == 0;
    return v_ == other.v_;
}
