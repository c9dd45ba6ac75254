#include "balance/BC_AOCMMAA.h"

#include <QHash>
#include <optional>
#include <vector>

#include "balance/ActionCodes.h"
#include "balance/BalanceFiles.h"
#include "db/ComparedText.h"
#include "db/KeyedRows.h"
#include "db/SqlQuery.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

const QString kDesdis = QStringLiteral("DESDIS");
const QString kDesald = QStringLiteral("DESALD");

// The action as selected, grouped and compared: its seven codes.
const QStringList kActionSelect = {
    QStringLiteral("A.PROGRAMA AS CODPROGRAMA"),
    QStringLiteral("A.PODER AS CODORGAO"),
    QStringLiteral("A.ORGAO AS CODUNIDADE"),
    QStringLiteral("A.FUNCAO AS CODFUNCAO"),
    QStringLiteral("A.SUBFUNCAO AS CODSUBFUNCAO"),
    QStringLiteral("SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS NATUREZAACAO"),
    QStringLiteral("SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NROPROJATIV")};
const QStringList kActionGrouping = {QStringLiteral("A.PROGRAMA"),
                                     QStringLiteral("A.PODER"),
                                     QStringLiteral("A.ORGAO"),
                                     QStringLiteral("A.FUNCAO"),
                                     QStringLiteral("A.SUBFUNCAO"),
                                     QStringLiteral("SUBSTRING(A.PROJATIV FROM 1 FOR 1)"),
                                     QStringLiteral("SUBSTRING(A.PROJATIV FROM 2 FOR 4)")};
const QStringList kActionKey = {QStringLiteral("PROGRAMA = ?"),
                                QStringLiteral("PODER = ?"),
                                QStringLiteral("ORGAO = ?"),
                                QStringLiteral("FUNCAO = ?"),
                                QStringLiteral("SUBFUNCAO = ?"),
                                QStringLiteral("SUBSTRING(A.PROJATIV FROM 1 FOR 1) = ?"),
                                QStringLiteral("SUBSTRING(A.PROJATIV FROM 2 FOR 4) = ?")};

// The element: four pieces of the card's economic category, grouped one by one and compared
// joined.
const QStringList kElementGrouping = {QStringLiteral("SUBSTRING(A.CATEC FROM 1 FOR 1)"),
                                      QStringLiteral("SUBSTRING(A.CATEC FROM 3 FOR 1)"),
                                      QStringLiteral("SUBSTRING(A.CATEC FROM 5 FOR 2)"),
                                      QStringLiteral("SUBSTRING(A.CATEC FROM 8 FOR 2)")};
const QString kElement = kElementGrouping.join(QStringLiteral("||"));
const QStringList kElementSelect =
    kActionSelect + QStringList{kElement + QStringLiteral(" AS ELEMENTO")};
const QStringList kElementKey = kActionKey + QStringList{kElement + QStringLiteral(" = ?")};
const QStringList kElementTexts = kActionGrouping + kElementGrouping;

// The source of the card; a card without one is written with two blanks and must still find its
// balances.
const QString kSource = QStringLiteral("A.FONGRUPO");
const QStringList kSourceSelect =
    kElementSelect + QStringList{QStringLiteral("A.FONGRUPO AS FONTE")};
const QStringList kSourceKey =
    kElementKey + QStringList{QStringLiteral("COALESCE(A.FONGRUPO, '') = ?")};
const QStringList kSourceGrouping = kElementTexts + QStringList{kSource};

const QString kExtra = QStringLiteral("A.EXTRA = 'N'");

// One reading of the period's alterations per action (or per element): the per-key query's
// select list, the key it compares and its grouping, and the grouped texts whose spread tells
// whether a group has one text.
struct EntryReading {
    QStringList select;
    QStringList key;
    QStringList groupBy;
    QStringList texts;
};

const EntryReading kAlterations = {
    kElementSelect + QStringList{QStringLiteral("SUM(B.VALOR) AS VRALTERACAO"),
                                 QStringLiteral("B.DTLAN AS DTALTERACAO"),
                                 QStringLiteral("B.NLANC AS NUMEROALTERACAO"),
                                 QStringLiteral("B.IE AS TIPOALTERACAO")},
    kActionKey,
    kElementTexts +
        QStringList{QStringLiteral("B.DTLAN"), QStringLiteral("B.NLANC"), QStringLiteral("B.IE")},
    kElementTexts + QStringList{QStringLiteral("B.IE")}};
