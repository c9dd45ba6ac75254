#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "BalanceSupport.h"
#include "support/RunFixture.h"

// Rows of the liquidation and payment files' tables for one test, and the files' bytes. A null
// QString inserts SQL NULL.
class SettlementTest : public ::testing::Test {
protected:
    void TearDown() override;

    void entity(const QString& empresa, const QString& tipo, const QString& codaudesp);
    void creditor(const QString& codif, const QString& nome, const QString& codtip,
                  const QString& insmf) {
        f.tables.creditor(codif, nome, codtip, insmf);
    }

public:
    struct Card {
        int ficha = 10;
        QString empresa = QStringLiteral("1");
        QString programa = QStringLiteral("0004");
        QString poder = QStringLiteral("02");
        QString orgao = QStringLiteral("01");
        QString funcao = QStringLiteral("04");
        QString subfuncao = QStringLiteral("122");
        QString projativ = QStringLiteral("2001");
        QString catec = QStringLiteral("3.3.90.30.01");
        QString extra = QStringLiteral("N");
        QString balco = QStringLiteral("3.3.1");
    };

protected:
    void card(const Card& c);

public:
    struct Commitment {
        int pkemp = 1;
        QString pkempa = QString();
        int ficha = 10;
        QString nempg = QStringLiteral("45");
        QString datae = QStringLiteral("2009-03-02");
        QString vadem = QStringLiteral("1000.00");
        QString vapag = QStringLiteral("0.00");
        QString codif = QStringLiteral("1");
        QString codlo = QString();
        QString cfpro = QString();
        QString catec = QString();
    };

protected:
    void commitment(const Commitment& c);

    void liquidation(int pkemp, int ficha, const QString& nempg, const QString& datae,
                     const QString& vadem) {
        f.tables.liquidation(pkemp, ficha, nempg, datae, vadem);
    }
    void share(int pkemp, const QString& nempg, const QString& ordpg, const QString& dtlan,
               const QString& valor) {
        f.tables.share(pkemp, nempg, ordpg, dtlan, valor);
    }
    void cheque(const QString& ordpg, const QString& conta, const QString& cheqn,
                const QString& valor, const QString& dtlan);
    void account(const QString& empresa, const QString& banco, const QString& agencia,
                 const QString& conta, const QString& balco);

    // The records of an output file, without their line ends; the file must end with one.
    QStringList lines(const QString& name);

    RunFixture f;
};

// The classification block of the default card: 0004 02 01 04 122 2 001 339030 01.
extern const QString kCodes;
// An amount as a file of regional separator `sep` writes it: "0000001234,50" for 123450 cents.
QString money13(qint64 cents, QChar sep);
