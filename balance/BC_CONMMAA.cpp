#include "balance/BC_CONMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "output/Fields.h"
#include "output/NumberFormat.h"
#include "run/RunContext.h"

namespace {

// The commitment side is reduced to one entry per classification, commitment number and
// contract, so that a reinforcement or a cancellation naming the same contract, or a second card
// of the same classification, does not count the contract's value again.
const char* const kHead =
    "SELECT C.PROGRAMA AS CODPROGRAMA,C.PODER AS CODORGAO,C.ORGAO AS CODUNIDADE,C.FUNCAO AS "
    "CODFUNCAO,C.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(C.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZA,SUBSTRING(C.PROJATIV FROM 2 FOR 4) AS PROJATIV,SUBSTRING(C.CATEC FROM 1 FOR "
    "1)||SUBSTRING(C.CATEC FROM 3 FOR 1)||SUBSTRING(C.CATEC FROM 5 FOR 2)||SUBSTRING(C.CATEC FROM "
    "8 FOR 2) AS ELEMENTO,SUBSTRING(C.CATEC FROM 11 FOR 2) AS SUBELEMENTO,B.NEMPG AS "
    "EMPENHO,A.CODIGO,CAST('1' AS VARCHAR(1)) AS TIPOCONTRATO,A.OBJETO AS OBJETO,A.DTPUBL,"
    "A.VIGENI AS DTINICIO,A.VIGENF AS DTFINAL,D.NOME AS NOMECREDOR,D.CODTIP AS TIPOCREDOR,D.INSMF "
    "AS CPFCNPJ,SUM(A.VALCON) AS VALORCONTRATO,CASE WHEN A.MODALI LIKE '%DISPENSA%' THEN '10' "
    "WHEN A.MODALI LIKE '%MAT / SERV - CONVITE%' THEN '03' WHEN A.MODALI LIKE '%OBRA CONVITE%' "
    "THEN '04' WHEN A.MODALI LIKE '%MAT / SERV - TOMADA%' THEN '05' WHEN A.MODALI LIKE '%OBRA "
    "TOMADA%' THEN '06' WHEN A.MODALI LIKE '%MAT / SERV CONCOR%' THEN '07' WHEN A.MODALI LIKE "
    "'%OBRA CONCORRENCIA%' THEN '08' WHEN A.MODALI LIKE '%INEX%' THEN '11' WHEN A.MODALI LIKE "
    "'%PREGAO%' THEN '13' WHEN A.MODALI LIKE '%OUTROS%' THEN '14' WHEN A.MODALI IS NULL THEN '10' "
    "ELSE '00' END AS MODLIC FROM CONTRATOS A INNER JOIN (SELECT MIN(E.FICHA) AS FICHA,E.NEMPG,"
    "E.CONTRATO FROM DESPES E INNER JOIN DESDIS F ON F.FICHA = E.FICHA WHERE E.CONTRATO IS NOT "
    "NULL GROUP BY F.EMPRESA,F.EXTRA,F.PROGRAMA,F.PODER,F.ORGAO,F.FUNCAO,F.SUBFUNCAO,"
    "SUBSTRING(F.PROJATIV FROM 1 FOR 1),SUBSTRING(F.PROJATIV FROM 2 FOR 4),SUBSTRING(F.CATEC FROM "
    "1 FOR 1),SUBSTRING(F.CATEC FROM 3 FOR 1),SUBSTRING(F.CATEC FROM 5 FOR 2),SUBSTRING(F.CATEC "
    "FROM 8 FOR 2),SUBSTRING(F.CATEC FROM 11 FOR 2),E.NEMPG,E.CONTRATO) B ON B.CONTRATO = "
    "A.CODIGO INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN DESFOR D ON A.CODIF = D.CODIF "
    "WHERE C.EMPRESA = ? AND C.EXTRA = 'N' ";
const char* const kTail =
    " AND EXTRACT(YEAR FROM A.DTASSI) = ? GROUP BY C.PROGRAMA,C.PODER,C.ORGAO,C.FUNCAO,"
    "C.SUBFUNCAO,SUBSTRING(C.PROJATIV FROM 1 FOR 1),SUBSTRING(C.PROJATIV FROM 2 FOR "
    "4),SUBSTRING(C.CATEC FROM 1 FOR 1),SUBSTRING(C.CATEC FROM 3 FOR 1),SUBSTRING(C.CATEC FROM 5 "
    "FOR 2),SUBSTRING(C.CATEC FROM 8 FOR 2),SUBSTRING(C.CATEC FROM 11 FOR 2),B.NEMPG,A.CODIGO,"
    "A.OBJETO,A.DTPUBL,A.VIGENI,A.VIGENF,D.NOME,D.CODTIP,D.INSMF,A.MODALI";

}  // namespace