const EntryReading kSources = {
    kSourceSelect + QStringList{QStringLiteral("SUM(B.VALOR) AS VLALTERACAO")}, kElementKey,
    kSourceGrouping, kSourceGrouping};
const EntryReading kLaws = {
    kActionSelect + QStringList{QStringLiteral("B.DECRETO AS LEI"),
                                QStringLiteral("B.DTLAN AS DTLEI"),
                                QStringLiteral("SUM(A.DOTAC) AS VALOR")},
    kActionKey,
    kActionGrouping + QStringList{QStringLiteral("B.DECRETO"), QStringLiteral("B.DTLAN")},
    kActionGrouping + QStringList{QStringLiteral("B.DECRETO")}};

// The entity's cards that have an alteration in a window, each with its appropriation and the
// sum of the window's alterations (binds the year, the window's months, then the entity).
QString windowCards(const SqlCondition& window) {
    const SqlQuery sums{{QStringLiteral("B.FICHA"), QStringLiteral("SUM(B.VALOR) AS VALOR")},
                        QStringLiteral("DESALD B"),
                        {QStringLiteral("EXTRACT(YEAR FROM B.DTLAN) = ?"), window.text},
                        {QStringLiteral("B.FICHA")},
                        {}};
    return QStringLiteral("DESDIS A INNER JOIN (") + sums.text() +
           QStringLiteral(") B ON B.FICHA = A.FICHA");
}

// The balances of one window by action, by element and by source: SUM(A.DOTAC)+SUM(B.VALOR)
// over the cards of the key, which is null (zero in the file) when either sum is. A balance query
// compares the element and the source otherwise than it groups them (the element's four pieces
// joined; the source with null read as empty), so the cards of one key may fall into several
// groups, of which the query answers the first: such a key is left to the query itself.
class WindowBalances {
public:
    void load(Transaction& t, const SqlCondition& window, const QStringList& params) {
        // Each grouped expression of the balance queries, selected as K0… (the action), E0… (the
        // element's pieces).
        QStringList select;
        for (qsizetype i = 0; i < kActionGrouping.size(); ++i)
            select << kActionGrouping[i] + QStringLiteral(" AS K%1").arg(i);
        for (qsizetype i = 0; i < kElementGrouping.size(); ++i)
            select << kElementGrouping[i] + QStringLiteral(" AS E%1").arg(i);
        select << kElement + QStringLiteral(" AS ELEMENTO") << kSource
               << QStringLiteral("COALESCE(A.FONGRUPO, '') AS FONTE") << QStringLiteral("A.DOTAC")
               << QStringLiteral("B.VALOR");
        const SqlQuery cards{
            select, windowCards(window), {QStringLiteral("A.EMPRESA = ?"), kExtra}, {}, {}};
        Statement s = t.prepare(cards.text());
        Cursor c = s.open(params);
        while (c.next()) {
            const DbRow& r = c.row();
            QStringList key;
            for (qsizetype i = 0; i < kActionGrouping.size(); ++i) {
                const DbValue& v = r.value(QStringLiteral("K%1").arg(i));
                if (v.isNull())  // a null code equals nothing
                    break;
                key << comparedText(v.fieldText());
            }
            if (key.size() < kActionGrouping.size())
                continue;
            QStringList group = key;
            add(key, group, r);
            const DbValue& elemento = r.value(QStringLiteral("ELEMENTO"));
            if (elemento.isNull())
                continue;
            key << comparedText(elemento.fieldText());
            for (qsizetype i = 0; i < kElementGrouping.size(); ++i)
                group << comparedText(r.text(QStringLiteral("E%1").arg(i)));
            add(key, group, r);
            const DbValue& fongrupo = r.value(QStringLiteral("FONGRUPO"));
            key << comparedText(r.text(QStringLiteral("FONTE")));
            group << (fongrupo.isNull() ? QStringLiteral("null")
                                        : QStringLiteral("=") + comparedText(fongrupo.fieldText()));
            add(key, group, r);
        }
    }
    // The balance of the key (7 codes of an action, then the element, then the source); none
    // when only the query can tell.
    std::optional<Decimal> balance(const QStringList& keys) const {
        QStringList key;
        for (const QString& k : keys)
            key << comparedText(k);
        const auto it = sums_.find(key);
        if (it == sums_.end())
            return Decimal();
        if (it->ambiguous)
            return std::nullopt;
        if (!it->dotac || !it->valor)
            return Decimal();
        return *it->dotac + *it->valor;
    }

private:
    struct Sums {
        std::optional<Decimal> dotac, valor;  // as SUM gives them: null until a value counts
        QStringList group;
        bool ambiguous = false;
    };
    void add(const QStringList& key, const QStringList& group, const DbRow& r) {
        const bool first = !sums_.contains(key);
        Sums& sums = sums_[key];
        if (first)
            sums.group = group;
        else if (sums.group != group)
            sums.ambiguous = true;
        const DbValue& dotac = r.value(QStringLiteral("DOTAC"));
        if (!dotac.isNull())
            sums.dotac = sums.dotac.value_or(Decimal()) + dotac.toDecimal();
        const DbValue& valor = r.value(QStringLiteral("VALOR"));
        if (!valor.isNull())
            sums.valor = sums.valor.value_or(Decimal()) + valor.toDecimal();
    }
    QHash<QStringList, Sums> sums_;
};

