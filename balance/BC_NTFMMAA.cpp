/*
 * Writes the invoices entered in the period against the entity's budgetary cards (EXTRA = 'N').
 * periodRows places the period condition on A.DTLAN between kHead and kTail, and each grouped row
 * becomes a "10" record. Every value is read and checked in turn, logging blanks against its
 * source table, and only then are the fields written. Commitment and invoice values are summed per
 * classification, commitment, invoice, date and supplier.
 */
#include "balance/BC_NTFMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/ExpenseAmounts.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

// An invoice carried by several NOTA rows is summed first, so that its commitment entry's value
// counts once however many rows the invoice has.
const char* const kHead =
    "SELECT C.PROGRAMA AS CODPROGRAMA,C.PODER AS CODORGAO,C.ORGAO AS CODUNIDADE,C.FUNCAO AS "
    "CODFUNCAO,C.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(C.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZA,SUBSTRING(C.PROJATIV FROM 2 FOR 4) AS PROJATIV,SUBSTRING(C.CATEC FROM 1 FOR "
    "1)||SUBSTRING(C.CATEC FROM 3 FOR 1)||SUBSTRING(C.CATEC FROM 5 FOR 2)||SUBSTRING(C.CATEC FROM "
    "8 FOR 2) AS ELEMENTO,SUBSTRING(C.CATEC FROM 11 FOR 2) AS SUBELEMENTO,B.NEMPG AS "
    "EMPENHO,A.NOTA,A.SERIE,A.DTLAN,SUM(B.VADEM) AS VALORTOTAL,SUM(A.VALOR) AS "
    "VALORASSOCIADO,D.INSMF AS CPFCNPJ,D.INEST AS INSCRICAO,D.CEP,D.UF,D.NOME AS NOMECREDOR FROM "
    "(SELECT PKEMP,NOTA,SERIE,DTLAN,SUM(VALOR) AS VALOR FROM NOTA GROUP BY PKEMP,NOTA,SERIE,DTLAN) "
    "A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER "
    "JOIN DESFOR D ON D.CODIF = B.CODIF WHERE C.EMPRESA = ? AND C.EXTRA = 'N' ";
// The grouping must repeat every non-aggregated expression of kHead, substrings included. Any
// column added to kHead's select list needs a matching entry here.
const char* const kTail =
    " GROUP BY C.PROGRAMA,C.PODER,C.ORGAO,C.FUNCAO,C.SUBFUNCAO,"
    "SUBSTRING(C.PROJATIV FROM 1 FOR 1),SUBSTRING(C.PROJATIV FROM 2 FOR 4),SUBSTRING(C.CATEC FROM "
    "1 FOR 1),SUBSTRING(C.CATEC FROM 3 FOR 1),SUBSTRING(C.CATEC FROM 5 FOR 2),SUBSTRING(C.CATEC "
    "FROM 8 FOR 2),SUBSTRING(C.CATEC FROM 11 FOR 2),B.NEMPG,A.NOTA,A.SERIE,A.DTLAN,D.INSMF,"
    "D.INEST,D.CEP,D.UF,D.NOME";

}  // namespace

void BC_NTFMMAA(RunContext& c) {
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("NTF"));

    // kHead ends inside its WHERE clause, so the period condition on A.DTLAN can follow it before
    // kTail's GROUP BY.
    const std::vector<DbRow> rows =
        c.periodRows(QLatin1String(kHead), QStringLiteral("A.DTLAN"), QLatin1String(kTail));
    // The progress total becomes one per record plus one, counted from position 1.
    c.p1().reset(int(rows.size()) + 1);
    c.p1().setPosition(1);

    const QString despes = QStringLiteral("DESPES"), nota = QStringLiteral("NOTA"),
                  desfor = QStringLiteral("DESFOR");
    for (const DbRow& row : rows) {
        Record r(c.arquivo(), QStringLiteral("10"));
        const CardCodes codes = CardCodes::of(row);
        codes.check(r);
        const QString empenho = row.text(QStringLiteral("EMPENHO"));
        r.empty(empenho, despes, QStringLiteral("NEMPG"));
        const QString numero = row.text(QStringLiteral("NOTA"));
        r.empty(numero, nota, QStringLiteral("NOTA"));
        const QString serie = row.text(QStringLiteral("SERIE"));
        r.empty(serie, nota, QStringLiteral("SERIE"));
        const QString dtlan = row.text(QStringLiteral("DTLAN"));
        r.empty(dtlan, nota, QStringLiteral("DTLAN"));
        // VALORTOTAL is logged against DESPES.VADEM and VALORASSOCIADO against NOTA.VALOR, the
        // columns each one sums.
        r.amount("VALORTOTAL", row.value(QStringLiteral("VALORTOTAL")).toDecimal(), despes,
                 QStringLiteral("VADEM"));
        r.amount("VALORASSOCIADO", row.value(QStringLiteral("VALORASSOCIADO")).toDecimal(), nota,
                 QStringLiteral("VALOR"));
        // The result of cpfCnpjDigits, not the raw column, is both checked and written.
        const QString cpfCnpj = ExpenseAmounts::cpfCnpjDigits(row.text(QStringLiteral("CPFCNPJ")));
        r.empty(cpfCnpj, desfor, QStringLiteral("INSMF"));
        const QString inscricao = row.text(QStringLiteral("INSCRICAO"));
        r.empty(inscricao, desfor, QStringLiteral("INEST"));
        const QString cep = row.text(QStringLiteral("CEP"));
        r.empty(cep, desfor, QStringLiteral("CEP"));
        const QString uf = row.text(QStringLiteral("UF"));
        r.empty(uf, desfor, QStringLiteral("UF"));
        const QString nome = row.text(QStringLiteral("NOMECREDOR"));
        r.empty(nome, desfor, QStringLiteral("NOME"));

        // The commitment fills a number field and a text field; the registration fills
        // both registration fields and is logged once when wider than them.
        codes.put(r);
        r.number("EMPENHO", empenho, despes, QStringLiteral("NEMPG"))
            .number("NOTA", numero, nota, QStringLiteral("NOTA"))
            .number("CPFCNPJ", cpfCnpj, desfor, QStringLiteral("INSMF"));
        // A registration longer than the field is logged here, and Fields::number then fits it to
        // that width for both writes.
        const int registrationWidth = r.width("INSCRICAO");
        r.invalid(inscricao.size() > registrationWidth, desfor, QStringLiteral("INEST"));
        const QString registration = Fields::number(inscricao, registrationWidth);
        r.formatted("INSCRICAO", registration)
            .formatted("INSCRICAO", registration)
            .number("CEP", cep, desfor, QStringLiteral("CEP"))
            .text("SERIE", serie)
            .text("EMPENHOTEXTO", empenho)
            .text("DTLAN", QString(dtlan).remove(u'/'))
            .text("UF", uf)
            .text("NOMECREDOR", nome)
            .write();
        // One step per record, then one final step after the loop.
        c.p1().step();
    }
    c.p1().step();
    c.arquivo().finish();
}
