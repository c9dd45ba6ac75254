#include "balance/BC_CTBMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "db/KeyedRows.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

const char* const kAccounts =
    "SELECT COALESCE(A.BANCO,'000') AS BANCO,COALESCE(A.AGENCIA,'000000') AS "
    "AGENCIA,COALESCE(A.CONTA,'000000000000') AS CONTA,A.BALCO, SUM(A.SALDOINICIAL) AS "
    "SALDOINICIAL,SUM(A.SALDO) AS SALDOFINAL FROM DESCON A WHERE A.EMPRESA = ? GROUP BY "
    "A.BANCO,A.AGENCIA,A.CONTA, A.BALCO";

// The account's own rows: its bank, agency and number read as the accounts query reads them, so
// an account without bank data and one number held at two agencies each find their own resource.
const char* const kResource =
    "SELECT RECUR AS VERBA FROM DESCON WHERE EMPRESA = ? AND COALESCE(BANCO,'000') = ? AND "
    "COALESCE(AGENCIA,'000000') = ? AND COALESCE(CONTA,'000000000000') = ? AND BALCO = ?";

// Every resource of the entity at once, with the values the resource lookup compares.
const char* const kResources =
    "SELECT COALESCE(BANCO,'000') AS K_BANCO,COALESCE(AGENCIA,'000000') AS K_AGENCIA,"
    "COALESCE(CONTA,'000000000000') AS K_CONTA,BALCO AS K_BALCO,RECUR AS VERBA FROM DESCON "
    "WHERE EMPRESA = ?";

QString without(QString s, const char* characters) {
    for (const char* p = characters; *p; ++p)
        s.remove(QLatin1Char(*p));
    return s;
}

}  // namespace

void BC_CTBMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("CTB"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    const QString codaudesp = c.entity.text(QStringLiteral("CODAUDESP"));
    Statement accounts = c.transaction().prepare(QLatin1String(kAccounts));
    Statement resource = c.transaction().prepareWhenUsed(QLatin1String(kResource));
    // An entity without a code finds no resource; the lookup keeps that case.
    const bool setBased = c.setBasedReading && !empresa.isEmpty();
    KeyedRows resources;
    if (setBased) {
        using K = KeyedRows::Kind;
        Statement all = c.transaction().prepare(QLatin1String(kResources));
        resources.load(all, {empresa},
                       {{"K_BANCO", K::Text},
                        {"K_AGENCIA", K::Text},
                        {"K_CONTA", K::Text},
                        {"K_BALCO", K::Text}});
    }

    const std::vector<DbRow> rows = accounts.rows({empresa});
    c.p1().reset(int(rows.size()) + 1);
    const QString descon = QStringLiteral("DESCON");
    for (const DbRow& row : rows) {
        const QString banco = row.text(QStringLiteral("BANCO"));
        const QString agencia = row.text(QStringLiteral("AGENCIA"));
        const QString conta = row.text(QStringLiteral("CONTA"));
        const QString balco = row.text(QStringLiteral("BALCO"));
        const bool cash = balco.left(4) == u"3111";

        const auto found = resources.firstOr(resource, {banco, agencia, conta, balco},
                                             {empresa, banco, agencia, conta, balco}, setBased);
        const QString verba = found ? found->text(QStringLiteral("VERBA")) : QString();
        Record r(c.arquivo(), QStringLiteral("10"));
        r.empty(verba, descon, QStringLiteral("RECUR"));
        r.amount("SALDOINICIAL", row.value(QStringLiteral("SALDOINICIAL")).toDecimal(), descon,
                 QStringLiteral("SALDOINICIAL"));
        r.amount("SALDOFINAL", row.value(QStringLiteral("SALDOFINAL")).toDecimal(), descon,
                 QStringLiteral("SALDO"));
        r.number("CODORGAO", codaudesp, QStringLiteral("TABEMPRESA"), QStringLiteral("CODAUDESP"));

        // A cash account is written as nines. The bank, agency and account are cut to their
        // fields; a number the cut shortens is logged, as the court would get another account
        // than the database holds.
        const QString agencyDigits = without(agencia, "- xX");
        const QString accountDigits = without(conta, "-xX");
        const int bankWidth = r.width("BANCO"), agencyWidth = r.width("AGENCIA"),
                  accountWidth = r.width("CONTA");
        if (cash) {
            r.formatted("BANCO", QString(bankWidth, u'9'))
                .formatted("AGENCIA", QString(agencyWidth, u'9'))
                .formatted("CONTA", QString(accountWidth, u'9'));
        } else {
            r.invalid(banco.size() > bankWidth, descon, QStringLiteral("BANCO"));
            r.invalid(agencyDigits.size() > agencyWidth, descon, QStringLiteral("AGENCIA"));
            r.invalid(accountDigits.size() > accountWidth, descon, QStringLiteral("CONTA"));
            r.number("BANCO", banco.left(bankWidth), descon, QStringLiteral("BANCO"))
                .number("AGENCIA", without(agencia.left(agencyWidth), "- xX"), descon,
                        QStringLiteral("AGENCIA"))
                .number("CONTA", without(conta.left(accountWidth), "-xX"), descon,
                        QStringLiteral("CONTA"));
        }
        r.text("VERBA", verba).write();
        c.p1().step();
    }
    c.p1().step();
    c.arquivo().finish();
}
