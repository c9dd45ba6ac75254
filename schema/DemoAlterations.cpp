#include <QString>

#include "db/Transaction.h"
#include "schema/DemoData.h"

namespace DemoData {

namespace {

qint64 maxOf(Transaction& t, const char* sql) {
    const auto row = t.first(QString::fromLatin1(sql));
    return row ? row->at(0).toInteger() : 0;
}

}  // namespace

// Cases the alteration, works and cancellation files show beside the random entries of
// fillExpenses, all in March for the prefecture (entity 1, reporting monthly): a lighting
// action opened without appropriation by a supplement, an alteration without number or decree
// on a card without source, a work without description, cancellations in March of a commitment
// made in February on two sources, and one entered without the link to its commitment.
void fillAlterations(Context& c) {
    Transaction& t = c.t;
    int ficha = int(maxOf(t, "SELECT MAX(FICHA) FROM DESDIS"));
    int nlanc = int(maxOf(t, "SELECT MAX(NLANC) FROM DESALD"));
    int pkemp = int(maxOf(t, "SELECT MAX(PKEMP) FROM DESPES"));
    int obra = int(maxOf(t, "SELECT MAX(SEQUENCIAL) FROM CADOBRA"));
    int nempg = int(maxOf(t,
                          "SELECT MAX(A.NEMPG) FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = "
                          "A.FICHA WHERE B.EMPRESA = 1"));
    const auto creditor = t.first(QStringLiteral("SELECT MIN(CODIF) FROM DESFOR WHERE CODTIP = 2"));
    const QString codif = creditor ? creditor->at(0).fieldText() : QStringLiteral("1");

    t.execute(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES (?, ?)"),
              {"1004", "AMPLIAÇÃO DA REDE DE ILUMINAÇÃO PÚBLICA"});
    Statement desdis = t.prepare(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, "
        "PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA, BALCO) VALUES (?, 1, ?, '02', ?, ?, ?, ?, ?, "
        "?, ?, 'N', '3.3.1')"));
    Statement desald = t.prepare(QStringLiteral(
        "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) VALUES (?, ?, ?, ?, ?, ?)"));
    Statement cadobra = t.prepare(
        QStringLiteral("INSERT INTO CADOBRA (SEQUENCIAL, ANO, DESCRICAO) VALUES (?, ?, ?)"));
    Statement despes = t.prepare(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF, CODOBRA, "
        "PRODU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    auto entry = [&](const QString& pkempa, int card, int number, int month, int day, qint64 cents,
                     int work, const QString& produ) {
        despes.execute({QString::number(++pkemp), pkempa, QString::number(card),
                        QString::number(number), isoDate(c.year, month, day), money(cents),
                        money(0), codif, QString::number(work), produ});
        return QString::number(pkemp);
    };

    for (int round = 0; round < c.scale; ++round) {
        const QString programa = QStringLiteral("%1").arg(8 + 10 * round, 4, 10, QChar(u'0'));
        const qint64 grow = 1 + round;

        // Public lighting: a card without appropriation, opened by a supplement.
        const int lighting = ++ficha;
        desdis.execute({QString::number(lighting), programa, "01", "25", "752", "1004",
                        "4.4.90.51.01", "01", money(0)});
        desald.execute({QString::number(lighting), QString::number(++nlanc), isoDate(c.year, 3, 10),
                        money(15000000 * grow), kSpecialCredit,
                        QStringLiteral("%1").arg(45 + round)});

        // Paving on two sources: committed in February, charged to a work, partly cancelled in
        // March on both sources; a March commitment names a work registered without description.
        const int paving01 = ++ficha, paving15 = ++ficha;
        desdis.execute({QString::number(paving01), programa, "02", "15", "451", "1002",
                        "4.4.90.51.01", "01", money(40000000)});
        desdis.execute({QString::number(paving15), programa, "02", "15", "451", "1002",
                        "4.4.90.51.01", "15", money(25000000)});
        desald.execute({QString::number(paving15), QString::number(++nlanc), isoDate(c.year, 2, 5),
                        money(5000000), kSupplement, QStringLiteral("%1").arg(30 + round)});
        const int paved = ++obra, unnamed = ++obra;
        cadobra.execute(
            {QString::number(paved), QString::number(c.year),
             QStringLiteral("PAVIMENTAÇÃO ASFÁLTICA DO SETOR NORTE - ETAPA %1").arg(round + 1)});
        cadobra.execute({QString::number(unnamed), QString::number(c.year), QString()});
        const int number = ++nempg;
        const QString produ = QStringLiteral("EXECUÇÃO DE PAVIMENTAÇÃO ASFÁLTICA NO SETOR NORTE");
        const QString first01 =
            entry(QString(), paving01, number, 2, 12, 12000000 * grow, paved, produ);
        const QString first15 =
            entry(QString(), paving15, number, 2, 12, 8000000 * grow, paved, produ);
        const QString cancel = QStringLiteral("ANULAÇÃO PARCIAL DO EMPENHO");
        entry(first01, paving01, number, 3, 20, -3000000 * grow, paved, cancel);
        entry(first15, paving15, number, 3, 20, -1000000 * grow, paved, cancel);
        entry(QString(), paving01, ++nempg, 3, 22, 2500000 * grow, unnamed,
              QStringLiteral("SINALIZAÇÃO DAS VIAS PAVIMENTADAS"));
        // A cancellation entered without the link to the commitment it cancels.
        const int unlinked = ++nempg;
        entry(QString(), paving01, unlinked, 1, 15, 900000 * grow, paved,
              QStringLiteral("MEIO-FIO E SARJETA DO SETOR NORTE"));
        entry(QString(), paving01, unlinked, 3, 25, -150000 * grow, paved, cancel);
    }

    // The prefecture's card without source: a March reduction entered without number or decree.
    const auto unsourced = t.first(QStringLiteral(
        "SELECT MIN(FICHA) FROM DESDIS WHERE EMPRESA = 1 AND EXTRA = 'N' AND FONGRUPO IS NULL"));
    if (unsourced && !unsourced->at(0).isNull())
        desald.execute({unsourced->at(0).fieldText(), QString(), isoDate(c.year, 3, 18),
                        money(-250000), kReduction, QString()});
}

}  // namespace DemoData