// The months a balance takes in, with its column and its queries by action, element and source:
// each card with an alteration in the window counts its appropriation once, plus the sum of the
// window's alterations.
struct Window {
    SqlCondition months;
    const char* column;
    Statement action, element, source;
    WindowBalances balances;

    Window(Transaction& t, SqlCondition m, const char* balanceColumn)
        : months(std::move(m)),
          column(balanceColumn),
          action(t.prepareWhenUsed(query(kActionSelect, kActionKey, kActionGrouping))),
          element(t.prepareWhenUsed(query(kElementSelect, kElementKey, kElementTexts))),
          source(t.prepareWhenUsed(query(kSourceSelect, kSourceKey, kSourceGrouping))) {}

private:
    QString query(const QStringList& select, const QStringList& key,
                  const QStringList& groupBy) const {
        return SqlQuery{select + QStringList{QStringLiteral("SUM(A.DOTAC)+SUM(B.VALOR) AS ") +
                                             QLatin1String(column)},
                        windowCards(months),
                        QStringList{QStringLiteral("A.EMPRESA = ?")} + key + QStringList{kExtra},
                        groupBy,
                        {}}
            .text();
    }
};

class AocWriter {
public:
    explicit AocWriter(RunContext& c);
    void run();

private:
    // The period's alterations of the entity's cards, compared by `key` (the whole period's
    // when empty).
    SqlQuery entriesQuery(const QStringList& select, const QStringList& key,
                          const QStringList& groupBy) const {
        return SqlQuery{select,
                        QStringLiteral("DESDIS A INNER JOIN DESALD B ON B.FICHA = A.FICHA"),
                        QStringList{QStringLiteral("A.EMPRESA = ?"), period_.text,
                                    QStringLiteral("EXTRACT(YEAR FROM B.DTLAN) = ?")} +
                            key + QStringList{kExtra},
                        groupBy,
                        {}};
    }
    Statement perKey(const EntryReading& r) {
        return c_.transaction().prepareWhenUsed(entriesQuery(r.select, r.key, r.groupBy).text());
    }
    // The period's entries of every action at once: the per-key query without its key and with
    // the spread of its grouped texts, its groups sorted by the action first.
    void loadEveryKey(KeyedRows* rows, const EntryReading& r) {
        using K = KeyedRows::Kind;
        Statement s = c_.transaction().prepare(
            KeyedRows::withShape(entriesQuery(r.select, {}, r.groupBy), r.texts).text());
        std::vector<KeyedRows::Column> key = {{"CODPROGRAMA", K::Text},  {"CODORGAO", K::Text},
                                              {"CODUNIDADE", K::Text},   {"CODFUNCAO", K::Text},
                                              {"CODSUBFUNCAO", K::Text}, {"NATUREZAACAO", K::Text},
                                              {"NROPROJATIV", K::Text}};
        if (r.key.size() > kActionKey.size())
            key.push_back({"ELEMENTO", K::Text});
        rows->load(s, entryParams({}), std::move(key));
    }
    // The rows of a per-action (or per-element) entry query, read here when the rows read for
    // every key tell them.
    std::vector<DbRow> entries(Statement& perKey, const KeyedRows& every, const QStringList& keys) {
        return every.groupsOr(perKey, keys, entryParams(keys), setBased_);
    }
    QStringList entryParams(const QStringList& keys) const {
        return QStringList{empresa_} + period_.params + QStringList{c_.Exercicio} + keys;
    }
    QStringList balanceParams(const Window& w, const QStringList& keys) const {
        return QStringList{c_.Exercicio} + w.months.params + QStringList{empresa_} + keys;
    }
    // A balance of the key in the window; nothing read gives zero.
    Decimal balance(Window& w, Statement& perKey, const QStringList& keys) {
        if (setBased_)
            if (const auto value = w.balances.balance(keys))
                return *value;
        return amount(perKey.first(balanceParams(w, keys)), w.column);
    }
    static Decimal amount(const std::optional<DbRow>& row, const char* column) {
        return row ? row->value(QLatin1String(column)).toDecimal() : Decimal();
    }
    // Both balances of the key, the later window's first.
    void putBalances(Record& r, Statement Window::*level, const QStringList& keys) {
        for (Window* w : {&upTo_, &earlier_})
            r.amount(w->column, balance(*w, w->*level, keys), kDesdis, QStringLiteral("DOTAC"));
    }
    void writeAction(const DbRow& row);
    void writeAlteration(const DbRow& row);
    void writeSource(const QStringList& elementKeys, const DbRow& row);

