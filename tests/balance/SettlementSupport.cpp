/*
 * Implements SettlementTest's row helpers and the amount formatter that the expected records use.
 * The helpers copy the given Card or Commitment fields into the fixture's table builders, or bind
 * cheque and account values into plain INSERTs.
 */
#include "SettlementSupport.h"

#include "output/NumberFormat.h"

const QString kCodes = QStringLiteral("0004020104122200133903001");

// Works on the absolute value and pads to 13, or to 12 behind the sign. 123450 gives "1234,50" and
// then "0000001234,50"; -30000 gives "300,00", "000000300,00" and then "-000000300,00". Longer
// amounts are not cut.
QString money13(qint64 cents, QChar sep) {
    const qint64 a = cents < 0 ? -cents : cents;
    const QString digits =
        QString::number(a / 100) + sep + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
    return cents < 0 ? u'-' + digits.rightJustified(12, u'0') : digits.rightJustified(13, u'0');
}

void SettlementTest::TearDown() {
    // Restores the separator a test set, so the ',' or '.' of one test does not change the amounts
    // of the next.
    NumberFormat::resetDecimalSeparator();
}

void SettlementTest::entity(const QString& empresa, const QString& tipo, const QString& codaudesp) {
    f.tables.entity({.empresa = empresa,
                     .nome = QStringLiteral("ENTIDADE ") + empresa,
                     .tipo = tipo,
                     .codaudesp = codaudesp});
}

// Each field passes through unchanged, so a test gets the struct's defaults for the fields it
// leaves out: ficha 10 of entity 1 with flag N.
void SettlementTest::card(const Card& c) {
    f.tables.card({.ficha = c.ficha,
                   .empresa = c.empresa,
                   .programa = c.programa,
                   .poder = c.poder,
                   .orgao = c.orgao,
                   .funcao = c.funcao,
                   .subfuncao = c.subfuncao,
                   .projativ = c.projativ,
                   .catec = c.catec,
                   .extra = c.extra,
                   .balco = c.balco});
}

void SettlementTest::commitment(const Commitment& c) {
    f.tables.commitment({.pkemp = c.pkemp,
                         .pkempa = c.pkempa,
                         .ficha = c.ficha,
                         .nempg = c.nempg,
                         .datae = c.datae,
                         .vadem = c.vadem,
                         .vapag = c.vapag,
                         .codif = c.codif,
                         .codlo = c.codlo,
                         .cfpro = c.cfpro,
                         .catec = c.catec});
}

void SettlementTest::cheque(const QString& ordpg, const QString& conta, const QString& cheqn,
                            const QString& valor, const QString& dtlan) {
    f.inst.exec("INSERT INTO CHEQORD (ORDPG, CONTA, CHEQN, VALOR, DTLAN) VALUES (?, ?, ?, ?, ?)",
                {ordpg, conta, cheqn, valor, dtlan});
}

void SettlementTest::account(const QString& empresa, const QString& banco, const QString& agencia,
                             const QString& conta, const QString& balco) {
    f.inst.exec("INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO) VALUES (?, ?, ?, ?, ?)",
                {empresa, banco, agencia, conta, balco});
}

QStringList SettlementTest::lines(const QString& name) {
    return recordsOf(f, name);
}
