/*
 * Writes the EMP balance file: one record "10" per commitment of the period, followed by one
 * record "11" for each of its sources and, under each source, the "12" records found for that
 * source row's key. Commitments come from a single grouped query. Their details, sources and works
 * come either from per-commitment lookups or, in set-based reading, from rows loaded once in the
 * constructor and keyed by classification plus commitment number. Each record checks its values
 * against the table and column they came from before writing its fields.
 */
#include "balance/BC_EMPMMAA.h"

#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CommitmentQueries.h"
#include "balance/ExpenseAmounts.h"
#include "db/KeyedRows.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

using CommitmentQueries::Key;

// Table names passed to the record checks, so an empty or invalid value is reported against the
// table it was read from.
const QString kDesdis = QStringLiteral("DESDIS");
const QString kDespes = QStringLiteral("DESPES");
const QString kDesfor = QStringLiteral("DESFOR");

// Entries joined to their distribution rows; kWithCreditor also joins the creditor from DESFOR, so
// entries without a matching creditor drop out of the queries that use it.
const char* const kEntries = "DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA";
const char* const kWithCreditor =
    "DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF";
// Only entries with a positive committed amount take part in any query of this file.
const char* const kCommitted = "A.VADEM > 0";

// The commitments of the period, each with its gross amount.
SqlQuery commitmentsQuery(const CommitmentQueries::Base& base) {
    // One row per classification grouping and NEMPG, summing VADEM; the commitment type is the
    // constant '01', cast so it reads as two-character text.
    return {CommitmentQueries::select("NROPROJATIV")
                << QStringLiteral("CAST('01' AS VARCHAR(2)) AS TIPOEMPENHO")
                << QStringLiteral("SUM(A.VADEM) AS VLRBRUTO"),
            QLatin1String(kWithCreditor),
            base.where + QStringList{QLatin1String(kCommitted)},
            CommitmentQueries::grouping() << QStringLiteral("A.NEMPG"),
            {}};
}

// The date, creditor and description of a commitment's entries; read for every commitment at
// once, with the commitment's key.
SqlQuery detailQuery(const CommitmentQueries::Base& base, bool everyCommitment) {
    const QStringList detail = {
        QStringLiteral("CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS ESPECIFICACAO"),
        QStringLiteral("A.DATAE AS DTEMPENHO"), QStringLiteral("C.NOME AS NOMECREDOR"),
        QStringLiteral("C.CODTIP AS TIPOCREDOR"), QStringLiteral("C.INSMF AS CPFCNPJ")};
    // Set-based: the key columns are selected under the PROJATIV prefix next to the detail, with
    // no key conditions, so each row can be matched to its commitment later.
    if (everyCommitment)
        return {CommitmentQueries::select("PROJATIV") + detail,
                QLatin1String(kWithCreditor),
                base.where + QStringList{QLatin1String(kCommitted)},
                {},
                {}};
    // Per commitment: only the detail columns; since + binds tighter than <<, the key's conditions
    // join the base conditions before the committed-amount condition.
    return {detail,
            QLatin1String(kWithCreditor),
            base.where + CommitmentQueries::commitmentKey() << QLatin1String(kCommitted),
            {},
            {}};
}

// The sources (FONTE) or the works (CODOBRA) of a commitment, each with its amount, grouped under
// the commitment's key; for every commitment at once without the key's conditions.
SqlQuery groupsQuery(const CommitmentQueries::Base& base, bool works, bool everyCommitment) {
    QStringList where = base.where;
    where << QLatin1String(kCommitted);
    // The key conditions narrow the query to one commitment; in the set-based form every
    // commitment comes back, told apart by its selected key.
    if (!everyCommitment)
        where += CommitmentQueries::commitmentKey();
    QStringList grouping = CommitmentQueries::grouping() << QStringLiteral("A.NEMPG");
    // Works are joined to CADOBRA and named by the work code followed by its year, grouped by
    // both.
    if (works)
        return {CommitmentQueries::select("PROJATIV")
                    << QStringLiteral("A.CODOBRA||C.ANO AS CODOBRA")
                    << QStringLiteral("SUM(A.VADEM) AS VALOR"),
                QLatin1String(kEntries) +
                    QStringLiteral(" INNER JOIN CADOBRA C ON C.SEQUENCIAL = A.CODOBRA"),
                where,
                grouping << QStringLiteral("A.CODOBRA") << QStringLiteral("C.ANO"),
                {}};
    // Sources are the distribution's FONGRUPO, summed per source under each commitment.
    return {CommitmentQueries::select("PROJATIV")
                << QStringLiteral("B.FONGRUPO AS FONTE") << QStringLiteral("SUM(A.VADEM) AS VALOR"),
            QLatin1String(kEntries),
            where,
            grouping << QStringLiteral("B.FONGRUPO"),
            {}};
}