    RunContext& c_;
    QString empresa_;
    // An entity without a code finds no card; the lookups keep that case.
    bool setBased_;
    SqlCondition period_;
    Window upTo_, earlier_;
    KeyedRows everyAlteration_, everySource_, everyLaw_;
    Statement actions_, alterations_, sources_, law_;
};

AocWriter::AocWriter(RunContext& c)
    : c_(c),
      empresa_(c.entity.text(QStringLiteral("EMPRESA"))),
      setBased_(c.setBasedReading && !empresa_.isEmpty()),
      period_(c.period().inPeriod(QStringLiteral("B.DTLAN"))),
      upTo_(c.transaction(), c.period().throughPeriod(QStringLiteral("B.DTLAN")), "SALDOATUAL"),
      earlier_(c.transaction(), c.period().beforePeriod(QStringLiteral("B.DTLAN")), "SALDOANT"),
      actions_(
          c.transaction().prepareWhenUsed(entriesQuery(kActionSelect, {}, kActionGrouping).text())),
      alterations_(perKey(kAlterations)),
      sources_(perKey(kSources)),
      law_(perKey(kLaws)) {
    if (setBased_) {
        for (Window* w : {&upTo_, &earlier_})
            w->balances.load(c.transaction(), w->months, balanceParams(*w, {}));
        loadEveryKey(&everyAlteration_, kAlterations);
        loadEveryKey(&everySource_, kSources);
        loadEveryKey(&everyLaw_, kLaws);
    }
}

void AocWriter::run() {
    const std::vector<DbRow> rows = actions_.rows(entryParams({}));
    c_.p1().reset(int(rows.size()) + 1);
    for (const DbRow& row : rows)
        writeAction(row);
    c_.p1().step();
    c_.arquivo().finish();
}

