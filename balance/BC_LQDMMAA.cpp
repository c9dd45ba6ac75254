#include "balance/BC_LQDMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/RecordCheck.h"
#include "balance/SettlementFields.h"
#include "output/Fields.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

QString branch(const RunContext& c, char kind, const char* condition) {
    return QStringLiteral("SELECT ") + classificationColumns(u'A') +
           QStringLiteral(",CAST('%1' AS VARCHAR(1)) AS TIPO,").arg(QLatin1Char(kind)) +
           originColumns(u'A', u'B') +
           QStringLiteral(
               ",V.NEMPG AS EMPENHO,V.DATAE AS DTLIQ,SUM(V.VADEM) AS VALORLIQ FROM VIEWLIQ V "
               "INNER JOIN DESDIS A ON A.FICHA = V.FICHA INNER JOIN DESPES B ON B.PKEMP = "
               "V.PKEMP WHERE A.EMPRESA = ? ") +
           periodFilter(c, "V.DATAE") + QStringLiteral(" AND EXTRACT(YEAR FROM V.DATAE) = ? ") +
           QLatin1String(condition) + QStringLiteral("AND V.VADEM > 0 GROUP BY ") +
           classificationGrouping(u'A') +
           QStringLiteral(",V.NEMPG,V.DATAE,V.NEMPG,A.EXTRA,A.BALCO,") + originGrouping(u'B');
}

}  // namespace

void BC_LQDMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("LQD"));

    Statement query = c.transaction().prepare(
        branch(c, '1', "AND A.EXTRA = 'N' ") + QStringLiteral(" UNION ") +
        branch(c, '2', "AND A.EXTRA = 'S' AND SUBSTRING(A.BALCO FROM 1 FOR 4) = '3211' "));
    const QStringList branchParams = QStringList{c.entity.text(QStringLiteral("EMPRESA"))} +
                                     periodParams(c) + QStringList{c.Exercicio};
    const std::vector<DbRow> rows = query.rows(branchParams + branchParams);
    c.p1().reset(int(rows.size()) + 1);

    const QString viewliq = QStringLiteral("VIEWLIQ");
    for (const DbRow& row : rows) {
        RecordCheck check(c, QStringLiteral("10"));
        const Classification codes = Classification::read(&row, check);
        const QString origin = originCode(&row, check);
        const QString nempg = row.text(QStringLiteral("EMPENHO"));
        check.empty(nempg, viewliq, QStringLiteral("NEMPG"));
        const QString empenho = check.number(nempg, 6, viewliq, QStringLiteral("NEMPG"));
        const QString dtliq = row.text(QStringLiteral("DTLIQ"));
        check.empty(dtliq, viewliq, QStringLiteral("DATAE"));
        const QString number = empenho.mid(3, 3);
        check.empty(number, viewliq, QStringLiteral("NEMPG"));
        const QString tipo = row.text(QStringLiteral("TIPO"));
        const QString valor = check.amount(row.value(QStringLiteral("VALORLIQ")).toDecimal(),
                                           viewliq, QStringLiteral("VADEM"));
        QString record = QStringLiteral("10") + codes.text(check);
        record += originField(origin, check);
        c.arquivo().writeRecord(record + empenho + dtliq + number + tipo + valor +
                                Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(77) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