class EmpWriter {
public:
    explicit EmpWriter(RunContext& c);
    void run();

private:
    Statement prepare(const SqlQuery& query) { return c_.transaction().prepare(query.text()); }
    // A per-commitment lookup, which the reading of every commitment at once rarely needs.
    Statement prepareLookup(const SqlQuery& query) {
        return c_.transaction().prepareWhenUsed(query.text());
    }
    // A grouped query read for every commitment at once carries the shape of its grouped texts:
    // the classification's and those the query groups by after the number.
    Statement prepareGroups(bool works);
    void writeCommitment(const DbRow& row);
    std::optional<DbRow> detailOf(const Key& key);
    std::vector<DbRow> groupsOf(Statement& perKey, const KeyedRows& all, const Key& key);

    RunContext& c_;
    // Base conditions and parameters shared by every query; per-key queries take these parameters
    // followed by the key's values.
    CommitmentQueries::Base base_;
    Statement commitments_, detail_, sources_, works_;
    // Copied from the run context and passed to every lookup, which then picks between the per-key
    // statement and the preloaded rows.
    bool setBased_;
    // Filled only in set-based reading; otherwise they stay empty.
    KeyedRows details_, allSources_, allWorks_;
};

EmpWriter::EmpWriter(RunContext& c)
    : c_(c),
      base_(CommitmentQueries::base(c, true)),
      commitments_(prepare(commitmentsQuery(base_))),
      detail_(prepareLookup(detailQuery(base_, false))),
      sources_(prepareLookup(groupsQuery(base_, false, false))),
      works_(prepareLookup(groupsQuery(base_, true, false))),
      setBased_(c.setBasedReading) {
    if (!setBased_)
        return;
    using K = KeyedRows::Kind;
    // Every commitment's groups at once: sorted by the commitment's key first, each commitment's
    // groups come in the order its own query gives them.
    std::vector<KeyedRows::Column> key = CommitmentQueries::classificationColumns();
    // The commitment number is the last key column and is read as an integer.
    key.push_back({"NROEMPENHO", K::Integer});
    // Each statement is local and needed only while its rows load into the matching KeyedRows.
    Statement all = prepare(detailQuery(base_, true));
    details_.load(all, base_.params, key);
    Statement allSources = prepareGroups(false);
    allSources_.load(allSources, base_.params, key);
    Statement allWorks = prepareGroups(true);
    allWorks_.load(allWorks, base_.params, key);
}

// Sources add B.FONGRUPO to the classification's grouping texts; works add nothing beyond them.
Statement EmpWriter::prepareGroups(bool works) {
    QStringList texts = CommitmentQueries::grouping();
    if (!works)
        texts << QStringLiteral("B.FONGRUPO");
    return prepare(KeyedRows::withShape(groupsQuery(base_, works, true), texts));
}

// The per-key parameters are the base parameters followed by the key's values, matching the order
// of the appended key conditions.
std::vector<DbRow> EmpWriter::groupsOf(Statement& perKey, const KeyedRows& all, const Key& key) {
    return all.groupsOr(perKey, key.values(), base_.params + key.values(), setBased_);
}

// Same lookup as groupsOf but keeps only the first detail row; none yields an empty optional.
std::optional<DbRow> EmpWriter::detailOf(const Key& key) {
    return details_.firstOr(detail_, key.values(), base_.params + key.values(), setBased_);
}

void EmpWriter::run() {
    const std::vector<DbRow> rows = commitments_.rows(base_.params);
    // One step per commitment plus a final one: with three commitments the bar is reset to 4,
    // stepped three times in writeCommitment and once after the loop.
    c_.p1().reset(int(rows.size()) + 1);
    for (const DbRow& row : rows)
        writeCommitment(row);
    c_.p1().step();
}

