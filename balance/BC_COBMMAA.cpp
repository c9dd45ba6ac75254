#include "balance/BC_COBMMAA.h"

#include "balance/BalanceFiles.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

const char* const kWorks =
    "SELECT C.PODER AS CODORGAO,C.ORGAO AS CODUNIDADE,A.SEQUENCIAL AS CODOBRA,A.ANO AS "
    "ANOOBRA,A.DESCRICAO AS ESPECIFICACAO FROM CADOBRA A INNER JOIN DESPES B ON B.CODOBRA = "
    "A.SEQUENCIAL INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.EMPRESA = ? AND C.EXTRA = 'N' ";

}  // namespace

void BC_COBMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("COB"));

    // An entry of the same month of another year lies outside the period: the year is a
    // condition, as in EMP and ANL, so that every work written here is one they refer to.
    const std::vector<DbRow> rows =
        c.periodRows(QLatin1String(kWorks), QStringLiteral("B.DATAE"), QString());

    c.p1().reset(int(rows.size()) + 1);
    const QString desdis = QStringLiteral("DESDIS"), cadobra = QStringLiteral("CADOBRA");
    for (const DbRow& row : rows) {
        const QString poder = row.text(QStringLiteral("CODORGAO"));
        const QString orgao = row.text(QStringLiteral("CODUNIDADE"));
        const QString obra = row.text(QStringLiteral("CODOBRA"));
        const QString ano = row.text(QStringLiteral("ANOOBRA"));
        const QString descricao = row.text(QStringLiteral("ESPECIFICACAO"));
        Record r(c.arquivo(), QStringLiteral("10"));
        r.empty(poder, desdis, QStringLiteral("PODER"));
        r.empty(orgao, desdis, QStringLiteral("ORGAO"));
        r.empty(obra, cadobra, QStringLiteral("SEQUENCIAL"));
        r.empty(ano, cadobra, QStringLiteral("ANO"));
        r.empty(descricao, cadobra, QStringLiteral("DESCRICAO"));
        // The description keeps the record at its length: a longer one is cut.
        r.code("CODORGAO", poder, desdis, QStringLiteral("PODER"))
            .code("CODUNIDADE", orgao, desdis, QStringLiteral("ORGAO"))
            .number("CODOBRA", obra, cadobra, QStringLiteral("SEQUENCIAL"))
            .number("ANOOBRA", ano, cadobra, QStringLiteral("ANO"))
            .text("ESPECIFICACAO", descricao)
            .write();
        c.p1().step();
    }
    c.p1().step();
    c.arquivo().finish();
}
