/*
 * Writes the CON file: it reads the contracts signed in the period, each joined to one commitment
 * entry per classification, commitment number and contract, and to the contract's creditor, then
 * writes one record "10" per row. periodRows wraps the period condition on A.DTASSI between kHead
 * and kTail. Each row's codes, commitment, contract fields and creditor are first checked, with
 * any problem logged under its source table and column. The values are then put into the record in
 * one chained call. The progress bar counts one step per record and one more for finishing the
 * file.
 */
#include "balance/BC_CONMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/ExpenseAmounts.h"
#include "output/Fields.h"
#include "output/NumberFormat.h"
#include "output/Record.h"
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
// Every non-aggregated column of kHead is repeated here, with A.MODALI standing for the MODLIC
// case built on it, so SUM(A.VALCON) adds only the contract values of rows that agree on all of
// them.
const char* const kTail =
    " GROUP BY C.PROGRAMA,C.PODER,C.ORGAO,C.FUNCAO,"
    "C.SUBFUNCAO,SUBSTRING(C.PROJATIV FROM 1 FOR 1),SUBSTRING(C.PROJATIV FROM 2 FOR "
    "4),SUBSTRING(C.CATEC FROM 1 FOR 1),SUBSTRING(C.CATEC FROM 3 FOR 1),SUBSTRING(C.CATEC FROM 5 "
    "FOR 2),SUBSTRING(C.CATEC FROM 8 FOR 2),SUBSTRING(C.CATEC FROM 11 FOR 2),B.NEMPG,A.CODIGO,"
    "A.OBJETO,A.DTPUBL,A.VIGENI,A.VIGENF,D.NOME,D.CODTIP,D.INSMF,A.MODALI";

}  // namespace

void BC_CONMMAA(RunContext& c) {
    // Two steps until the row count is known: one for the query, one for finishing the file.
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("CON"));

    // The signing date A.DTASSI places a contract in the period; the condition goes after the
    // WHERE that kHead ends with and before the GROUP BY of kTail.
    const std::vector<DbRow> rows =
        c.periodRows(QLatin1String(kHead), QStringLiteral("A.DTASSI"), QLatin1String(kTail));
    // One step per record plus one for finishing the file, so an entity with no contract in the
    // period still reaches the end of the bar.
    c.p1().reset(int(rows.size()) + 1);

    const QString despes = QStringLiteral("DESPES"), contratos = QStringLiteral("CONTRATOS"),
                  desfor = QStringLiteral("DESFOR");
    for (const DbRow& row : rows) {
        Record r(c.arquivo(), QStringLiteral("10"));
        const CardCodes codes = CardCodes::of(row);
        codes.check(r);
        const QString empenho = row.text(QStringLiteral("EMPENHO"));
        r.empty(empenho, despes, QStringLiteral("NEMPG"));
        // Only the first four characters of the contract code are checked and written: a stored
        // "12345" goes out as "1234".
        const QString codigo = row.text(QStringLiteral("CODIGO")).left(4);
        r.empty(codigo, contratos, QStringLiteral("CODIGO"));
        const QString objeto = row.text(QStringLiteral("OBJETO"));
        r.empty(objeto, contratos, QStringLiteral("OBJETO"));
        const QString dtpubl = row.text(QStringLiteral("DTPUBL"));
        r.empty(dtpubl, contratos, QStringLiteral("DTPUBL"));
        const QString dtinicio = row.text(QStringLiteral("DTINICIO"));
        r.empty(dtinicio, contratos, QStringLiteral("VIGENI"));
        const QString dtfinal = row.text(QStringLiteral("DTFINAL"));
        r.empty(dtfinal, contratos, QStringLiteral("VIGENF"));
        const QString nome = row.text(QStringLiteral("NOMECREDOR"));
        r.empty(nome, desfor, QStringLiteral("NOME"));
        // A stored type that creditorType maps to "0" is logged as invalid under DESFOR.CODTIP,
        // but it is still written to TIPOCREDOR.
        const QString tipo = ExpenseAmounts::creditorType(row.text(QStringLiteral("TIPOCREDOR")));
        r.invalid(tipo == u"0", desfor, QStringLiteral("CODTIP"));
        // Only the digits that cpfCnpjDigits keeps are checked and written; a number with none is
        // logged as empty.
        const QString cpfCnpj = ExpenseAmounts::cpfCnpjDigits(row.text(QStringLiteral("CPFCNPJ")));
        r.empty(cpfCnpj, desfor, QStringLiteral("INSMF"));

        // The contract's value at eighteen digits, with the regional separator; the CPF or CNPJ
        // padded with blanks, never cut. Both are logged when wider than their fields.
        const int amountWidth = r.width("VALORCONTRATO");
        const QString valor =
            Fields::signedAmount(row.value(QStringLiteral("VALORCONTRATO"))
                                     .toDecimal()
                                     .fixedText(18, NumberFormat::decimalSeparator()),
                                 amountWidth);
        codes.put(r);
        // Every check above is done before this point, so a record with logged problems is still
        // written whole. MODLIC and TIPOCREDOR go through formatted with no source column to log
        // against. The three dates are written as stored, with their slashes removed.
        r.number("EMPENHO", empenho, despes, QStringLiteral("NEMPG"))
            .number("CONTRATO", codigo, contratos, QStringLiteral("CODIGO"))
            .checked("VALORCONTRATO", valor, contratos, QStringLiteral("VALCON"))
            .checked("CPFCNPJ", cpfCnpj.leftJustified(r.width("CPFCNPJ")), desfor,
                     QStringLiteral("INSMF"))
            .formatted("MODLIC", row.text(QStringLiteral("MODLIC")))
            .text("OBJETO", objeto)
            .text("DTPUBL", QString(dtpubl).remove(u'/'))
            .text("DTINICIO", QString(dtinicio).remove(u'/'))
            .text("DTFINAL", QString(dtfinal).remove(u'/'))
            .text("NOMECREDOR", nome)
            .formatted("TIPOCREDOR", tipo)
            .write();
        c.p1().step();
    }
    // The step for finishing the file, taken before finish() is called.
    c.p1().step();
    c.arquivo().finish();
}
