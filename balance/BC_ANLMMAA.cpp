#include "balance/BC_ANLMMAA.h"

#include <QSet>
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

const QString kDespes = QStringLiteral("DESPES");

using CommitmentQueries::Key;
using CommitmentQueries::kGroupedTexts;

const char* const kCreditorTail = "A.NEMPG,A.DATAE,C.NOME,C.CODTIP,C.INSMF";
const char* const kWithCreditor =
    " FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = "
    "A.CODIF WHERE B.EMPRESA = ";

// The nine codes of the classification as the lookups bind them.
std::vector<KeyedRows::Column> classificationKey() {
    using K = KeyedRows::Kind;
    return {{"CODPROGRAMA", K::Text}, {"CODORGAO", K::Text},     {"CODUNIDADE", K::Text},
            {"CODFUNCAO", K::Text},   {"CODSUBFUNCAO", K::Text}, {"NATUREZA", K::Text},
            {"PROJATIV", K::Text},    {"ELEMENTO", K::Text},     {"SUBELEMENTO", K::Text}};
}

// The classification under the alias each lookup's key reads it by.
QString keySelect() {
    return CommitmentQueries::select("PROJATIV");
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A date bound as a parameter; a missing date binds NULL and so finds nothing.
QString isoDate(const DbValue& date) {
    return date.isNull() ? QString() : date.toDate().toString(Qt::ISODate);
}

class AnlWriter {
public:
    explicit AnlWriter(RunContext& c);
    void run();

private:
    void check(bool failed, const QString& recordType, const QString& table, const QString& field,
               int code = 1) {
        if (failed)
            c_.log_erro(recordType, c_.SeqRegistro, table, field, code);
    }
    void checkKey(const Key& k, const QString& recordType) {
        CommitmentQueries::checkKey(c_, k, recordType, k.subelemento, k.nempg);
    }
    QString amount(const DbValue& value, const QString& recordType) {
        return CommitmentQueries::amount(c_, value, recordType);
    }
    void write(const QString& record) {
        c_.arquivo().writeRecord(record + Fields::sequence(c_.SeqRegistro));
        ++c_.SeqRegistro;
    }
    void writeCancellation(const DbRow& row);
    void loadAll();
    std::optional<DbRow> linkOf(const QStringList& key);
    std::optional<DbRow> commitmentOf(Statement& lookup, const QStringList& key);
    std::optional<DbRow> descriptionOf(const QStringList& key);
    std::vector<DbRow> groupsOf(Statement& perKey, const KeyedRows& all, const QStringList& key);

    RunContext& c_;
    CommitmentQueries::Base period_;  // the cancellations of the period
    CommitmentQueries::Base year_;    // the cancelled commitment, of any month of the year
    Statement cancellations_, link_, commitment_, description_, sources_, committed_, works_;
    bool setBased_;
    KeyedRows links_, commitments_, descriptions_, allSources_, allWorks_;
    QSet<QString> linked_;  // the entries the period's cancellations point to
};

AnlWriter::AnlWriter(RunContext& c)
    : c_(c),
      period_(CommitmentQueries::base(c, true)),
      year_(CommitmentQueries::base(c, false)),
      cancellations_(c.transaction().prepare(
          CommitmentQueries::select("NROPROJATIV") +
          QStringLiteral("A.DATAE AS DTEMPENHO,SUM(A.VADEM) AS VLRBRUTO,C.NOME AS "
                         "NOMECREDOR,C.CODTIP AS TIPOCREDOR,C.INSMF AS CPFCNPJ") +
          QLatin1String(kWithCreditor) + period_.sql + QStringLiteral("AND A.VADEM < 0 ") +
          QLatin1String(CommitmentQueries::kGrouping) + QLatin1String(kCreditorTail))),
      // The commitment a cancellation cancels is the one its own entry points to: the same
      // entity's cancellation of that number, classification and date.
      link_(c.transaction().prepareWhenUsed(
          QStringLiteral("SELECT A.PKEMPA FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "WHERE B.EMPRESA = ") +
          period_.sql + QStringLiteral("AND A.VADEM < 0 ") + CommitmentQueries::commitmentKey() +
          QStringLiteral("AND A.DATAE = ? "))),
      commitment_(c.transaction().prepareWhenUsed(
          CommitmentQueries::select("NROPROJATIV") +
          QStringLiteral("A.DATAE AS DTEMPENHO,SUM(A.VADEM) AS VLRORIGINAL,C.NOME AS "
                         "NOMECREDOR,C.CODTIP AS TIPOCREDOR,C.INSMF AS CPFCNPJ") +
          QLatin1String(kWithCreditor) + year_.sql +
          QLatin1String(CommitmentQueries::kClassificationKey) +
          QStringLiteral("AND A.PKEMP = ? AND A.VADEM > 0 ") +
          QLatin1String(CommitmentQueries::kGrouping) + QLatin1String(kCreditorTail))),
      description_(c.transaction().prepareWhenUsed(
          QStringLiteral("SELECT CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS "
                         "ESPECIFICACAO") +
          QLatin1String(kWithCreditor) + year_.sql +
          QLatin1String(CommitmentQueries::kClassificationKey) +
          QStringLiteral("AND A.PKEMP = ? AND A.VADEM > 0 "))),
      sources_(c.transaction().prepareWhenUsed(
          CommitmentQueries::select("PROJATIV") +
          QStringLiteral("B.FONGRUPO AS FONTE,SUM(A.VADEM) AS VALOR FROM DESPES A INNER JOIN "
                         "DESDIS B ON B.FICHA = A.FICHA WHERE B.EMPRESA = ") +
          period_.sql + QStringLiteral("AND A.VADEM < 0 ") + CommitmentQueries::commitmentKey() +
          QStringLiteral("AND A.DATAE = ? ") + QLatin1String(CommitmentQueries::kGrouping) +
          QStringLiteral("A.NEMPG,B.FONGRUPO"))),
      committed_(c.transaction().prepareWhenUsed(
          CommitmentQueries::select("NROPROJATIV") +
          QStringLiteral("CAST('01' AS VARCHAR(2)) AS TIPOEMPENHO,A.DATAE AS "
                         "DTEMPENHO,SUM(A.VADEM) AS VLRORIGINAL,C.NOME AS NOMECREDOR,C.CODTIP AS "
                         "TIPOCREDOR,C.INSMF AS CPFCNPJ") +
          QLatin1String(kWithCreditor) + year_.sql +
          QLatin1String(CommitmentQueries::kClassificationKey) +
          QStringLiteral("AND A.PKEMP = ? AND A.VADEM > 0 ") +
          QLatin1String(CommitmentQueries::kGrouping) + QLatin1String(kCreditorTail))),
      works_(c.transaction().prepareWhenUsed(
          CommitmentQueries::select("PROJATIV") +
          QStringLiteral("A.CODOBRA||C.ANO AS CODOBRA,A.DATAE AS DATAANULA,SUM(A.VADEM) AS VALOR "
                         "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN "
                         "CADOBRA C ON C.SEQUENCIAL = A.CODOBRA WHERE B.EMPRESA = ") +
          period_.sql + QStringLiteral("AND A.VADEM < 0 ") + CommitmentQueries::commitmentKey() +
          QStringLiteral("AND A.DATAE = ? ") + QLatin1String(CommitmentQueries::kGrouping) +
          QStringLiteral("A.NEMPG,A.CODOBRA,A.DATAE,C.ANO"))),
      setBased_(c.setBasedReading) {
    if (setBased_)
        loadAll();
}

// Every row the lookups can find, read once per file. The grouped ones are read with the same
// grouping and the compared columns that it lacks added after it: these are the same within a
// key, so each key's groups come in the order of its own lookup, and a lookup's first row is
// the first of its key.
void AnlWriter::loadAll() {
    using K = KeyedRows::Kind;
    const QString date = QStringLiteral("CAST(A.DATAE AS VARCHAR(10)) AS KDATAE,");
    std::vector<KeyedRows::Column> cancelled = classificationKey();
    cancelled.push_back({"NROEMPENHO", K::Integer});
    cancelled.push_back({"KDATAE", K::Text});
    std::vector<KeyedRows::Column> linked = classificationKey();
    linked.push_back({"KPKEMP", K::Integer});

    Statement links = c_.transaction().prepare(
        keySelect() + date +
        QStringLiteral("A.PKEMPA FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                       "WHERE B.EMPRESA = ") +
        period_.sql + QStringLiteral("AND A.VADEM < 0 "));
    links_.load(links, period_.params, cancelled);
    for (const DbRow& row : links_.rows())
        if (!row.value(QStringLiteral("PKEMPA")).isNull())
            linked_.insert(QString::number(row.value(QStringLiteral("PKEMPA")).toInteger()));
    // Only the entries a cancellation of the period points to can be asked for.
    QString linkedPeriod = period_.sql;
    linkedPeriod.replace(QStringLiteral("A."), QStringLiteral("L."))
        .replace(QStringLiteral("B."), QStringLiteral("M."));
    const QString fromLinked =
        QStringLiteral(
            " FROM (SELECT DISTINCT L.PKEMPA FROM DESPES L INNER JOIN DESDIS M ON "
            "M.FICHA = L.FICHA WHERE M.EMPRESA = ") +
        linkedPeriod +
        QStringLiteral(
            "AND L.VADEM < 0) X INNER JOIN DESPES A ON A.PKEMP = X.PKEMPA INNER JOIN "
            "DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
            "WHERE B.EMPRESA = ");

    Statement commitments = c_.transaction().prepare(
        CommitmentQueries::select("PROJATIV") +
        QStringLiteral("A.PKEMP AS KPKEMP,A.DATAE AS DTEMPENHO,SUM(A.VADEM) AS VLRORIGINAL") +
        fromLinked + year_.sql + QStringLiteral("AND A.VADEM > 0 ") +
        QLatin1String(CommitmentQueries::kGrouping) + QLatin1String(kCreditorTail) +
        QStringLiteral(",A.PKEMP"));
    commitments_.load(commitments, period_.params + year_.params, linked);

    Statement descriptions = c_.transaction().prepare(
        keySelect() +
        QStringLiteral("A.PKEMP AS KPKEMP,CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS "
                       "VARCHAR(255)) AS ESPECIFICACAO") +
        fromLinked + year_.sql + QStringLiteral("AND A.VADEM > 0 "));
    descriptions_.load(descriptions, period_.params + year_.params, linked);

    Statement sources = c_.transaction().prepare(
        KeyedRows::withShape(QStringLiteral("SELECT ") + date + keySelect().mid(7),
                             QStringList(kGroupedTexts) << QStringLiteral("B.FONGRUPO")) +
        QStringLiteral("B.FONGRUPO AS FONTE,SUM(A.VADEM) AS VALOR FROM DESPES A INNER JOIN "
                       "DESDIS B ON B.FICHA = A.FICHA WHERE B.EMPRESA = ") +
        period_.sql + QStringLiteral("AND A.VADEM < 0 ") +
        QLatin1String(CommitmentQueries::kGrouping) + QStringLiteral("A.NEMPG,B.FONGRUPO,A.DATAE"));
    allSources_.load(sources, period_.params, cancelled);

    Statement works = c_.transaction().prepare(
        KeyedRows::withShape(QStringLiteral("SELECT ") + date + keySelect().mid(7), kGroupedTexts) +
        QStringLiteral("A.CODOBRA||C.ANO AS CODOBRA,A.DATAE AS DATAANULA,SUM(A.VADEM) AS VALOR "
                       "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN "
                       "CADOBRA C ON C.SEQUENCIAL = A.CODOBRA WHERE B.EMPRESA = ") +
        period_.sql + QStringLiteral("AND A.VADEM < 0 ") +
        QLatin1String(CommitmentQueries::kGrouping) +
        QStringLiteral("A.NEMPG,A.CODOBRA,A.DATAE,C.ANO"));
    allWorks_.load(works, period_.params, cancelled);
}

// The link has no order: it is known here only where one entry has the key.
std::optional<DbRow> AnlWriter::linkOf(const QStringList& key) {
    return links_.firstOr(link_, key, period_.params + key, setBased_);
}

std::optional<DbRow> AnlWriter::commitmentOf(Statement& lookup, const QStringList& key) {
    return commitments_.firstGroupOr(lookup, key, year_.params + key,
                                     setBased_ && linked_.contains(key.last()));
}

std::optional<DbRow> AnlWriter::descriptionOf(const QStringList& key) {
    return descriptions_.firstOr(description_, key, year_.params + key,
                                 setBased_ && linked_.contains(key.last()));
}

std::vector<DbRow> AnlWriter::groupsOf(Statement& perKey, const KeyedRows& all,
                                       const QStringList& key) {
    return all.groupsOr(perKey, key, period_.params + key, setBased_);
}

void AnlWriter::run() {
    const std::vector<DbRow> rows = cancellations_.rows(period_.params);
    c_.p1().reset(int(rows.size()) + 1);
    for (const DbRow& row : rows)
        writeCancellation(row);
    c_.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(341) +
                             Fields::sequence(c_.SeqRegistro));
    c_.p1().step();
}

void AnlWriter::writeCancellation(const DbRow& row) {
    const QString r10 = QStringLiteral("10"), r11 = QStringLiteral("11"),
                  r12 = QStringLiteral("12");
    const Key key = Key::of(row, QStringLiteral("NROPROJATIV"));
    const QString date = isoDate(row.value(QStringLiteral("DTEMPENHO")));

    const auto link = linkOf(key.values() << date);
    const QString pkempa =
        QString::number(link ? link->value(QStringLiteral("PKEMPA")).toInteger() : 0);
    const QStringList linkKey = key.classificationValues() << pkempa;

    const auto commitment = commitmentOf(commitment_, linkKey);
    const QString original =
        amount(commitment ? commitment->value(QStringLiteral("VLRORIGINAL")) : DbValue(), r10);
    QString committedOn = commitment ? commitment->text(QStringLiteral("DTEMPENHO")) : QString();
    committedOn.remove(u'/');
    if (blank(committedOn)) {
        committedOn = QStringLiteral("00000000");
        check(true, r10, QStringLiteral("DESPES"), QStringLiteral("DATAE"));
    }
    const auto description = descriptionOf(linkKey);
    const QString produ =
        description ? description->text(QStringLiteral("ESPECIFICACAO")).left(200) : QString();

    checkKey(key, r10);
    const QString cancelledOn = row.text(QStringLiteral("DTEMPENHO")).left(8);
    check(blank(cancelledOn), r10, QStringLiteral("DESPES"), QStringLiteral("DATAE"));
    const QString nome = row.text(QStringLiteral("NOMECREDOR")).left(50);
    check(blank(nome), r10, QStringLiteral("DESFOR"), QStringLiteral("NOME"));
    const QString tipo = ExpenseAmounts::creditorType(row.text(QStringLiteral("TIPOCREDOR")));
    check(tipo == u"0", r10, QStringLiteral("DESFOR"), QStringLiteral("CODTIP"), 4);
    const QString insmf = row.text(QStringLiteral("CPFCNPJ"));
    check(blank(ExpenseAmounts::cpfCnpjDigits(insmf)), r10, QStringLiteral("DESFOR"),
          QStringLiteral("INSMF"));
    check(blank(produ), r10, QStringLiteral("DESPES"), QStringLiteral("PRODU"));
    RecordCheck fields(c_, r10);
    const QString codes = key.classification(fields);
    const QString number = fields.number(key.nempg, 6, kDespes, QStringLiteral("NEMPG"));
    QString record =
        r10 + codes + number + Fields::text(cancelledOn, 8) + number.mid(3, 3) + committedOn;
    record += original + amount(row.value(QStringLiteral("VLRBRUTO")), r10);
    record += Fields::text(nome, 50) + tipo;
    record += ExpenseAmounts::cpfCnpj(insmf, fields);
    write(record + Fields::text(produ, 200));
    c_.p1().step();

    const std::vector<DbRow> sources = groupsOf(sources_, allSources_, key.values() << date);
    for (const DbRow& source : sources) {
        const Key sk = Key::of(source, QStringLiteral("PROJATIV"));
        const QString fonte = source.text(QStringLiteral("FONTE"));
        const auto committed = commitmentOf(committed_, linkKey);
        const QString committedValue =
            amount(committed ? committed->value(QStringLiteral("VLRORIGINAL")) : DbValue(), r11);
        checkKey(sk, r11);
        check(blank(fonte), r11, QStringLiteral("DESDIS"), QStringLiteral("FONGRUPO"));
        RecordCheck sourceFields(c_, r11);
        QString record = r11 + sk.classification(sourceFields);
        record += sourceFields.number(sk.nempg, 6, kDespes, QStringLiteral("NEMPG"));
        record +=
            sourceFields.number(fonte, 2, QStringLiteral("DESDIS"), QStringLiteral("FONGRUPO"));
        record += committedValue + amount(source.value(QStringLiteral("VALOR")), r11);
        write(record + Fields::vazio(282));

        const std::vector<DbRow> works = groupsOf(works_, allWorks_, sk.values() << date);
        for (const DbRow& work : works) {
            const Key wk = Key::of(work, QStringLiteral("PROJATIV"));
            QString annulledOn = work.text(QStringLiteral("DATAANULA"));
            annulledOn.remove(u'/');
            checkKey(wk, r12);
            check(blank(annulledOn), r12, QStringLiteral("DESPES"), QStringLiteral("DATAE"));
            check(blank(fonte), r12, QStringLiteral("DESDIS"), QStringLiteral("FONGRUPO"));
            RecordCheck workFields(c_, r12);
            QString workRecord = r12 + wk.classification(workFields);
            workRecord += workFields.number(wk.nempg, 6, kDespes, QStringLiteral("NEMPG"));
            workRecord += Fields::number(annulledOn, 8);
            workRecord += workFields.number(work.text(QStringLiteral("CODOBRA")), 8, kDespes,
                                            QStringLiteral("CODOBRA"));
            workRecord += amount(work.value(QStringLiteral("VALOR")), r12);
            write(workRecord + Fields::vazio(281));
        }
    }
}

}  // namespace

void BC_ANLMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.openFile(BalanceFiles::file("ANL"));
    AnlWriter(c).run();
    c.arquivo().close();
}
