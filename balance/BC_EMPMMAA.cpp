#include "balance/BC_EMPMMAA.h"

#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CommitmentQueries.h"
#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "run/RunContext.h"

namespace {

using CommitmentQueries::Key;
using CommitmentQueries::kGroupedTexts;

const char* const kDetailHead =
    "SELECT CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS ESPECIFICACAO, A.DATAE "
    "AS DTEMPENHO,C.NOME AS NOMECREDOR,C.CODTIP AS TIPOCREDOR,C.INSMF AS CPFCNPJ FROM DESPES A "
    "INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF WHERE "
    "B.EMPRESA = ";

// Every commitment entry the detail lookups can find, with the values they compare.
const char* const kDetailsHead =
    "SELECT B.PROGRAMA AS K1,B.PODER AS K2,B.ORGAO AS K3,B.FUNCAO AS K4,B.SUBFUNCAO AS K5,"
    "SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS K6,SUBSTRING(B.PROJATIV FROM 2 FOR 4) AS K7,"
    "SUBSTRING(B.CATEC FROM 1 FOR 1)||SUBSTRING(B.CATEC FROM 3 FOR 1)||SUBSTRING(B.CATEC FROM 5 "
    "FOR 2)||SUBSTRING(B.CATEC FROM 8 FOR 2) AS K8,SUBSTRING(B.CATEC FROM 11 FOR 2) AS K9,A.NEMPG "
    "AS K10,CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS ESPECIFICACAO, A.DATAE "
    "AS DTEMPENHO,C.NOME AS NOMECREDOR,C.CODTIP AS TIPOCREDOR,C.INSMF AS CPFCNPJ FROM DESPES A "
    "INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF WHERE "
    "B.EMPRESA = ";

// The sources and the works of a commitment, grouped under the commitment's key.
QString sourcesHead() {
    return CommitmentQueries::select("PROJATIV") +
           QStringLiteral(
               "B.FONGRUPO AS FONTE,SUM(A.VADEM) AS VALOR FROM DESPES A INNER JOIN "
               "DESDIS B ON B.FICHA = A.FICHA WHERE B.EMPRESA = ");
}
QString worksHead() {
    return CommitmentQueries::select("PROJATIV") +
           QStringLiteral(
               "A.CODOBRA||C.ANO AS CODOBRA,SUM(A.VADEM) AS VALOR FROM DESPES A INNER "
               "JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN CADOBRA C ON "
               "C.SEQUENCIAL = A.CODOBRA WHERE B.EMPRESA = ");
}

QString sourcesGrouping() {
    return QLatin1String(CommitmentQueries::kGrouping) + QStringLiteral("A.NEMPG,B.FONGRUPO");
}
QString worksGrouping() {
    return QLatin1String(CommitmentQueries::kGrouping) + QStringLiteral("A.NEMPG,A.CODOBRA,C.ANO");
}

const QString kDesdis = QStringLiteral("DESDIS");
const QString kDespes = QStringLiteral("DESPES");

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

class EmpWriter {
public:
    explicit EmpWriter(RunContext& c);
    void run();

private:
    Statement prepare(const QString& head, const QString& tail) {
        return c_.transaction().prepare(head + base_.sql + tail);
    }
    // A per-commitment lookup, which the reading of every commitment at once rarely needs.
    Statement prepareLookup(const QString& head, const QString& tail) {
        return c_.transaction().prepareWhenUsed(head + base_.sql + tail);
    }
    void check(bool failed, const QString& recordType, const QString& table, const QString& field,
               int code = 1) {
        if (failed)
            c_.log_erro(recordType, c_.SeqRegistro, table, field, code);
    }
    void checkKey(const Key& k, const QString& recordType, bool subelementTrimmed,
                  const QString& nempgChecked) {
        CommitmentQueries::checkKey(c_, k, recordType,
                                    subelementTrimmed ? k.subelemento.trimmed() : k.subelemento,
                                    nempgChecked);
    }
    QString amount(const DbRow& row, const char* column, const QString& recordType) {
        return CommitmentQueries::amount(c_, row.value(QLatin1String(column)), recordType);
    }
    void write(const QString& record) {
        c_.arquivo().writeRecord(record + Fields::sequence(c_.SeqRegistro));
        ++c_.SeqRegistro;
    }
    void writeCommitment(const DbRow& row);
    std::optional<DbRow> detailOf(const Key& key);
    std::vector<DbRow> groupsOf(Statement& perKey, const KeyedRows& all, const Key& key);

