#include "balance/BC_ANLMMAA.h"

#include <QSet>
#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CommitmentQueries.h"
#include "balance/ExpenseAmounts.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

using CommitmentQueries::Base;
using CommitmentQueries::Key;

const QString kDesdis = QStringLiteral("DESDIS");
const QString kDespes = QStringLiteral("DESPES");
const QString kDesfor = QStringLiteral("DESFOR");

const char* const kEntries = "DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA";
const char* const kWithCreditor = " INNER JOIN DESFOR C ON C.CODIF = A.CODIF";
const char* const kCancelled = "A.VADEM < 0";
const char* const kCommitted = "A.VADEM > 0";

QStringList creditorColumns() {
    return {QStringLiteral("C.NOME AS NOMECREDOR"), QStringLiteral("C.CODTIP AS TIPOCREDOR"),
            QStringLiteral("C.INSMF AS CPFCNPJ")};
}
// The commitment's grouping: the classification, the number, the date and the creditor.
QStringList creditorGrouping() {
    return CommitmentQueries::grouping()
           << QStringLiteral("A.NEMPG") << QStringLiteral("A.DATAE") << QStringLiteral("C.NOME")
           << QStringLiteral("C.CODTIP") << QStringLiteral("C.INSMF");
}
// A cancellation's date, as the lookups that read every cancellation at once key it.
QString keyDate() {
    return QStringLiteral("CAST(A.DATAE AS VARCHAR(10)) AS KDATAE");
}

// The cancellations of the period, each with its amount and creditor.
SqlQuery cancellationsQuery(const Base& period) {
    return {CommitmentQueries::select("NROPROJATIV")
                << QStringLiteral("A.DATAE AS DTEMPENHO")
                << QStringLiteral("SUM(A.VADEM) AS VLRBRUTO") << creditorColumns(),
            QLatin1String(kEntries) + QLatin1String(kWithCreditor),
            period.where + QStringList{QLatin1String(kCancelled)},
            creditorGrouping(),
            {}};
}

// The entry a cancellation points to (PKEMPA): the cancellation's own entry, found by its key and
// date; for every cancellation of the period at once, with the key and date it is found by.
SqlQuery linkQuery(const Base& period, bool everyKey) {
    QStringList where = period.where;
    where << QLatin1String(kCancelled);
    if (everyKey)
        return {QStringList{keyDate()} << CommitmentQueries::select("PROJATIV")
                                       << QStringLiteral("A.PKEMPA"),
                QLatin1String(kEntries),
                where,
                {},
                {}};
    return {{QStringLiteral("A.PKEMPA")},
            QLatin1String(kEntries),
            where + CommitmentQueries::commitmentKey() << QStringLiteral("A.DATAE = ?"),
            {},
            {}};
}

// The entries a cancellation of the period points to, joined as the commitments A (with their
// cards B and creditors C) that the lookups of every cancellation at once read.
QString linkedCommitments(const RunContext& c) {
    const Base linking = CommitmentQueries::base(c, true, u'L', u'M');
    const SqlQuery linked{{QStringLiteral("DISTINCT L.PKEMPA")},
                          QStringLiteral("DESPES L INNER JOIN DESDIS M ON M.FICHA = L.FICHA"),
                          linking.where + QStringList{QStringLiteral("L.VADEM < 0")},
                          {},
                          {}};
    return u'(' + linked.text() +
           QStringLiteral(
               ") X INNER JOIN DESPES A ON A.PKEMP = X.PKEMPA INNER JOIN DESDIS B ON "
               "B.FICHA = A.FICHA") +
           QLatin1String(kWithCreditor);
}

// Where the commitment a cancellation cancels is found, of any month of the year: by its
// classification and PKEMP; every one at once (on linkedCommitments) without those conditions.
QStringList cancelledWhere(const Base& year, bool everyKey) {
    QStringList where = year.where;
    if (!everyKey)
        where << CommitmentQueries::classificationKey() << QStringLiteral("A.PKEMP = ?");
    return where << QLatin1String(kCommitted);
}

