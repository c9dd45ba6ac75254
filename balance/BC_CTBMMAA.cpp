#include "balance/BC_CTBMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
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
    c.SeqRegistro = 1;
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
    const QString r10 = QStringLiteral("10");
    for (const DbRow& row : rows) {
        const QString banco = row.text(QStringLiteral("BANCO"));
        const QString agencia = row.text(QStringLiteral("AGENCIA"));
        const QString conta = row.text(QStringLiteral("CONTA"));
        const QString balco = row.text(QStringLiteral("BALCO"));
        const bool cash = balco.left(4) == u"3111";

        const auto found = resources.firstOr(resource, {banco, agencia, conta, balco},
                                             {empresa, banco, agencia, conta, balco}, setBased);
        const QString verba = found ? found->text(QStringLiteral("VERBA")) : QString();
        if (isBlank(verba))
            c.log_erro(r10, c.SeqRegistro, QStringLiteral("DESCON"), QStringLiteral("RECUR"), 1);
        auto balance = [&](const char* column, const char* field) {
            return ExpenseAmounts::amount13(c.arquivo().fixedAmount(
                row.value(QLatin1String(column)).toDecimal(), 9, r10, c.SeqRegistro,
                QStringLiteral("DESCON"), QLatin1String(field)));
        };
        const QString saldoInicial = balance("SALDOINICIAL", "SALDOINICIAL");
        const QString saldoFinal = balance("SALDOFINAL", "SALDO");

        // The bank, agency and account are cut to their fields; a number the cut shortens is
        // logged, as the court would get another account than the database holds.
        RecordCheck fields(c, r10);
        const QString orgao =
            fields.number(codaudesp, 2, QStringLiteral("TABEMPRESA"), QStringLiteral("CODAUDESP"));
        if (!cash) {
            const QString descon = QStringLiteral("DESCON");
            fields.invalid(banco.size() > 3, descon, QStringLiteral("BANCO"));
            fields.invalid(without(agencia, "- xX").size() > 6, descon, QStringLiteral("AGENCIA"));
            fields.invalid(without(conta, "-xX").size() > 12, descon, QStringLiteral("CONTA"));
        }
        c.arquivo().writeRecord(
            r10 + orgao + (cash ? QStringLiteral("999") : Fields::number(banco.left(3), 3)) +
            (cash ? QStringLiteral("999999")
                  : Fields::number(without(agencia.left(6), "- xX"), 6)) +
            (cash ? QStringLiteral("999999999999")
                  : Fields::number(without(conta.left(12), "-xX"), 12)) +
            Fields::text(verba, 50) + saldoInicial + saldoFinal + Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(99) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
