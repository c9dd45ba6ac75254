/*
 * Drives the demo seeding and holds the small text helpers the area fillers share. fill() builds
 * one Mersenne Twister from the seed and passes it by reference, with the transaction, year and
 * scale, to each area filler in a fixed order, so a given seed, year and scale always give the
 * same data. Later fillers read rows written by earlier ones; fillPayments, for instance, queries
 * DESDIS and DESPES. completeParamFiles() runs afterwards on parameter packets seeded from the
 * database and sets their people and address fields row by row.
 */
#include "schema/DemoData.h"

#include <QDate>

#include "db/Transaction.h"
#include "output/LayoutCheck.h"
#include "params/DataPacket.h"

namespace DemoData {

void fill(Transaction& t, int year, int scale, quint32 seed) {
    // The generator is seeded once and shared through the context, so every filler advances one
    // sequence; reordering the calls below, or adding a draw in one filler, changes the values
    // every later filler gets.
    std::mt19937 random(seed);
    Context c{t, year, scale, random};
    fillEntities(c);
    fillRevenue(c);
    fillExpenses(c);
    fillPlanning(c);
    fillAlterations(c);
    fillTreasury(c);
    fillPayments(c);
}

// Formats the absolute value so the sign is written once, before the integer part, and zero-pads
// the remainder to two digits. Example: -1205 gives a = 1205, 1205 / 100 = 12, 1205 % 100 = 5
// padded to 05, so "-12.05".
QString money(qint64 cents) {
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QChar(u'0'));
}

// An impossible day, such as the 31st of month 2, gives an invalid QDate, whose ISO text is empty.
QString isoDate(int year, int month, int day) {
    return QDate(year, month, day).toString(Qt::ISODate);
}

// Appends whatever LayoutCheck::checkDigits computes for these digits; the input is neither padded
// nor checked here.
QString withCheckDigits(const QString& digits) {
    return digits + LayoutCheck::checkDigits(digits);
}

void completeParamFiles(DataPacket* orgao, DataPacket* munic) {
    static const char* const kGestores[] = {"JOSÉ DA CONCEIÇÃO", "ANTÔNIO CARLOS DE MELO",
                                            "MARIA DAS GRAÇAS PEREIRA", "JOÃO BATISTA ARAÚJO"};
    for (int r = 0; r < orgao->rowCount(); ++r) {
        const bool incomplete = r == orgao->rowCount() - 1;  // one entity left half filled in
        // Each row gets its own nine-digit base, 100000000 + r * 11111 (row 2 gives 100022222),
        // completed with its check digits.
        orgao->setValue(r, QStringLiteral("CPFGESTOR"),
                        withCheckDigits(QString::number(100000000 + r * 11111)));
        // The four names repeat every four rows, chosen by r % 4.
        orgao->setValue(r, QStringLiteral("NOMEGESTOR"), QString::fromUtf8(kGestores[r % 4]));
        orgao->setValue(r, QStringLiteral("LOGRARESGESTOR"),
                        QStringLiteral("RUA GOIÁS, %1").arg(100 + r));
        orgao->setValue(r, QStringLiteral("SETORLOGRAGESTOR"), QStringLiteral("SETOR CENTRAL"));
        orgao->setValue(r, QStringLiteral("CIDADELOGRAGESTOR"),
                        QStringLiteral("SÃO JOÃO D'ALIANÇA"));
        orgao->setValue(r, QStringLiteral("UFCIDADELOGRAGESTOR"), QStringLiteral("GO"));
        orgao->setValue(r, QStringLiteral("CEPLOGRAGESTOR"), QStringLiteral("73760000"));
        orgao->setValue(r, QStringLiteral("NOMECONTADOR"),
                        QStringLiteral("MARIA APARECIDA GONÇALVES"));
        orgao->setValue(r, QStringLiteral("CPFCONTADOR"), QStringLiteral("98765432100"));
        orgao->setValue(r, QStringLiteral("CRCCONTADOR"), QStringLiteral("GO012345"));
        orgao->setValue(r, QStringLiteral("UFCRCCONTADOR"), QStringLiteral("GO"));
        // Only rows before the last get the internal-control name and CPF; with a single row, that
        // row is the incomplete one.
        if (!incomplete) {
            orgao->setValue(r, QStringLiteral("NOMECONTROLEINTERNO"),
                            QStringLiteral("LUÍS FERNANDO CORRÊA"));
            orgao->setValue(r, QStringLiteral("CPFCONTROLEINTERNO"), QStringLiteral("11122233396"));
        }
    }
    // Every municipality row gets the same values, whatever the row count.
    for (int r = 0; r < munic->rowCount(); ++r) {
        munic->setValue(r, QStringLiteral("CODMUNIC"), QStringLiteral("0052"));
        munic->setValue(r, QStringLiteral("PRESIDENTECAMARA"),
                        QStringLiteral("SEBASTIÃO RODRIGUES LIMA"));
        munic->setValue(r, QStringLiteral("CPFPRESIDENTECAMARA"), QStringLiteral("555.666.777-20"));
        munic->setValue(r, QStringLiteral("CRCCONTADOR"), QStringLiteral("GO012345"));
        munic->setValue(r, QStringLiteral("UFCRCCONTADOR"), QStringLiteral("GO"));
    }
}

}  // namespace DemoData