// The original amount of the commitment a cancellation cancels, with its date and creditor (and
// the commitment's type when `typed`); for every commitment on `linked` at once when given, with
// the PKEMP it is found by.
SqlQuery commitmentQuery(const Base& year, bool typed, const QString& linked = {}) {
    const bool everyKey = !linked.isEmpty();
    QStringList select = CommitmentQueries::select(everyKey ? "PROJATIV" : "NROPROJATIV");
    QStringList grouping = creditorGrouping();
    if (everyKey) {
        select << QStringLiteral("A.PKEMP AS KPKEMP");
        grouping << QStringLiteral("A.PKEMP");
    }
    if (typed)
        select << QStringLiteral("CAST('01' AS VARCHAR(2)) AS TIPOEMPENHO");
    select << QStringLiteral("A.DATAE AS DTEMPENHO")
           << QStringLiteral("SUM(A.VADEM) AS VLRORIGINAL") << creditorColumns();
    return {select,
            everyKey ? linked : QLatin1String(kEntries) + QLatin1String(kWithCreditor),
            cancelledWhere(year, everyKey),
            grouping,
            {}};
}

// The description of the commitment a cancellation cancels; of every one on `linked` at once
// when given.
SqlQuery descriptionQuery(const Base& year, const QString& linked = {}) {
    const bool everyKey = !linked.isEmpty();
    QStringList select;
    if (everyKey)
        select = CommitmentQueries::select("PROJATIV") << QStringLiteral("A.PKEMP AS KPKEMP");
    select << QStringLiteral(
        "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS ESPECIFICACAO");
    return {select,
            everyKey ? linked : QLatin1String(kEntries) + QLatin1String(kWithCreditor),
            cancelledWhere(year, everyKey),
            {},
            {}};
}

// The sources (FONTE) or the works (CODOBRA, with the cancellation's date) of a cancellation,
// grouped under its key and date; for every cancellation at once, the date read as part of the
// key and grouped by after the query's own grouping.
SqlQuery groupsQuery(const Base& period, bool works, bool everyKey) {
    QStringList select = CommitmentQueries::select("PROJATIV");
    if (everyKey)
        select.prepend(keyDate());
    QStringList where = period.where;
    where << QLatin1String(kCancelled);
    if (!everyKey)
        where << CommitmentQueries::commitmentKey() << QStringLiteral("A.DATAE = ?");
    QStringList grouping = CommitmentQueries::grouping() << QStringLiteral("A.NEMPG");
    if (works)
        return {select << QStringLiteral("A.CODOBRA||C.ANO AS CODOBRA")
                       << QStringLiteral("A.DATAE AS DATAANULA")
                       << QStringLiteral("SUM(A.VADEM) AS VALOR"),
                QLatin1String(kEntries) +
                    QStringLiteral(" INNER JOIN CADOBRA C ON C.SEQUENCIAL = A.CODOBRA"),
                where,
                grouping << QStringLiteral("A.CODOBRA") << QStringLiteral("A.DATAE")
                         << QStringLiteral("C.ANO"),
                {}};
    grouping << QStringLiteral("B.FONGRUPO");
    if (everyKey)
        grouping << QStringLiteral("A.DATAE");
    return {
        select << QStringLiteral("B.FONGRUPO AS FONTE") << QStringLiteral("SUM(A.VADEM) AS VALOR"),
        QLatin1String(kEntries),
        where,
        grouping,
        {}};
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
    Statement lookup(const SqlQuery& query) {
        return c_.transaction().prepareWhenUsed(query.text());
    }
    void writeCancellation(const DbRow& row);
    void loadAll();
    std::optional<DbRow> linkOf(const QStringList& key);
    std::optional<DbRow> commitmentOf(Statement& lookup, const QStringList& key);
    std::optional<DbRow> descriptionOf(const QStringList& key);
    std::vector<DbRow> groupsOf(Statement& perKey, const KeyedRows& all, const QStringList& key);

    RunContext& c_;
    Base period_;  // the cancellations of the period
    Base year_;    // the cancelled commitment, of any month of the year
    Statement cancellations_, link_, commitment_, description_, sources_, committed_, works_;
    bool setBased_;
    KeyedRows links_, commitments_, descriptions_, allSources_, allWorks_;
    QSet<QString> linked_;  // the entries the period's cancellations point to
};

