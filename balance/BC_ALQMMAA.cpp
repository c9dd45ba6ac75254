#include "balance/BC_ALQMMAA.h"

#include <utility>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/RecordCheck.h"
#include "balance/SettlementFields.h"
#include "output/Fields.h"
#include "run/RunContext.h"

using namespace SettlementFields;

namespace {

QString head(char kind) {
    return QStringLiteral("SELECT B.PKEMPA, ") + classificationColumns(u'A') +
           QStringLiteral(",CAST('%1' AS VARCHAR(1)) AS TIPO,").arg(QLatin1Char(kind)) +
           originColumns(u'A', u'B') +
           QStringLiteral(
               ",V.NEMPG AS EMPENHO,V.DATAE AS DTLIQ,SUM(V.VADEM) AS VALORLIQ FROM VIEWLIQ V "
               "INNER JOIN DESDIS A ON A.FICHA = V.FICHA INNER JOIN DESPES B ON B.PKEMP = "
               "V.PKEMP WHERE A.EMPRESA = ? ");
}

QString grouping() {
    return QStringLiteral("GROUP BY B.PKEMPA, ") + classificationGrouping(u'A') +
           QStringLiteral(",V.NEMPG,V.DATAE,V.NEMPG,A.EXTRA,A.BALCO,") + originGrouping(u'B');
}

// The last day reported by kind 2: before the first day of the next month or four-month period,
// or up to 31 December. Answers the comparison and the date it binds.
std::pair<QString, QString> cutOff(const RunContext& c) {
    const int m = c.Mes.toInt();
    const int next = c.isMonthly() ? m + 1 : c.quadrimesterFirstMonth().toInt() + 4;
    if (next > 12)
        return {QStringLiteral("AND V.DATAE <= ? "), QStringLiteral("31.12.") + c.Exercicio};
    return {QStringLiteral("AND V.DATAE < ? "),
            QStringLiteral("01.%1.").arg(next, 2, 10, QChar(u'0')) + c.Exercicio};
}

}  // namespace

void BC_ALQMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("ALQ"));

    const auto [cutOffCondition, cutOffDate] = cutOff(c);
    Statement query = c.transaction().prepare(
        head('1') + periodFilter(c, "V.DATAE") +
        QStringLiteral(" AND EXTRACT(YEAR FROM V.DATAE) = ? AND A.EXTRA = 'N' AND V.VADEM < 0 ") +
        grouping() + QStringLiteral(" UNION ") + head('2') + cutOffCondition +
        QStringLiteral(" AND A.EXTRA = 'S' AND SUBSTRING(A.BALCO FROM 1 FOR 4) = '3211' AND "
                       "V.VADEM < 0 ") +
        grouping());
    // An entry without PKEMPA binds an empty text against the integer key: no row.
    Statement reference = c.transaction().prepare(
        QStringLiteral("SELECT nempg,datae,vadem from viewliq WHERE PKEMP = ?"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    const std::vector<DbRow> rows = query.rows(QStringList{empresa} + periodParams(c) +
                                               QStringList{c.Exercicio, empresa, cutOffDate});
    c.p1().reset(int(rows.size()) + 1);

    const QString viewliq = QStringLiteral("VIEWLIQ");
    for (const DbRow& row : rows) {
        RecordCheck check(c, QStringLiteral("10"));
        const Classification codes = Classification::read(&row, check);
        const QString origin = originCode(&row, check);
        const QString dtliq = row.text(QStringLiteral("DTLIQ"));
        check.empty(dtliq, viewliq, QStringLiteral("DATAE"));
        const QString nempg = row.text(QStringLiteral("EMPENHO"));
        check.empty(nempg, viewliq, QStringLiteral("NEMPG"));
        const QString tipo = row.text(QStringLiteral("TIPO"));
        const QString valor = check.amount(row.value(QStringLiteral("VALORLIQ")).toDecimal(),
                                           viewliq, QStringLiteral("VADEM"));

        const auto ref = reference.first({row.text(QStringLiteral("PKEMPA"))});
        const QString refNumber = ref ? ref->text(QStringLiteral("NEMPG")).left(3) : QString();
        check.empty(refNumber, viewliq, QStringLiteral("NEMPG"));
        const QString refDate = ref ? ref->text(QStringLiteral("DATAE")) : QString();
        check.empty(refDate, viewliq, QStringLiteral("DATAE"));
        const QString refValue =
            check.amount(ref ? ref->value(QStringLiteral("VADEM")).toDecimal() : Decimal(), viewliq,
                         QStringLiteral("VADEM"));

        QString record = QStringLiteral("10") + codes.text(check);
        record += originField(origin, check);
        record += check.number(nempg, 6, viewliq, QStringLiteral("NEMPG"));
        c.arquivo().writeRecord(record + Fields::number(refDate, 8) + dtliq +
                                Fields::number(refNumber, 3) + tipo + refValue + valor +
                                Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(98) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().close();
}
