#include "balance/BC_NTFMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CardCodes.h"
#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "output/Fields.h"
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
const char* const kTail =
    " AND EXTRACT(YEAR FROM A.DTLAN) = ? GROUP BY C.PROGRAMA,C.PODER,C.ORGAO,C.FUNCAO,C.SUBFUNCAO,"
    "SUBSTRING(C.PROJATIV FROM 1 FOR 1),SUBSTRING(C.PROJATIV FROM 2 FOR 4),SUBSTRING(C.CATEC FROM "
    "1 FOR 1),SUBSTRING(C.CATEC FROM 3 FOR 1),SUBSTRING(C.CATEC FROM 5 FOR 2),SUBSTRING(C.CATEC "
    "FROM 8 FOR 2),SUBSTRING(C.CATEC FROM 11 FOR 2),B.NEMPG,A.NOTA,A.SERIE,A.DTLAN,D.INSMF,"
    "D.INEST,D.CEP,D.UF,D.NOME";

}  // namespace

void BC_NTFMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("NTF"));

    const PeriodFilter period = PeriodFilter::on(c, "A.DTLAN");
    Statement invoices =
        c.transaction().prepare(QLatin1String(kHead) + period.sql + QLatin1String(kTail));
    const std::vector<DbRow> rows =
        invoices.rows(QStringList{c.entity.text(QStringLiteral("EMPRESA"))} + period.params +
                      QStringList{c.Exercicio});
    c.p1().reset(int(rows.size()) + 1);
    c.p1().setPosition(1);

    const QString r10 = QStringLiteral("10");
    auto check = [&](const QString& value, const char* table, const char* field) {
        if (isBlank(value))
            c.log_erro(r10, c.SeqRegistro, QLatin1String(table), QLatin1String(field), 1);
    };
    auto amount = [&](const DbRow& row, const char* column, const char* table, const char* field) {
        return Fields::signedAmount(
            c.arquivo().fixedAmount(row.value(QLatin1String(column)).toDecimal(), 9, r10,
                                    c.SeqRegistro, QLatin1String(table), QLatin1String(field)),
            13);
    };
    for (const DbRow& row : rows) {
        const CardCodes codes = CardCodes::of(row);
        codes.check(c, r10);
        const QString empenho = row.text(QStringLiteral("EMPENHO"));
        check(empenho, "DESPES", "NEMPG");
        const QString nota = row.text(QStringLiteral("NOTA"));
        check(nota, "NOTA", "NOTA");
        const QString serie = row.text(QStringLiteral("SERIE"));
        check(serie, "NOTA", "SERIE");
        const QString dtlan = row.text(QStringLiteral("DTLAN"));
        check(dtlan, "NOTA", "DTLAN");
        const QString valorTotal = amount(row, "VALORTOTAL", "DESPES", "VADEM");
        const QString valorAssociado = amount(row, "VALORASSOCIADO", "NOTA", "VALOR");
        const QString cpfCnpj = ExpenseAmounts::cpfCnpjDigits(row.text(QStringLiteral("CPFCNPJ")));
        check(cpfCnpj, "DESFOR", "INSMF");
        check(row.text(QStringLiteral("INSCRICAO")), "DESFOR", "INEST");
        const QString cep = row.text(QStringLiteral("CEP"));
        check(cep, "DESFOR", "CEP");
        const QString uf = row.text(QStringLiteral("UF"));
        check(uf, "DESFOR", "UF");
        const QString nome = row.text(QStringLiteral("NOMECREDOR"));
        check(nome, "DESFOR", "NOME");

        RecordCheck fields(c, r10);
        const QString desfor = QStringLiteral("DESFOR");
        QString record = r10 + codes.text(fields);
        record += fields.number(empenho, 6, QStringLiteral("DESPES"), QStringLiteral("NEMPG"));
        record += fields.number(nota, 10, QStringLiteral("NOTA"), QStringLiteral("NOTA"));
        record += Fields::text(serie, 8) + Fields::text(empenho, 15) + dateField(dtlan) +
                  valorTotal + valorAssociado;
        record += fields.number(cpfCnpj, 14, desfor, QStringLiteral("INSMF"));
        const QString inscricao = fields.number(row.text(QStringLiteral("INSCRICAO")), 15, desfor,
                                                QStringLiteral("INEST"));
        record += inscricao + inscricao;
        record += fields.number(cep, 8, desfor, QStringLiteral("CEP"));
        c.arquivo().writeRecord(record + Fields::text(uf, 2) + Fields::text(nome, 50) +
                                Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(202) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