    RunContext& c_;
    CommitmentQueries::Base base_;
    Statement commitments_, detail_, sources_, works_;
    bool setBased_;
    KeyedRows details_, allSources_, allWorks_;
};

EmpWriter::EmpWriter(RunContext& c)
    : c_(c),
      base_(CommitmentQueries::base(c, true)),
      commitments_(
          prepare(CommitmentQueries::select("NROPROJATIV") +
                      QStringLiteral("CAST('01' AS VARCHAR(2)) AS TIPOEMPENHO,SUM(A.VADEM) "
                                     "AS VLRBRUTO FROM DESPES A INNER JOIN DESDIS B ON "
                                     "B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = "
                                     "A.CODIF WHERE B.EMPRESA = "),
                  QStringLiteral("AND A.VADEM > 0 ") + QLatin1String(CommitmentQueries::kGrouping) +
                      QStringLiteral("A.NEMPG"))),
      detail_(prepareLookup(QLatin1String(kDetailHead), CommitmentQueries::commitmentKey() +
                                                            QStringLiteral("AND A.VADEM > 0 "))),
      sources_(prepareLookup(sourcesHead(), QStringLiteral("AND A.VADEM > 0 ") +
                                                CommitmentQueries::commitmentKey() +
                                                sourcesGrouping())),
      works_(prepareLookup(worksHead(), QStringLiteral("AND A.VADEM > 0 ") +
                                            CommitmentQueries::commitmentKey() + worksGrouping())),
      setBased_(c.setBasedReading) {
    if (!setBased_)
        return;
    using K = KeyedRows::Kind;
    Statement all = prepare(QLatin1String(kDetailsHead), QStringLiteral("AND A.VADEM > 0 "));
    details_.load(all, base_.params,
                  {{"K1", K::Text},
                   {"K2", K::Text},
                   {"K3", K::Text},
                   {"K4", K::Text},
                   {"K5", K::Text},
                   {"K6", K::Text},
                   {"K7", K::Text},
                   {"K8", K::Text},
                   {"K9", K::Text},
                   {"K10", K::Integer}});
    // The same groups for every commitment at once: sorted by the commitment's key first, each
    // commitment's groups come in the order its own query gives them.
    const std::vector<KeyedRows::Column> key = {
        {"CODPROGRAMA", K::Text},  {"CODORGAO", K::Text},     {"CODUNIDADE", K::Text},
        {"CODFUNCAO", K::Text},    {"CODSUBFUNCAO", K::Text}, {"NATUREZA", K::Text},
        {"PROJATIV", K::Text},     {"ELEMENTO", K::Text},     {"SUBELEMENTO", K::Text},
        {"NROEMPENHO", K::Integer}};
    Statement allSources =
        prepare(KeyedRows::withShape(sourcesHead(), QStringList(kGroupedTexts)
                                                        << QStringLiteral("B.FONGRUPO")),
                QStringLiteral("AND A.VADEM > 0 ") + sourcesGrouping());
    allSources_.load(allSources, base_.params, key);
    Statement allWorks = prepare(KeyedRows::withShape(worksHead(), kGroupedTexts),
                                 QStringLiteral("AND A.VADEM > 0 ") + worksGrouping());
    allWorks_.load(allWorks, base_.params, key);
}

std::vector<DbRow> EmpWriter::groupsOf(Statement& perKey, const KeyedRows& all, const Key& key) {
    return all.groupsOr(perKey, key.values(), base_.params + key.values(), setBased_);
}

std::optional<DbRow> EmpWriter::detailOf(const Key& key) {
    return details_.firstOr(detail_, key.values(), base_.params + key.values(), setBased_);
}

void EmpWriter::run() {
    const std::vector<DbRow> rows = commitments_.rows(base_.params);
    c_.p1().reset(int(rows.size()) + 1);
    for (const DbRow& row : rows)
        writeCommitment(row);
    c_.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(319) +
                             Fields::sequence(c_.SeqRegistro));
    c_.p1().step();
}

