#include "SettlementSupport.h"

#include "output/NumberFormat.h"

const QString kCodes = QStringLiteral("0004020104122200133903001");

QString money13(qint64 cents, QChar sep) {
    const qint64 a = cents < 0 ? -cents : cents;
    const QString digits =
        QString::number(a / 100) + sep + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
    return cents < 0 ? u'-' + digits.rightJustified(12, u'0') : digits.rightJustified(13, u'0');
}

void SettlementTest::TearDown() {
    NumberFormat::resetDecimalSeparator();
}

void SettlementTest::entity(const QString& empresa, const QString& tipo, const QString& codaudesp) {
    f.inst.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (?, ?, ?, ?)",
                {empresa, QStringLiteral("ENTIDADE ") + empresa, tipo, codaudesp});
}

void SettlementTest::creditor(const QString& codif, const QString& nome, const QString& codtip,
                              const QString& insmf) {
    f.inst.exec("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (?, ?, ?, ?)",
                {codif, nome, codtip, insmf});
}

void SettlementTest::card(const Card& c) {
    f.inst.exec(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
        "CATEC, FONGRUPO, DOTAC, EXTRA, BALCO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '01', 1000, ?, "
        "?)",
        {QString::number(c.ficha), c.empresa, c.programa, c.poder, c.orgao, c.funcao, c.subfuncao,
         c.projativ, c.catec, c.extra, c.balco});
}

void SettlementTest::commitment(const Commitment& c) {
    f.inst.exec(
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF, CODLO_ANT, "
        "CFPRO_ANT, CATEC_ANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {QString::number(c.pkemp), c.pkempa, QString::number(c.ficha), c.nempg, c.datae, c.vadem,
         c.vapag, c.codif, c.codlo, c.cfpro, c.catec});
}

void SettlementTest::liquidation(int pkemp, int ficha, const QString& nempg, const QString& datae,
                                 const QString& vadem) {
    f.inst.exec("INSERT INTO DESLIQ (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (?, ?, ?, ?, ?)",
                {QString::number(pkemp), QString::number(ficha), nempg, datae, vadem});
}

void SettlementTest::share(int pkemp, const QString& nempg, const QString& ordpg,
                           const QString& dtlan, const QString& valor) {
    f.inst.exec(
        "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, ORDPG, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
        {QString::number(pkemp), nempg, ordpg, dtlan, valor});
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

QByteArray SettlementTest::fileOf(const QStringList& records) {
    QByteArray out;
    for (const QString& r : records)
        out += bytes(r) + "\r\n";
    return out;
}

QStringList SettlementTest::lines(const QString& name) {
    const QString text = QString::fromLatin1(f.inst.readOutput(name));
    QStringList l = text.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}