void BC_CONMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("CON"));

    const PeriodFilter period = PeriodFilter::on(c, "A.DTASSI");
    Statement contracts =
        c.transaction().prepare(QLatin1String(kHead) + period.sql + QLatin1String(kTail));
    const std::vector<DbRow> rows =
        contracts.rows(QStringList{c.entity.text(QStringLiteral("EMPRESA"))} + period.params +
                       QStringList{c.Exercicio});
    c.p1().reset(int(rows.size()) + 1);

    const QString r10 = QStringLiteral("10");
    auto check = [&](const QString& value, const char* table, const char* field) {
        if (isBlank(value))
            c.log_erro(r10, c.SeqRegistro, QLatin1String(table), QLatin1String(field), 1);
    };
    for (const DbRow& row : rows) {
        const CardCodes codes = CardCodes::of(row);
        codes.check(c, r10);
        const QString empenho = row.text(QStringLiteral("EMPENHO"));
        check(empenho, "DESPES", "NEMPG");
        const QString codigo = row.text(QStringLiteral("CODIGO")).left(4);
        check(codigo, "CONTRATOS", "CODIGO");
        const QString objeto = row.text(QStringLiteral("OBJETO"));
        check(objeto, "CONTRATOS", "OBJETO");
        const QString dtpubl = row.text(QStringLiteral("DTPUBL"));
        check(dtpubl, "CONTRATOS", "DTPUBL");
        const QString dtinicio = row.text(QStringLiteral("DTINICIO"));
        check(dtinicio, "CONTRATOS", "VIGENI");
        const QString dtfinal = row.text(QStringLiteral("DTFINAL"));
        check(dtfinal, "CONTRATOS", "VIGENF");
        const QString valor =
            Fields::signedAmount(row.value(QStringLiteral("VALORCONTRATO"))
                                     .toDecimal()
                                     .fixedText(18, NumberFormat::decimalSeparator()),
                                 13);
        const QString nome = row.text(QStringLiteral("NOMECREDOR"));
        check(nome, "DESFOR", "NOME");
        const QString tipo = ExpenseAmounts::creditorType(row.text(QStringLiteral("TIPOCREDOR")));
        if (tipo == u"0")
            c.log_erro(r10, c.SeqRegistro, QStringLiteral("DESFOR"), QStringLiteral("CODTIP"), 4);
        const QString cpfCnpj = ExpenseAmounts::cpfCnpjDigits(row.text(QStringLiteral("CPFCNPJ")));
        check(cpfCnpj, "DESFOR", "INSMF");

        RecordCheck fields(c, r10);
        QString codesAndNumbers = r10 + codes.text(fields);
        codesAndNumbers +=
            fields.number(empenho, 6, QStringLiteral("DESPES"), QStringLiteral("NEMPG"));
        codesAndNumbers +=
            fields.number(codigo, 8, QStringLiteral("CONTRATOS"), QStringLiteral("CODIGO"));
        const QString amountField =
            fields.asFitted(valor, 13, QStringLiteral("CONTRATOS"), QStringLiteral("VALCON"));
        const QString cpfCnpjField =
            fields.asFitted(cpfCnpj, 14, QStringLiteral("DESFOR"), QStringLiteral("INSMF")) +
            Fields::vazio(14 - int(cpfCnpj.size()));
        c.arquivo().writeRecord(
            codesAndNumbers + row.text(QStringLiteral("MODLIC")) +
            row.text(QStringLiteral("TIPOCONTRATO")) + Fields::text(objeto, 200) +
            dateField(dtpubl) + dateField(dtinicio) + dateField(dtfinal) + amountField +
            Fields::text(nome, 50) + tipo + cpfCnpjField + Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(344) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