void EmpWriter::writeCommitment(const DbRow& row) {
    // The commitment query selects its key columns under the NROPROJATIV prefix, unlike the other
    // queries' PROJATIV.
    const Key key = Key::of(row, QStringLiteral("NROPROJATIV"));
    const auto detail = detailOf(key);
    // With no detail row every detail field reads empty, so each emptiness check below flags it.
    auto detailText = [&](const char* column) {
        return detail ? detail->text(QLatin1String(column)) : QString();
    };

    Record r(c_.arquivo(), QStringLiteral("10"));
    // The commitment number is checked as its field writes it: its first characters.
    CommitmentQueries::checkKey(r, key, key.codes.subelemento,
                                key.nempg.left(r.width("NROEMPENHO")));
    // The date's text is ddmmyyyy; a missing date keeps its eight columns as blanks.
    const QString date = detailText("DTEMPENHO").left(r.width("DTEMPENHO"));
    r.empty(date, kDespes, QStringLiteral("DATAE"));
    const QString nome = detailText("NOMECREDOR").left(r.width("NOMECREDOR"));
    r.empty(nome, kDesfor, QStringLiteral("NOME"));
    // The creditor code is converted first; a converted value of "0" is flagged invalid against
    // DESFOR.CODTIP.
    const QString tipo = ExpenseAmounts::creditorType(detailText("TIPOCREDOR"));
    r.invalid(tipo == u"0", kDesfor, QStringLiteral("CODTIP"));
    const QString insmf = detailText("CPFCNPJ");
    // Only the digits of INSMF are checked for emptiness, while the raw text is handed to
    // putCpfCnpj.
    r.empty(ExpenseAmounts::cpfCnpjDigits(insmf), kDesfor, QStringLiteral("INSMF"));
    const QString produ = detailText("ESPECIFICACAO").left(r.width("ESPECIFICACAO"));
    r.empty(produ, kDespes, QStringLiteral("PRODU"));
    // Every check has run before any field is written; the fields then follow in the record's
    // order.
    key.codes.put(r, ActionCodes::Organ::AsRead);
    ExpenseAmounts::putCommitmentNumber(r, "NROEMPENHO", key.nempg);
    r.formatted("TIPOEMPENHO", row.text(QStringLiteral("TIPOEMPENHO")));
    r.text("DTEMPENHO", date);
    CommitmentQueries::putAmount(r, "VLRBRUTO", row.value(QStringLiteral("VLRBRUTO")));
    r.text("NOMECREDOR", nome).text("TIPOCREDOR", tipo);
    ExpenseAmounts::putCpfCnpj(r, "CPFCNPJ", insmf);
    r.text("ESPECIFICACAO", produ).write();
    c_.p1().step();

    // Sources are looked up with the commitment's key; each source row then yields its own key for
    // its record and its works.
    const std::vector<DbRow> sources = groupsOf(sources_, allSources_, key);
    for (const DbRow& source : sources) {
        const Key sk = Key::of(source, QStringLiteral("PROJATIV"));
        const QString fonte = source.text(QStringLiteral("FONTE"));
        Record s(c_.arquivo(), QStringLiteral("11"));
        // Unlike the commitment record, the subelement is trimmed before the source record's key
        // check.
        CommitmentQueries::checkKey(s, sk, sk.codes.subelemento.trimmed(),
                                    sk.nempg.left(s.width("NROEMPENHO")));
        s.empty(fonte, kDesdis, QStringLiteral("FONGRUPO"));
        sk.codes.put(s, ActionCodes::Organ::AsRead);
        ExpenseAmounts::putCommitmentNumber(s, "NROEMPENHO", sk.nempg);
        s.number("FONTE", fonte, kDesdis, QStringLiteral("FONGRUPO"));
        CommitmentQueries::putAmount(s, "VALOR", source.value(QStringLiteral("VALOR")));
        s.write();

        // Works are looked up by the key read from the source row.
        for (const DbRow& work : groupsOf(works_, allWorks_, sk)) {
            const Key wk = Key::of(work, QStringLiteral("PROJATIV"));
            Record w(c_.arquivo(), QStringLiteral("12"));
            CommitmentQueries::checkKey(w, wk, wk.codes.subelemento, wk.nempg);
            w.empty(fonte, kDesdis, QStringLiteral("FONGRUPO"));
            wk.codes.put(w, ActionCodes::Organ::AsRead);
            // The commitment number is checked and written whole as a number against DESPES.NEMPG,
            // not cut to the field width as in records 10 and 11.
            w.number("NROEMPENHO", wk.nempg, kDespes, QStringLiteral("NEMPG"))
                .number("CODOBRA", work.text(QStringLiteral("CODOBRA")), kDespes,
                        QStringLiteral("CODOBRA"));
            CommitmentQueries::putAmount(w, "VALOR", work.value(QStringLiteral("VALOR")));
            w.write();
        }
    }
}

}  // namespace

void BC_EMPMMAA(RunContext& c) {
    c.openFile(BalanceFiles::file("EMP"));
    // The file is opened before the writer's records are built and finished only after every
    // commitment has been written.
    EmpWriter(c).run();
    c.arquivo().finish();
}