AnlWriter::AnlWriter(RunContext& c)
    : c_(c),
      period_(CommitmentQueries::base(c, true)),
      year_(CommitmentQueries::base(c, false)),
      cancellations_(c.transaction().prepare(cancellationsQuery(period_).text())),
      // The commitment a cancellation cancels is the one its own entry points to: the same
      // entity's cancellation of that number, classification and date.
      link_(lookup(linkQuery(period_, false))),
      commitment_(lookup(commitmentQuery(year_, false))),
      description_(lookup(descriptionQuery(year_))),
      sources_(lookup(groupsQuery(period_, false, false))),
      committed_(lookup(commitmentQuery(year_, true))),
      works_(lookup(groupsQuery(period_, true, false))),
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
    std::vector<KeyedRows::Column> cancelled = CommitmentQueries::classificationColumns();
    cancelled.push_back({"NROEMPENHO", K::Integer});
    cancelled.push_back({"KDATAE", K::Text});
    std::vector<KeyedRows::Column> linkedKey = CommitmentQueries::classificationColumns();
    linkedKey.push_back({"KPKEMP", K::Integer});

    Statement links = c_.transaction().prepare(linkQuery(period_, true).text());
    links_.load(links, period_.params, cancelled);
    for (const DbRow& row : links_.rows())
        if (!row.value(QStringLiteral("PKEMPA")).isNull())
            linked_.insert(QString::number(row.value(QStringLiteral("PKEMPA")).toInteger()));

    // Only the entries a cancellation of the period points to can be asked for.
    const QString linked = linkedCommitments(c_);
    const QStringList linkedParams = period_.params + year_.params;
    Statement commitments = c_.transaction().prepare(commitmentQuery(year_, false, linked).text());
    commitments_.load(commitments, linkedParams, linkedKey);
    Statement descriptions = c_.transaction().prepare(descriptionQuery(year_, linked).text());
    descriptions_.load(descriptions, linkedParams, linkedKey);

    const SqlQuery sources =
        KeyedRows::withShape(groupsQuery(period_, false, true),
                             CommitmentQueries::grouping() << QStringLiteral("B.FONGRUPO"));
    Statement allSources = c_.transaction().prepare(sources.text());
    allSources_.load(allSources, period_.params, cancelled);

    const SqlQuery works =
        KeyedRows::withShape(groupsQuery(period_, true, true), CommitmentQueries::grouping());
    Statement allWorks = c_.transaction().prepare(works.text());
    allWorks_.load(allWorks, period_.params, cancelled);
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
    c_.p1().step();
}