void EmpWriter::writeCommitment(const DbRow& row) {
    const QString r10 = QStringLiteral("10"), r11 = QStringLiteral("11"),
                  r12 = QStringLiteral("12");
    const Key key = Key::of(row, QStringLiteral("NROPROJATIV"));
    const auto detail = detailOf(key);
    auto detailText = [&](const char* column) {
        return detail ? detail->text(QLatin1String(column)) : QString();
    };

    checkKey(key, r10, false, key.nempg.left(6));
    // The date's text is ddmmyyyy; a missing date keeps its eight columns as blanks.
    const QString date = detailText("DTEMPENHO").left(8);
    check(blank(date), r10, QStringLiteral("DESPES"), QStringLiteral("DATAE"));
    const QString nome = detailText("NOMECREDOR").left(50);
    check(blank(nome), r10, QStringLiteral("DESFOR"), QStringLiteral("NOME"));
    const QString codtip = detailText("TIPOCREDOR");
    const QString tipo = ExpenseAmounts::creditorType(codtip);
    check(tipo == u"0", r10, QStringLiteral("DESFOR"), QStringLiteral("CODTIP"), 4);
    const QString insmf = detailText("CPFCNPJ");
    check(blank(ExpenseAmounts::cpfCnpjDigits(insmf)), r10, QStringLiteral("DESFOR"),
          QStringLiteral("INSMF"));
    const QString produ = detailText("ESPECIFICACAO").left(200);
    check(blank(produ), r10, QStringLiteral("DESPES"), QStringLiteral("PRODU"));
    RecordCheck fields(c_, r10);
    QString record = r10 + key.classification(fields);
    record += ExpenseAmounts::commitmentNumber6(key.nempg, fields);
    record += row.text(QStringLiteral("TIPOEMPENHO")) + Fields::text(date, 8);
    record += amount(row, "VLRBRUTO", r10);
    record += Fields::text(nome, 50) + tipo;
    record += ExpenseAmounts::cpfCnpj(insmf, fields);
    write(record + Fields::text(produ, 200));
    c_.p1().step();

    const std::vector<DbRow> sources = groupsOf(sources_, allSources_, key);
    for (const DbRow& source : sources) {
        const Key sk = Key::of(source, QStringLiteral("PROJATIV"));
        const QString fonte = source.text(QStringLiteral("FONTE"));
        checkKey(sk, r11, true, sk.nempg.left(6));
        check(blank(fonte), r11, kDesdis, QStringLiteral("FONGRUPO"));
        RecordCheck sourceFields(c_, r11);
        QString sourceRecord = r11 + sk.classification(sourceFields);
        sourceRecord += ExpenseAmounts::commitmentNumber6(sk.nempg, sourceFields);
        sourceRecord += sourceFields.number(fonte, 2, kDesdis, QStringLiteral("FONGRUPO"));
        sourceRecord += amount(source, "VALOR", r11);
        write(sourceRecord + Fields::vazio(273));

        for (const DbRow& work : groupsOf(works_, allWorks_, sk)) {
            const Key wk = Key::of(work, QStringLiteral("PROJATIV"));
            checkKey(wk, r12, false, wk.nempg);
            check(blank(fonte), r12, kDesdis, QStringLiteral("FONGRUPO"));
            RecordCheck workFields(c_, r12);
            QString workRecord = r12 + wk.classification(workFields);
            workRecord += workFields.number(wk.nempg, 6, kDespes, QStringLiteral("NEMPG"));
            workRecord += workFields.number(work.text(QStringLiteral("CODOBRA")), 8, kDespes,
                                            QStringLiteral("CODOBRA"));
            workRecord += amount(work, "VALOR", r12);
            write(workRecord + Fields::vazio(267));
        }
    }
}

}  // namespace

void BC_EMPMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.openFile(BalanceFiles::file("EMP"));
    EmpWriter(c).run();
    c.arquivo().close();
}
