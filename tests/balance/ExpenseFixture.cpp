#include "ExpenseFixture.h"

#include "BalanceSupport.h"
#include "output/NumberFormat.h"

void ExpenseFixture::SetUp() {
    // Brazilian regional settings unless a test says otherwise.
    NumberFormat::setDecimalSeparator(u',');
    entity("1", "1");
    entity("3", "2");
}

void ExpenseFixture::TearDown() {
    NumberFormat::resetDecimalSeparator();
}

void ExpenseFixture::entity(const char* code, const char* tipo) {
    f.inst.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (?, ?, ?, ?)",
                {code, QStringLiteral("ENTIDADE ") + code, tipo, code});
}

void ExpenseFixture::card(const Card& c) {
    f.inst.exec(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, "
        "PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {QString::number(c.ficha), c.empresa, c.programa, c.poder, c.orgao, c.funcao, c.subfuncao,
         c.projativ, c.catec, c.fongrupo, c.dotac, c.extra});
}

void ExpenseFixture::alteration(const Alteration& a) {
    f.inst.exec(
        "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) VALUES (?, ?, ?, ?, ?, ?)",
        {QString::number(a.ficha), a.nlanc, a.dtlan, a.valor, a.ie, a.decreto});
}

void ExpenseFixture::creditor(const QString& codif, const QString& nome, const QString& codtip,
                              const QString& insmf) {
    f.inst.exec("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (?, ?, ?, ?)",
                {codif, nome, codtip, insmf});
}

void ExpenseFixture::work(const QString& sequencial, const QString& ano, const QString& descricao) {
    f.inst.exec("INSERT INTO CADOBRA (SEQUENCIAL, ANO, DESCRICAO) VALUES (?, ?, ?)",
                {sequencial, ano, descricao});
}

QString ExpenseFixture::entry(const Entry& e) {
    const QString pk = QString::number(++pkemp);
    f.inst.exec(
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, CODIF, CODOBRA, PRODU) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {pk, e.pkempa, QString::number(e.ficha), e.nempg, e.datae, e.vadem, e.codif, e.codobra,
         e.produ});
    return pk;
}

QStringList ExpenseFixture::lines(const QString& name) {
    const QString text = QString::fromLatin1(f.inst.readOutput(name));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << name.toStdString();
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

QByteArray ExpenseFixture::fileOf(const QStringList& records) {
    QByteArray out;
    for (const QString& r : records)
        out += bytes(r) + "\r\n";
    return out;
}
