#include "balance/BC_COBMMAA.h"

#include "balance/CommitmentQueries.h"
#include "balance/RecordCheck.h"
#include "output/Fields.h"
#include "run/RunContext.h"

namespace {

const char* const kWorks =
    "SELECT C.PODER AS CODORGAO,C.ORGAO AS CODUNIDADE,A.SEQUENCIAL AS CODOBRA,A.ANO AS "
    "ANOOBRA,A.DESCRICAO AS ESPECIFICACAO FROM CADOBRA A INNER JOIN DESPES B ON B.CODOBRA = "
    "A.SEQUENCIAL INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.EMPRESA = ? AND C.EXTRA = 'N' ";

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

}  // namespace

void BC_COBMMAA(RunContext& c) {
    const QString r10 = QStringLiteral("10");
    c.SeqRegistro = 1;
    c.p1().reset(2);
    c.arquivo().open(QStringLiteral("COB") + c.Mes + c.twoDigitYear() + QStringLiteral(".TXT"),
                     QStringLiteral("BC_COBMMAA"));

    // An entry of the same month of another year lies outside the period: the year is a
    // condition, as in EMP and ANL, so that every work written here is one they refer to.
    QString sql = QLatin1String(kWorks);
    QStringList params{c.entity.text(QStringLiteral("EMPRESA"))};
    if (c.isMonthly()) {
        sql += QStringLiteral(" AND EXTRACT(MONTH FROM B.DATAE) = ? ");
        params << c.Mes;
    } else {
        sql +=
            QStringLiteral(" AND EXTRACT(MONTH FROM B.DATAE) in (") + c.quadrimesterMonths() + u')';
    }
    sql += QStringLiteral(" AND EXTRACT(YEAR FROM B.DATAE) = ? ");
    params << c.Exercicio;
    Statement works = c.transaction().prepare(sql);
    const std::vector<DbRow> rows = works.rows(params);

    c.p1().reset(int(rows.size()) + 1);
    auto check = [&](const QString& value, const QString& table, const QString& field) {
        if (blank(value))
            c.log_erro(r10, c.SeqRegistro, table, field, 1);
    };
    for (const DbRow& row : rows) {
        const QString poder = row.text(QStringLiteral("CODORGAO"));
        const QString orgao = row.text(QStringLiteral("CODUNIDADE"));
        const QString obra = row.text(QStringLiteral("CODOBRA"));
        const QString ano = row.text(QStringLiteral("ANOOBRA"));
        const QString descricao = row.text(QStringLiteral("ESPECIFICACAO"));
        check(poder, QStringLiteral("DESDIS"), QStringLiteral("PODER"));
        check(orgao, QStringLiteral("DESDIS"), QStringLiteral("ORGAO"));
        check(obra, QStringLiteral("CADOBRA"), QStringLiteral("SEQUENCIAL"));
        check(ano, QStringLiteral("CADOBRA"), QStringLiteral("ANO"));
        check(descricao, QStringLiteral("CADOBRA"), QStringLiteral("DESCRICAO"));
        // The description keeps the record at 120 characters: a longer one is cut at 100.
        RecordCheck fields(c, r10);
        const QString desdis = QStringLiteral("DESDIS"), cadobra = QStringLiteral("CADOBRA");
        QString codes = fields.code(poder, 2, desdis, QStringLiteral("PODER"));
        codes += fields.code(orgao, 2, desdis, QStringLiteral("ORGAO"));
        codes += fields.number(obra, 4, cadobra, QStringLiteral("SEQUENCIAL"));
        codes += fields.number(ano, 4, cadobra, QStringLiteral("ANO"));
        c.arquivo().writeRecord(r10 + codes + Fields::text(descricao, 100) +
                                Fields::sequence(c.SeqRegistro));
        c.p1().step();
        ++c.SeqRegistro;
    }
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(112) +
                            Fields::sequence(c.SeqRegistro));
    c.p1().step();
    c.arquivo().Fecha_arq();
}