void AocWriter::writeAction(const DbRow& row) {
    c_.p1().step();
    const ActionCodes action = ActionCodes::of(row);
    const QStringList keys = action.values();
    Record r(c_.arquivo(), QStringLiteral("10"));
    putBalances(r, &Window::action, keys);
    action.checkEmpty(r);
    action.put(r);
    r.write();

    for (const DbRow& alteration : entries(alterations_, everyAlteration_, keys))
        writeAlteration(alteration);

    // The first of the law's groups, the lowest in the grouping's order. Its type tells whether
    // the law brought appropriation; its problems are logged under both types.
    const std::optional<DbRow> lawRow =
        everyLaw_.firstGroupOr(law_, keys, entryParams(keys), setBased_);
    const Decimal valor = amount(lawRow, "VALOR");
    Record law(c_.arquivo(), valor.isZero() ? QStringLiteral("91") : QStringLiteral("90"),
               QStringLiteral("90-91"));
    law.amount("VALOR", valor, kDesdis, QStringLiteral("DOTAC"));
    const QString lei = lawRow ? lawRow->text(QStringLiteral("LEI")) : QString();
    law.empty(lei, kDesald, QStringLiteral("DECRETO"));
    const QString dtlei = lawRow ? lawRow->text(QStringLiteral("DTLEI")).left(8) : QString();
    law.empty(dtlei, kDesald, QStringLiteral("DTLAN"));
    law.number("LEI", lei, kDesald, QStringLiteral("DECRETO")).text("DTLEI", dtlei).write();
}

void AocWriter::writeAlteration(const DbRow& row) {
    const ActionCodes action = ActionCodes::of(row);
    const QString elemento = row.text(QStringLiteral("ELEMENTO"));
    const QStringList keys = action.values() << elemento;
    Record r(c_.arquivo(), QStringLiteral("11"));
    putBalances(r, &Window::element, keys);
    action.checkEmpty(r);
    r.empty(elemento, kDesdis, QStringLiteral("CATEC"));
    const QString date = row.text(QStringLiteral("DTALTERACAO")).left(8);
    r.empty(date, kDesald, QStringLiteral("DTLAN"));
    const QString nlanc = row.text(QStringLiteral("NUMEROALTERACAO"));
    r.empty(nlanc, kDesald, QStringLiteral("NLAN"));
    const QString ie = row.text(QStringLiteral("TIPOALTERACAO"));
    r.empty(ie, kDesald, QStringLiteral("IE"));
    action.put(r);
    r.code("ELEMENTO", elemento, kDesdis, QStringLiteral("CATEC"))
        .text("DTALTERACAO", date)
        .number("NUMEROALTERACAO", nlanc, kDesald, QStringLiteral("NLAN"))
        .number("TIPOALTERACAO", ie, kDesald, QStringLiteral("IE"))
        .amount("VRALTERACAO", amount(row, "VRALTERACAO"), kDesald, QStringLiteral("VALOR"))
        .write();

    for (const DbRow& source : entries(sources_, everySource_, keys))
        writeSource(keys, source);
}

void AocWriter::writeSource(const QStringList& elementKeys, const DbRow& row) {
    const ActionCodes action = ActionCodes::of(row);
    const QString elemento = row.text(QStringLiteral("ELEMENTO"));
    QString fonte = row.text(QStringLiteral("FONTE"));
    Record r(c_.arquivo(), QStringLiteral("12"));
    action.checkEmpty(r);
    r.empty(elemento, kDesdis, QStringLiteral("CATEC"));
    if (r.empty(fonte, kDesdis, QStringLiteral("FONGRUPO")))
        fonte = QStringLiteral("  ");
    const QStringList keys = QStringList(elementKeys) << fonte;
    // The earlier window's balance first, as the source's problems are listed.
    r.amount("SALDOANT", balance(earlier_, earlier_.source, keys), kDesdis,
             QStringLiteral("DOTAC"));
    r.amount("SALDOATUAL", balance(upTo_, upTo_.source, keys), kDesdis, QStringLiteral("DOTAC"));
    action.put(r);
    r.code("ELEMENTO", elemento, kDesdis, QStringLiteral("CATEC"))
        .code("FONTE", fonte, kDesdis, QStringLiteral("FONGRUPO"))
        .amount("VLALTERACAO", amount(row, "VLALTERACAO"), kDesald, QStringLiteral("VALOR"))
        .write();
}

}  // namespace

void BC_AOCMMAA(RunContext& c) {
    c.openFile(BalanceFiles::file("AOC"));
    AocWriter(c).run();
}
