/*
 * Seeds accounts, earlier-year commitments, liquidations, payment orders and cheques, reading back
 * the cards and commitments that fillExpenses wrote. New cards and commitments are numbered after
 * the current maxima of FICHA and PKEMP. The year's DESPES entries are split by sign into
 * commitments and cancellations; about half of the commitments, and every earlier-year commitment,
 * are then liquidated. Liquidations stay in memory with their commitment so that the cancellations
 * and payment orders can find them. Orders are built per entity and per kind, sorted by date, and
 * paid by cheque on the account that matches the kind.
 */
#include <QDate>
#include <QString>
#include <algorithm>
#include <vector>

#include "db/Transaction.h"
#include "schema/DemoData.h"

namespace DemoData {

namespace {

// A commitment as the later loops need it; earlierYear marks those of the year before, which are
// paid on the 3211 account.
struct Commitment {
    int pkemp;
    int ficha;
    int nempg;
    QDate datae;
    qint64 cents;
    int empresa;
    bool earlierYear;
};

// A liquidated commitment with its date and the full amount liquidated, even when it was entered
// in two halves.
struct Liquidation {
    Commitment commitment;
    QDate date;
    qint64 cents;
};

// Rescales the decimal to exactly two places by multiplying or dividing by ten. Example: units
// 1205 at scale 3 (1.205) give 120, and units 12 at scale 0 give 1200.
qint64 cents(const DbValue& v) {
    const Decimal d = v.toDecimal();
    qint64 units = d.units();
    for (int s = d.scale(); s < 2; ++s)
        units *= 10;
    for (int s = d.scale(); s > 2; --s)
        units /= 10;
    return units;
}

}  // namespace

void fillPayments(Context& c) {
    auto pick = [&](int n) { return int(c.random() % quint32(n)); };
    Transaction& t = c.t;
    const QDate lastDay(c.year, 12, 31);
    // Clamps any derived date to the 31st of month 12 of the seeded year.
    auto within = [&](const QDate& d) { return std::min(d, lastDay); };
    auto date = [](const QDate& d) { return d.toString(Qt::ISODate); };

    // Each entity pays from a bank account and, for the commitments of earlier years, from the
    // account of the 3211 ledger.
    Statement descon = t.prepare(QStringLiteral(
        "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, SALDO, "
        "DTLAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Two accounts per entity: the bank account on ledger 1111201 and the earlier-years account on
    // 3211001. The cheque loop rebuilds both CONTA strings with the same formulas.
    for (int e = 1; e <= 4; ++e) {
        descon.execute({QString::number(e), "001", QStringLiteral("%1-X").arg(4200 + e),
                        QStringLiteral("%1345-6").arg(10 + e), "1111201",
                        QStringLiteral("RECURSOS ORDINÁRIOS"), money(5000000), money(5000000),
                        isoDate(c.year, 1, 1)});
        descon.execute({QString::number(e), "104", "0012", QStringLiteral("%1001-0").arg(90 + e),
                        "3211001", QStringLiteral("RESTOS A PAGAR"), money(0), money(0),
                        isoDate(c.year, 1, 1)});
    }

    // An appropriation flagged for the commitments of earlier years, under each entity's first
    // budgetary action, and those commitments with their appropriation of origin in the earlier
    // code formats; one of them is partly cancelled, one lacks its economic code.
    const auto maxFicha = t.first(QStringLiteral("SELECT MAX(FICHA) FROM DESDIS"));
    // Numbering continues after what fillExpenses wrote; an empty table gives 0.
    int ficha = maxFicha ? int(maxFicha->at(0).toInteger()) : 0;
    const auto maxPkemp = t.first(QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
    int pkemp = maxPkemp ? int(maxPkemp->at(0).toInteger()) : 0;
    // Each entity's lowest-numbered budgetary card supplies the classification copied onto its
    // earlier-years card.
    Statement firstCard = t.prepare(QStringLiteral(
        "SELECT FIRST 1 PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, FONGRUPO FROM DESDIS "
        "WHERE EMPRESA = ? AND EXTRA = 'N' ORDER BY FICHA"));
    Statement desdis = t.prepare(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, "
        "PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA, BALCO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "'S', '3211001')"));
    Statement despes = t.prepare(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF, PRODU, "
        "CODLO_ANT, CFPRO_ANT, CATEC_ANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const char* const kEarlierElements[] = {"3.3.90.30.01", "3.3.90.39.01", "4.4.90.51.01"};
    std::vector<Commitment> earlier;
    for (int e = 1; e <= 4; ++e) {
        const auto card = firstCard.first({QString::number(e)});
        // An entity without budgetary cards gets no earlier-years card and no earlier commitments.
        if (!card)
            continue;
        auto code = [&](const char* column) { return card->text(QLatin1String(column)); };
        ++ficha;
        desdis.execute({QString::number(ficha), QString::number(e), code("PROGRAMA"), code("PODER"),
                        code("ORGAO"), code("FUNCAO"), code("SUBFUNCAO"), code("PROJATIV"),
                        "3.3.90.92.01", code("FONGRUPO"), money(0)});
        // Location in the old format is poder followed by orgao, e.g. 02 and 01 give 0201; the
        // functional code joins function, subfunction, program and action with dots.
        const QString codlo = code("PODER") + code("ORGAO");
        const QString cfpro = code("FUNCAO") + u'.' + code("SUBFUNCAO") + u'.' + code("PROGRAMA") +
                              u'.' + code("PROJATIV");
        for (int i = 0; i < 3 * c.scale; ++i) {
            // Numbers from 90001 upward repeat in each entity; the liquidation loop singles out
            // 90003, and the payment loop singles out entity 1's 90002.
            const int number = 90001 + i;
            const QDate datae(c.year - 1, 1 + pick(12), 1 + pick(28));
            const qint64 value = 20000 + qint64(pick(800000));
            // Every third commitment (i = 0, 3, ...) is entered with a quarter already paid.
            const qint64 paid = i % 3 == 0 ? value / 4 : 0;
            // Entity 1's first earlier commitment lacks its economic code, and its second goes to
            // creditor 5, which fillExpenses gave the unknown type 3.
            const QString catec =
                e == 1 && i == 0 ? QString() : QString::fromLatin1(kEarlierElements[i % 3]);
            const QString codif =
                e == 1 && i == 1 ? QStringLiteral("5") : QString::number(1 + pick(60 * c.scale));
            const int first = ++pkemp;
            despes.execute({QString::number(first), QString(), QString::number(ficha),
                            QString::number(number), date(datae), money(value), money(paid), codif,
                            QStringLiteral("RESTOS A PAGAR DO EXERCÍCIO ANTERIOR"), codlo, cfpro,
                            catec});
            earlier.push_back({first, ficha, number, datae, value, e, true});
            // The third commitment of each entity gets a cancellation of a fifth, on day 10 of
            // month 2, linked by PKEMPA.
            if (i == 2) {
                despes.execute(
                    {QString::number(++pkemp), QString::number(first), QString::number(ficha),
                     QString::number(number), isoDate(c.year, 2, 10), money(-(value / 5)), money(0),
                     codif, QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR"), codlo, cfpro, catec});
            }
        }
    }

    // The year's commitments and the entries that cancel part of them.
    std::vector<Commitment> commitments;
    std::vector<std::pair<int, int>> cancellations;  // cancelling entry, cancelled commitment
    {
        // The join brings in the entity and drops extra-budgetary cards. The earlier-years cards
        // were inserted with EXTRA = 'S', so earlier commitments are not read back here.
        Statement entries = t.prepare(QStringLiteral(
            "SELECT A.PKEMP, A.PKEMPA, A.FICHA, A.NEMPG, A.DATAE, A.VADEM, B.EMPRESA FROM DESPES A "
            "INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.EXTRA = 'N' ORDER BY A.PKEMP"));
        Cursor cursor = entries.open();
        while (cursor.next()) {
            const DbRow& r = cursor.row();
            const qint64 value = cents(r.value(QStringLiteral("VADEM")));
            // A negative VADEM marks a cancellation, and its PKEMPA names the commitment it
            // reduces. Positive reinforcement entries become commitments of their own.
            if (value < 0) {
                cancellations.push_back({int(r.value(QStringLiteral("PKEMP")).toInteger()),
                                         int(r.value(QStringLiteral("PKEMPA")).toInteger())});
                continue;
            }
            commitments.push_back({int(r.value(QStringLiteral("PKEMP")).toInteger()),
                                   int(r.value(QStringLiteral("FICHA")).toInteger()),
                                   int(r.value(QStringLiteral("NEMPG")).toInteger()),
                                   r.value(QStringLiteral("DATAE")).toDate(), value,
                                   int(r.value(QStringLiteral("EMPRESA")).toInteger()), false});
        }
    }

    // Liquidations: about half of the year's commitments, every commitment of earlier years;
    // some in two entries of the same day.
    Statement desliq = t.prepare(QStringLiteral(
        "INSERT INTO DESLIQ (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (?, ?, ?, ?, ?)"));
    auto liquidate = [&](int entry, const Commitment& k, const QDate& d, qint64 amount) {
        desliq.execute({QString::number(entry), QString::number(k.ficha), QString::number(k.nempg),
                        date(d), money(amount)});
    };
    std::vector<Liquidation> liquidations;
    for (const Commitment& k : commitments) {
        if (pick(2) == 0)
            continue;
        // Liquidated 0 to 19 days after the commitment, clamped to the year's end.
        const QDate d = within(k.datae.addDays(pick(20)));
        // One in six is entered in two halves on the same day, and the odd cent goes to the
        // second: 1205 gives 602 and 603.
        if (pick(6) == 0) {
            liquidate(k.pkemp, k, d, k.cents / 2);
            liquidate(k.pkemp, k, d, k.cents - k.cents / 2);
        } else {
            liquidate(k.pkemp, k, d, k.cents);
        }
        liquidations.push_back({k, d, k.cents});
    }
    // Earlier-year commitments are liquidated at their full committed value, on a random day of
    // the current year.
    for (const Commitment& k : earlier) {
        const QDate d(c.year, 1 + pick(12), 1 + pick(28));
        liquidate(k.pkemp, k, d, k.cents);
        liquidations.push_back({k, d, k.cents});
    }
    // A liquidation undone in part is booked on the entry that cancels the commitment.
    for (const auto& [entry, cancelled] : cancellations) {
        // Only the first liquidation of the cancelled commitment is used, and a cancellation of an
        // unliquidated commitment is skipped. The reversal is a third of the liquidated amount,
        // five days after it.
        const auto it =
            std::find_if(liquidations.begin(), liquidations.end(),
                         [&](const Liquidation& l) { return l.commitment.pkemp == cancelled; });
        if (it == liquidations.end())
            continue;
        liquidate(entry, it->commitment, within(it->date.addDays(5)), -(it->cents / 3));
    }
    // Commitment 90003 carries the earlier-year cancellation, so its liquidation is reduced by a
    // tenth on day 15 of month 3, on its own entry.
    for (const Commitment& k : earlier) {
        if (k.nempg == 90003)
            liquidate(k.pkemp, k, QDate(c.year, 3, 15), -(k.cents / 10));
    }

    // Payment orders: two of every three liquidations of the year and every one of earlier years,
    // one to three shares an order, paid by one cheque (sometimes two) on the bank account, or on
    // the 3211 account for the commitments of earlier years. One order goes without cheque; some
    // shares are cancelled.
    Statement rateio = t.prepare(QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, ORDPG, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)"));
    Statement cheqord = t.prepare(QStringLiteral(
        "INSERT INTO CHEQORD (ORDPG, CONTA, CHEQN, VALOR, DTLAN) VALUES (?, ?, ?, ?, ?)"));
    // Order numbers run per entity, across both kinds.
    int ordpg[5] = {0, 0, 0, 0, 0};
    int chequeNumber = 850000;
    for (int e = 1; e <= 4; ++e) {
        for (const bool ofEarlierYears : {false, true}) {
            std::vector<Liquidation> open;
            // Each of the year's liquidations enters with two chances in three; earlier-year
            // liquidations always enter.
            for (const Liquidation& l : liquidations)
                if (l.commitment.empresa == e && l.commitment.earlierYear == ofEarlierYears &&
                    (ofEarlierYears || pick(3) != 0))
                    open.push_back(l);
            // An order pays liquidations of about the same days.
            std::stable_sort(
                open.begin(), open.end(),
                [](const Liquidation& a, const Liquidation& b) { return a.date < b.date; });
            // After the stable sort by date, the open liquidations are consumed in groups of one
            // to three. The order's day is the group's latest date plus 0 to 9 days, clamped to
            // the year's end.
            size_t i = 0;
            while (i < open.size()) {
                const size_t shares = std::min(open.size() - i, size_t(1 + pick(3)));
                const int order = ++ordpg[e];
                QDate day = open[i].date;
                for (size_t s = 0; s < shares; ++s)
                    day = std::max(day, open[i + s].date);
                day = within(day.addDays(pick(10)));
                qint64 total = 0;
                for (size_t s = 0; s < shares; ++s) {
                    const Liquidation& l = open[i + s];
                    // Each share is written for the full liquidated amount; a reversal of that
                    // share three days later does not lower total, so the cheque still covers it.
                    rateio.execute({QString::number(l.commitment.pkemp),
                                    QString::number(l.commitment.nempg), QString::number(order),
                                    date(day), money(l.cents)});
                    total += l.cents;
                    // The payment to the creditor of an unknown type is undone.
                    if (pick(15) == 0 || (e == 1 && l.commitment.nempg == 90002))
                        rateio.execute({QString::number(l.commitment.pkemp),
                                        QString::number(l.commitment.nempg), QString::number(order),
                                        date(within(day.addDays(3))), money(-l.cents)});
                }
                i += shares;
                // Entity 1's order 7 keeps its shares but gets no cheque; i has already moved past
                // them.
                if (e == 1 && order == 7)
                    continue;
                // Built with the DESCON formulas, so that each cheque lands on the account of its
                // kind.
                const QString conta = ofEarlierYears ? QStringLiteral("%1001-0").arg(90 + e)
                                                     : QStringLiteral("%1345-6").arg(10 + e);
                // One order in five, when its total exceeds one cent, is split over two cheques,
                // the second taking the odd cent. Cheque numbers run across all entities from
                // 850001.
                if (pick(5) == 0 && total > 1) {
                    cheqord.execute({QString::number(order), conta, QString::number(++chequeNumber),
                                     money(total / 2), date(day)});
                    cheqord.execute({QString::number(order), conta, QString::number(++chequeNumber),
                                     money(total - total / 2), date(day)});
                } else {
                    cheqord.execute({QString::number(order), conta, QString::number(++chequeNumber),
                                     money(total), date(day)});
                }
            }
        }
    }
}

}  // namespace DemoData