void AnlWriter::writeCancellation(const DbRow& row) {
    const Key key = Key::of(row, QStringLiteral("NROPROJATIV"));
    const QString date = isoDate(row.value(QStringLiteral("DTEMPENHO")));

    const auto link = linkOf(key.values() << date);
    const QString pkempa =
        QString::number(link ? link->value(QStringLiteral("PKEMPA")).toInteger() : 0);
    const QStringList linkKey = key.classificationValues() << pkempa;

    Record r(c_.arquivo(), QStringLiteral("10"));
    const auto commitment = commitmentOf(commitment_, linkKey);
    CommitmentQueries::putAmount(
        r, "VLRORIGINAL",
        commitment ? commitment->value(QStringLiteral("VLRORIGINAL")) : DbValue());
    QString committedOn = commitment ? commitment->text(QStringLiteral("DTEMPENHO")) : QString();
    committedOn.remove(u'/');
    if (committedOn.trimmed().isEmpty()) {
        committedOn = QString(r.width("DTEMPENHO"), u'0');
        r.missing(kDespes, QStringLiteral("DATAE"));
    }
    const auto description = descriptionOf(linkKey);
    const QString produ =
        description
            ? description->text(QStringLiteral("ESPECIFICACAO")).left(r.width("ESPECIFICACAO"))
            : QString();

    CommitmentQueries::checkKey(r, key, key.codes.subelemento, key.nempg);
    const QString cancelledOn = row.text(QStringLiteral("DTEMPENHO")).left(r.width("DTANULACAO"));
    r.empty(cancelledOn, kDespes, QStringLiteral("DATAE"));
    const QString nome = row.text(QStringLiteral("NOMECREDOR")).left(r.width("NOMECREDOR"));
    r.empty(nome, kDesfor, QStringLiteral("NOME"));
    const QString tipo = ExpenseAmounts::creditorType(row.text(QStringLiteral("TIPOCREDOR")));
    r.invalid(tipo == u"0", kDesfor, QStringLiteral("CODTIP"));
    const QString insmf = row.text(QStringLiteral("CPFCNPJ"));
    r.empty(ExpenseAmounts::cpfCnpjDigits(insmf), kDesfor, QStringLiteral("INSMF"));
    r.empty(produ, kDespes, QStringLiteral("PRODU"));
    key.codes.put(r, ActionCodes::Organ::AsRead);
    // The cancellation's number: the commitment number's field after its first three columns.
    const int width = r.width("NROEMPENHO"), numberWidth = r.width("NROANULACAO");
    const QString number = Fields::number(key.nempg, width);
    r.number("NROEMPENHO", key.nempg, kDespes, QStringLiteral("NEMPG"));
    r.text("DTANULACAO", cancelledOn)
        .formatted("NROANULACAO", number.mid(width - numberWidth, numberWidth))
        .formatted("DTEMPENHO", committedOn);
    CommitmentQueries::putAmount(r, "VLRBRUTO", row.value(QStringLiteral("VLRBRUTO")));
    r.text("NOMECREDOR", nome).text("TIPOCREDOR", tipo);
    ExpenseAmounts::putCpfCnpj(r, "CPFCNPJ", insmf);
    r.text("ESPECIFICACAO", produ).write();
    c_.p1().step();

    const std::vector<DbRow> sources = groupsOf(sources_, allSources_, key.values() << date);
    for (const DbRow& source : sources) {
        const Key sk = Key::of(source, QStringLiteral("PROJATIV"));
        const QString fonte = source.text(QStringLiteral("FONTE"));
        Record s(c_.arquivo(), QStringLiteral("11"));
        const auto committed = commitmentOf(committed_, linkKey);
        CommitmentQueries::putAmount(
            s, "VLRORIGINAL",
            committed ? committed->value(QStringLiteral("VLRORIGINAL")) : DbValue());
        CommitmentQueries::checkKey(s, sk, sk.codes.subelemento, sk.nempg);
        s.empty(fonte, kDesdis, QStringLiteral("FONGRUPO"));
        sk.codes.put(s, ActionCodes::Organ::AsRead);
        s.number("NROEMPENHO", sk.nempg, kDespes, QStringLiteral("NEMPG"))
            .number("FONTE", fonte, kDesdis, QStringLiteral("FONGRUPO"));
        CommitmentQueries::putAmount(s, "VALOR", source.value(QStringLiteral("VALOR")));
        s.write();

        const std::vector<DbRow> works = groupsOf(works_, allWorks_, sk.values() << date);
        for (const DbRow& work : works) {
            const Key wk = Key::of(work, QStringLiteral("PROJATIV"));
            QString annulledOn = work.text(QStringLiteral("DATAANULA"));
            annulledOn.remove(u'/');
            Record w(c_.arquivo(), QStringLiteral("12"));
            CommitmentQueries::checkKey(w, wk, wk.codes.subelemento, wk.nempg);
            w.empty(annulledOn, kDespes, QStringLiteral("DATAE"));
            w.empty(fonte, kDesdis, QStringLiteral("FONGRUPO"));
            wk.codes.put(w, ActionCodes::Organ::AsRead);
            w.number("NROEMPENHO", wk.nempg, kDespes, QStringLiteral("NEMPG"))
                .formatted("DATAANULA", Fields::number(annulledOn, w.width("DATAANULA")))
                .number("CODOBRA", work.text(QStringLiteral("CODOBRA")), kDespes,
                        QStringLiteral("CODOBRA"));
            CommitmentQueries::putAmount(w, "VALOR", work.value(QStringLiteral("VALOR")));
            w.write();
        }
    }
}

}  // namespace

void BC_ANLMMAA(RunContext& c) {
    c.openFile(BalanceFiles::file("ANL"));
    AnlWriter(c).run();
    c.arquivo().finish();
}
