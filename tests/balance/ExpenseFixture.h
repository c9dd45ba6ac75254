#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "support/EntityTables.h"
#include "support/RunFixture.h"

// Rows of budget cards, alterations, creditors, works and commitment entries for the tests of
// the files built on them: monthly entity 1 and four-month entity 3 (CODAUDESP as the number).
class ExpenseFixture : public ::testing::Test {
public:
    using Card = EntityTables::Card;
    struct Alteration {
        int ficha = 1;
        QString dtlan = QStringLiteral("2009-03-10");
        QString valor = QStringLiteral("100.00");
        QString nlanc = QStringLiteral("7");
        QString ie = QStringLiteral("1");
        QString decreto = QStringLiteral("123");
    };
    struct Entry {
        int ficha = 1;
        QString nempg = QStringLiteral("45");
        QString datae = QStringLiteral("2009-03-10");
        QString vadem = QStringLiteral("1000.00");
        QString codif = QStringLiteral("1");
        QString codobra = QString();
        QString produ = QStringLiteral("AQUISIÇÃO DE MATERIAL");
        QString pkempa = QString();
    };

protected:
    void SetUp() override;
    void TearDown() override;

    void entity(const char* code, const char* tipo);
    void card(const Card& c) { f.tables.card(c); }
    void alteration(const Alteration& a);
    void creditor(const QString& codif, const QString& nome, const QString& codtip,
                  const QString& insmf) {
        f.tables.creditor(codif, nome, codtip, insmf);
    }
    void work(const QString& sequencial, const QString& ano, const QString& descricao) {
        f.tables.work(sequencial, ano, descricao);
    }

    // Inserts the entry and answers its PKEMP.
    QString entry(const Entry& e);

    // The records of an output file without their CR LF; the file must end with one.
    QStringList lines(const QString& name);

    RunFixture f;
    int pkemp = 0;
};
