#include "balance/BC_DSPMMAA.h"

#include <QHash>
#include <optional>
#include <vector>

#include "balance/ActionCodes.h"
#include "balance/BalanceFiles.h"
#include "balance/ExpenseAmounts.h"
#include "db/ComparedText.h"
#include "db/KeyedRows.h"
#include "db/SqlQuery.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

const QString kTable = QStringLiteral("DESDIS");

// One code of a card's classification: the expression the queries select and group by, the
// alias they give it and the DESDIS column its problems are logged under.
struct Code {
    const char* expression;
    const char* alias;
    const char* column;

    QString selected() const {
        return QLatin1String(expression) + QStringLiteral(" AS ") + QLatin1String(alias);
    }
};

// The seven codes of an action, which open every data record.
const std::vector<Code> kActionCodes = {
    {"A.PROGRAMA", "CODPROGRAMA", "PROGRAMA"},
    {"A.PODER", "CODORGAO", "PODER"},
    {"A.ORGAO", "CODUNIDADE", "ORGAO"},
    {"A.FUNCAO", "CODFUNCAO", "FUNCAO"},
    {"A.SUBFUNCAO", "CODSUBFUNCAO", "SUBFUNCAO"},
    {"SUBSTRING(A.PROJATIV FROM 1 FOR 1)", "NATUREZAACAO", "PROJATIV"},
    {"SUBSTRING(A.PROJATIV FROM 2 FOR 4)", "NROPROJATIV", "PROJATIV"}};
const Code kElement = {"SUBSTRING(A.CATEC FROM 1 FOR 9)", "ELEMENTODESPESA", "CATEC"};
const Code kSource = {"A.FONGRUPO", "FONTEREC", "FONGRUPO"};

std::vector<Code> operator+(std::vector<Code> codes, const Code& more) {
    codes.push_back(more);
    return codes;
}

// The entity's budgetary cards summed by the codes, each selected under its alias.
SqlQuery summedBy(const std::vector<Code>& codes, const char* total) {
    SqlQuery q;
    for (const Code& code : codes) {
        q.select << code.selected();
        q.groupBy << QLatin1String(code.expression);
    }
    q.select << QStringLiteral("SUM(A.DOTAC) AS ") + QLatin1String(total);
    q.from = QStringLiteral("DESDIS A");
    q.where = {QStringLiteral("A.EMPRESA = ?"), QStringLiteral("A.EXTRA = 'N'")};
    return q;
}

SqlQuery actionsQuery() {
    SqlQuery q = summedBy(kActionCodes, "TOTALACAO");
    q.select.insert(q.select.size() - 1, QStringLiteral("B.NOME AS DESCUNIDADEORC"));
    q.select.insert(q.select.size() - 1, QStringLiteral("C.NOME AS DESCPROJATIV"));
    q.from += QStringLiteral(
        " INNER JOIN TABORGAO B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO INNER JOIN TABPROJATIV "
        "C ON C.PROJATIV = A.PROJATIV");
    q.groupBy << QStringLiteral("B.NOME") << QStringLiteral("C.NOME");
    return q;
}

// A level of the tree under the actions: its rows are those of one parent (an action, or an
// element of one), found by every code but the last, which is the level's own. It is read once
// for every parent, or one parent at a time.
class Level {
public:
    explicit Level(std::vector<Code> codes) : codes_(std::move(codes)) {}

    // Every parent's rows, with the spread of their grouped texts (KeyedRows::findAll).
    SqlQuery everyParent() const { return KeyedRows::withShape(summedBy(codes_, "TOTALORCADO")); }
    // The rows of one parent: the entity, then the parent's codes bound.
    SqlQuery oneParent() const {
        QStringList parent;
        for (size_t i = 0; i + 1 < codes_.size(); ++i)
            parent << QLatin1String(codes_[i].expression) + QStringLiteral(" = ?");
        return summedBy(codes_, "TOTALORCADO").withConditions(parent);
    }
    // The columns of everyParent() that find one parent's rows.
    std::vector<KeyedRows::Column> parentKey() const {
        std::vector<KeyedRows::Column> key;
        for (size_t i = 0; i + 1 < codes_.size(); ++i)
            key.push_back({codes_[i].alias, KeyedRows::Kind::Text});
        return key;
    }

private:
    std::vector<Code> codes_;
};

const Level kElements(kActionCodes + kElement);
const Level kSources(kActionCodes + kElement + kSource);

// The cards of one classification, each with its own source condition (none for an element).
SqlQuery cardLookup(const QString& sourceCondition) {
    SqlQuery q;
    q.select = {QStringLiteral("*")};
    q.from = QStringLiteral("desdis");
    for (const char* column : {"programa", "poder", "orgao", "funcao", "subfuncao", "projativ"})
        q.where << QLatin1String(column) + QStringLiteral(" = ?");
    if (!sourceCondition.isEmpty())
        q.where << sourceCondition;
    q.where << QStringLiteral("substring(catec from 1 for 9) = ?") << QStringLiteral("EXTRA = 'N'");
    return q;
}

// A movement table of the cards, dated and signed: a positive value (zero included) supplements
// or commits, a negative one reduces or cancels. The aliases of its four sums per card: the
// period's positive and negative values, and the same up to the limit month.
struct Movements {
    const char* table;
    const char* date;
    const char* value;
    const char* aliases[4];

    QString sign(bool positive) const {
        return QLatin1String(value) +
               (positive ? QStringLiteral(" >= '0'") : QStringLiteral(" < '0'"));
    }
};
const Movements kAlterations = {
    "DESALD", "DTLAN", "VALOR", {"VRACRESCIMOS", "VRREDUCOES", "VRACRESCIMOS", "VRREDUCAO"}};
const Movements kCommitments = {
    "DESPES", "DATAE", "VADEM", {"VLEMPENHO", "VLANULA", "VLEMPENHO", "VLANULA"}};

// One card's sums of one movement table: a period sum is none when no entry of the period has
// its sign.
struct CardSums {
    std::optional<Decimal> periodPos, periodNeg;
    Decimal beforePos, beforeNeg;

    CardSums& operator+=(const CardSums& other) {
        add(periodPos, other.periodPos);
        add(periodNeg, other.periodNeg);
        beforePos = beforePos + other.beforePos;
        beforeNeg = beforeNeg + other.beforeNeg;
        return *this;
    }

private:
    static void add(std::optional<Decimal>& sum, const std::optional<Decimal>& value) {
        if (value)
            sum = sum.value_or(Decimal()) + *value;
    }
};

// The four sums of one card, one query each, in the row-by-row reading.
class CardQueries {
public:
    CardQueries(Transaction& t, const Movements& m, const ReportingPeriod& period)
        : m_(m),
          period_(period.inPeriod(QLatin1String(m.date))),
          limit_(period.upToLimit(QLatin1String(m.date))),
          periodPos_(t.prepare(inPeriod(true))),
          periodNeg_(t.prepare(inPeriod(false))),
          beforePos_(t.prepare(upToLimit(true))),
          beforeNeg_(t.prepare(upToLimit(false))) {}

    // An unknown card (the empty one) finds no entry.
    CardSums of(const QString& card) {
        CardSums sums;
        if (const auto row = periodPos_.first(period_.params + QStringList{card}))
            sums.periodPos = row->value(QLatin1String(m_.aliases[0])).toDecimal();
        if (const auto row = periodNeg_.first(period_.params + QStringList{card}))
            sums.periodNeg = row->value(QLatin1String(m_.aliases[1])).toDecimal();
        if (const auto row = beforePos_.first(limit_.params + QStringList{card}))
            sums.beforePos = row->value(QLatin1String(m_.aliases[2])).toDecimal();
        if (const auto row = beforeNeg_.first(limit_.params + QStringList{card}))
            sums.beforeNeg = row->value(QLatin1String(m_.aliases[3])).toDecimal();
        return sums;
    }

private:
    QString sum(int alias) const {
        return QStringLiteral("SUM(") + QLatin1String(m_.value) + QStringLiteral(") AS ") +
               QLatin1String(m_.aliases[alias]);
    }
    // Grouped by the card, so that a card without such an entry gives no row.
    QString inPeriod(bool positive) const {
        SqlQuery q;
        q.select = {QStringLiteral("FICHA"), sum(positive ? 0 : 1)};
        q.from = QLatin1String(m_.table);
        q.where = {period_.text, QStringLiteral("FICHA = ?"), m_.sign(positive)};
        q.groupBy = {QStringLiteral("FICHA")};
        return q.text();
    }
    // One row always, its sum null without an entry.
    QString upToLimit(bool positive) const {
        SqlQuery q;
        q.select = {sum(positive ? 2 : 3)};
        q.from = QLatin1String(m_.table);
        q.where = {limit_.text, QStringLiteral("FICHA = ?"), m_.sign(positive)};
        return q.text();
    }

    const Movements& m_;
    SqlCondition period_, limit_;
    Statement periodPos_, periodNeg_, beforePos_, beforeNeg_;
};

// Every card's sums of one movement table at once, those of the entity's budgetary cards kept,
// and the values its "?" bind before the entity.
SqlCondition everyCardSums(const Movements& m, const ReportingPeriod& period) {
    const QString date = QStringLiteral("A.") + QLatin1String(m.date);
    const QString value = QStringLiteral("A.") + QLatin1String(m.value);
    const SqlCondition inPeriod = period.inPeriod(date), before = period.upToLimit(date);
    const QString pos = value + QStringLiteral(" >= '0'"), neg = value + QStringLiteral(" < '0'");
    auto sum = [&](const QString& cond, const char* alias) {
        return QStringLiteral("SUM(CASE WHEN ") + cond + QStringLiteral(" THEN ") + value +
               QStringLiteral(" END) AS ") + QLatin1String(alias);
    };
    auto count = [&](const QString& cond, const char* alias) {
        return QStringLiteral("COUNT(CASE WHEN ") + cond + QStringLiteral(" THEN 1 END) AS ") +
               QLatin1String(alias);
    };
    const QString and_ = QStringLiteral(" AND ");
    // Every card of the table summed, then those of the entity kept: a card has one row in
    // DESDIS, so this is the join's sum without a card lookup per movement. Grouped by the card
    // as an expression: grouped by the column itself, the database walks the card index of the
    // whole table, a page read per row, instead of sorting the rows it scans.
    SqlQuery perCard;
    perCard.select = {QStringLiteral("A.FICHA+0 AS FICHA"),
                      sum(inPeriod.text + and_ + pos, "PERIODPOS"),
                      count(inPeriod.text + and_ + pos, "NPERIODPOS"),
                      sum(inPeriod.text + and_ + neg, "PERIODNEG"),
                      count(inPeriod.text + and_ + neg, "NPERIODNEG"),
                      sum(before.text + and_ + pos, "BEFOREPOS"),
                      sum(before.text + and_ + neg, "BEFORENEG")};
    perCard.from = QLatin1String(m.table) + QStringLiteral(" A");
    perCard.groupBy = {QStringLiteral("A.FICHA+0")};
    SqlQuery q;
    q.select = {QStringLiteral("S.*")};
    q.from = u'(' + perCard.text() + QStringLiteral(") S INNER JOIN DESDIS D ON D.FICHA = S.FICHA");
    q.where = {QStringLiteral("D.EMPRESA = ?"), QStringLiteral("D.EXTRA = 'N'")};
    return {q.text(), inPeriod.params + inPeriod.params + inPeriod.params + inPeriod.params +
                          before.params + before.params};
}

// What the card lookups and the per-card sums deliver, for every card of the entity at once.
class CardMovements {
public:
    void load(Transaction& t, const QString& empresa, const ReportingPeriod& period) {
        SqlQuery cards;
        cards.select = {QStringLiteral("FICHA"),
                        QStringLiteral("EMPRESA"),
                        QStringLiteral("PROGRAMA"),
                        QStringLiteral("PODER"),
                        QStringLiteral("ORGAO"),
                        QStringLiteral("FUNCAO"),
                        QStringLiteral("SUBFUNCAO"),
                        QStringLiteral("PROJATIV"),
                        QStringLiteral("SUBSTRING(CATEC FROM 1 FOR 9) AS ELEMENTO"),
                        QStringLiteral("FONGRUPO")};
        cards.from = QStringLiteral("DESDIS");
        cards.where = {QStringLiteral("EMPRESA = ?"), QStringLiteral("EXTRA = 'N'")};
        Statement s = t.prepare(cards.text());
        Cursor c = s.open({empresa});
        while (c.next()) {
            const DbRow& r = c.row();
            // The row-by-row lookup keeps the cards whose EMPRESA reads as the entity's.
            if (r.text(QStringLiteral("EMPRESA")) != empresa)
                continue;
            // The values in the order the lookups bind them: the six codes of the action, then
            // (for a source) the source, then the element.
            QStringList head;
            bool hasNull = false;
            for (const char* column :
                 {"PROGRAMA", "PODER", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROJATIV", "ELEMENTO"}) {
                const DbValue& v = r.value(QLatin1String(column));
                hasNull = hasNull || v.isNull();
                head << comparedText(v.fieldText());
            }
            if (hasNull)  // a comparison with null is never true
                continue;
            const QString element = head.takeLast();
            const QString ficha = r.text(QStringLiteral("FICHA"));
            elementCards_[head + QStringList{element}] << ficha;
            const DbValue& fonte = r.value(QStringLiteral("FONGRUPO"));
            if (fonte.isNull())
                nullSourceCards_[head + QStringList{element}] << ficha;
            else
                sourceCards_[head + QStringList{comparedText(fonte.fieldText()), element}] << ficha;
        }
        loadSums(t, everyCardSums(kAlterations, period), empresa, alterations_);
        loadSums(t, everyCardSums(kCommitments, period), empresa, commitments_);
    }

    // The cards of a lookup, found by the values it binds.
    std::optional<QStringList> cards(const QHash<QStringList, QStringList>& index,
                                     const QStringList& lookup) const {
        QStringList key;
        for (const QString& v : lookup)
            key << comparedText(v);
        const auto it = index.find(key);
        return it == index.end() ? std::nullopt : std::optional<QStringList>(*it);
    }
    const QHash<QStringList, QStringList>& elementCards() const { return elementCards_; }
    const QHash<QStringList, QStringList>& sourceCards() const { return sourceCards_; }
    const QHash<QStringList, QStringList>& nullSourceCards() const { return nullSourceCards_; }
    CardSums alterations(const QString& ficha) const { return alterations_.value(ficha); }
    CardSums commitments(const QString& ficha) const { return commitments_.value(ficha); }

private:
    static void loadSums(Transaction& t, const SqlCondition& sums, const QString& empresa,
                         QHash<QString, CardSums>& into) {
        Statement s = t.prepare(sums.text);
        Cursor c = s.open(sums.params + QStringList{empresa});
        while (c.next()) {
            const DbRow& r = c.row();
            CardSums card;
            if (r.value(QStringLiteral("NPERIODPOS")).toInteger() > 0)
                card.periodPos = r.value(QStringLiteral("PERIODPOS")).toDecimal();
            if (r.value(QStringLiteral("NPERIODNEG")).toInteger() > 0)
                card.periodNeg = r.value(QStringLiteral("PERIODNEG")).toDecimal();
            card.beforePos = r.value(QStringLiteral("BEFOREPOS")).toDecimal();
            card.beforeNeg = r.value(QStringLiteral("BEFORENEG")).toDecimal();
            into.insert(r.text(QStringLiteral("FICHA")), card);
        }
    }
    QHash<QStringList, QStringList> elementCards_, sourceCards_, nullSourceCards_;
    QHash<QString, CardSums> alterations_, commitments_;
};

// The element: characters 1, 3, 5-6 and 8-9 of c.g.mm.ee.
QString elementText(const QString& elementodespesa) {
    return elementodespesa.mid(0, 1) + elementodespesa.mid(2, 1) + elementodespesa.mid(4, 2) +
           elementodespesa.mid(7, 2);
}

class DspWriter {
public:
    explicit DspWriter(RunContext& c);
    void run();

private:
    enum class Card { Element, Source, NullSource };
    QStringList cardsOf(Card kind, const QStringList& params);
    void putAmounts(Record& r, const QStringList& cards, const Decimal& totalOrcado);
    std::vector<DbRow> rowsOf(Statement& oneParent, const KeyedRows& all,
                              const QStringList& parent);
    void writeElement(const QStringList& action, const DbRow& element);
    void writeSource(const DbRow& source);
    Statement prepare(const SqlQuery& q) { return c_.transaction().prepare(q.text()); }

    // The row-by-row reading: a card lookup per element and per source, eight sums per card.
    struct Lookups {
        Statement elementCard, sourceCard, nullSourceCard;
        CardQueries alterations, commitments;
    };

    RunContext& c_;
    QString empresa_;
    bool setBased_;
    Statement actions_, elements_, sources_;
    std::optional<Lookups> lookups_;
    CardMovements movements_;
    KeyedRows allElements_, allSources_;
};

DspWriter::DspWriter(RunContext& c)
    : c_(c),
      empresa_(c.entity.text(QStringLiteral("EMPRESA"))),
      // An entity without a code finds no card; the lookups keep that case.
      setBased_(c.setBasedReading && !empresa_.isEmpty()),
      actions_(prepare(actionsQuery())),
      elements_(c.transaction().prepareWhenUsed(kElements.oneParent().text())),
      sources_(c.transaction().prepareWhenUsed(kSources.oneParent().text())) {
    if (setBased_) {
        movements_.load(c.transaction(), empresa_, c.period());
        Statement elements = prepare(kElements.everyParent());
        allElements_.load(elements, {empresa_}, kElements.parentKey());
        Statement sources = prepare(kSources.everyParent());
        allSources_.load(sources, {empresa_}, kSources.parentKey());
        return;
    }
    lookups_.emplace(Lookups{prepare(cardLookup(QString())),
                             prepare(cardLookup(QStringLiteral("fongrupo = ?"))),
                             prepare(cardLookup(QStringLiteral("fongrupo is null"))),
                             CardQueries(c.transaction(), kAlterations, c.period()),
                             CardQueries(c.transaction(), kCommitments, c.period())});
}

// Every card of the selected entity with this classification. An element (or a source) may
// have several cards, one per sub-element; its movements are those of all of them. No card
// gives the empty card, whose sums find no row.
QStringList DspWriter::cardsOf(Card kind, const QStringList& params) {
    QStringList result;
    if (setBased_) {
        const auto& index = kind == Card::Element  ? movements_.elementCards()
                            : kind == Card::Source ? movements_.sourceCards()
                                                   : movements_.nullSourceCards();
        if (auto found = movements_.cards(index, params))
            result = *found;
    } else {
        Statement& lookup = kind == Card::Element  ? lookups_->elementCard
                            : kind == Card::Source ? lookups_->sourceCard
                                                   : lookups_->nullSourceCard;
        Cursor cursor = lookup.open(params);
        while (cursor.next()) {
            if (cursor.text(QStringLiteral("EMPRESA")) == empresa_)
                result << cursor.text(QStringLiteral("FICHA"));
        }
    }
    if (result.isEmpty())
        result << QStringLiteral("");
    return result;
}

// The appropriation and the movements of the cards. The amounts are handed from the last column
// to the first, the order in which the log has always listed the ones too wide for their field.
void DspWriter::putAmounts(Record& r, const QStringList& cards, const Decimal& totalOrcado) {
    CardSums alterations, commitments;
    for (const QString& card : cards) {
        if (setBased_) {
            alterations += movements_.alterations(card);
            commitments += movements_.commitments(card);
        } else {
            alterations += lookups_->alterations.of(card);
            commitments += lookups_->commitments.of(card);
        }
    }
    const Decimal accumulated =
        ExpenseAmounts::accumulatedTotal(totalOrcado, alterations.beforePos, alterations.beforeNeg,
                                         commitments.beforePos, commitments.beforeNeg);
    const QString desald = QStringLiteral("DESALD"), despes = QStringLiteral("DESPES");
    const QString valor = QStringLiteral("VALOR"), vadem = QStringLiteral("VADEM");
    const QString dotac = QStringLiteral("DOTAC");
    r.amount("VLANULA", commitments.periodNeg.value_or(Decimal()), despes, vadem)
        .amount("VLEMPENHO", commitments.periodPos.value_or(Decimal()), despes, vadem)
        .amount("VRACUMULADO", accumulated, kTable, dotac)
        .amount("VRREDUCOES", alterations.periodNeg.value_or(Decimal()), desald, valor)
        .amount("VRACRESCIMOS", alterations.periodPos.value_or(Decimal()), desald, valor)
        .amount("TOTALORCADO", totalOrcado, kTable, dotac);
}

// The rows the query of one parent gives, read from the reading of every parent where that can
// tell them.
std::vector<DbRow> DspWriter::rowsOf(Statement& oneParent, const KeyedRows& all,
                                     const QStringList& parent) {
    return all.groupsOr(oneParent, parent, QStringList{empresa_} + parent, setBased_);
}

void DspWriter::run() {
    const std::vector<DbRow> actions = actions_.rows({empresa_});
    c_.p1().reset(int(actions.size()) + 1);
    for (const DbRow& action : actions) {
        Record r(c_.arquivo(), QStringLiteral("10"));
        const ActionCodes codes = ActionCodes::of(action);
        codes.checkEmpty(r);
        const QString unidade =
            action.text(QStringLiteral("DESCUNIDADEORC")).left(r.width("DESCUNIDADEORC"));
        const QString projativ =
            action.text(QStringLiteral("DESCPROJATIV")).left(r.width("DESCPROJATIV"));
        r.empty(unidade, QStringLiteral("TABORGAO"), QStringLiteral("NOME"));
        r.empty(projativ, QStringLiteral("TABPROJATIV"), QStringLiteral("NOME"));
        codes.put(r, ActionCodes::Organ::Number);
        r.text("DESCUNIDADEORC", unidade)
            .text("DESCPROJATIV", projativ)
            .amount("TOTALACAO", action.value(QStringLiteral("TOTALACAO")).toDecimal(), kTable,
                    QStringLiteral("DOTAC"))
            .write();

        for (const DbRow& element : rowsOf(elements_, allElements_, codes.values()))
            writeElement(codes.values(), element);
        c_.p1().step();
    }
    c_.p1().step();
}

void DspWriter::writeElement(const QStringList& action, const DbRow& element) {
    Record r(c_.arquivo(), QStringLiteral("11"));
    const ActionCodes codes = ActionCodes::of(element);
    codes.checkEmpty(r);
    const QString elementodespesa = element.text(QLatin1String(kElement.alias));
    // The card is looked up by the codes as stored, so that an organ stored "1" finds its card.
    const QStringList lookup =
        codes.values().mid(0, 5) + QStringList{codes.natureza + codes.numero, elementodespesa};
    putAmounts(r, cardsOf(Card::Element, lookup),
               element.value(QStringLiteral("TOTALORCADO")).toDecimal());
    codes.put(r, ActionCodes::Organ::Number);
    r.code("ELEMENTO", elementText(elementodespesa), kTable, QLatin1String(kElement.column));
    r.write();

    for (const DbRow& source :
         rowsOf(sources_, allSources_, QStringList(action) << elementodespesa))
        writeSource(source);
}

void DspWriter::writeSource(const DbRow& source) {
    Record r(c_.arquivo(), QStringLiteral("12"));
    const ActionCodes codes = ActionCodes::of(source);
    codes.checkEmpty(r);
    const QString fonte = source.text(QLatin1String(kSource.alias));
    const bool noSource = r.empty(fonte, kTable, QLatin1String(kSource.column));
    const QString elementodespesa = source.text(QLatin1String(kElement.alias));
    const QStringList head = codes.values().mid(0, 5) + QStringList{codes.natureza + codes.numero};
    const QStringList cards =
        noSource ? cardsOf(Card::NullSource, head + QStringList{elementodespesa})
                 : cardsOf(Card::Source, head + QStringList{fonte, elementodespesa});
    putAmounts(r, cards, source.value(QStringLiteral("TOTALORCADO")).toDecimal());
    const QString element = elementText(elementodespesa);
    r.empty(element, kTable, QLatin1String(kElement.column));
    codes.put(r, ActionCodes::Organ::Number);
    r.code("ELEMENTO", element, kTable, QLatin1String(kElement.column))
        .number("FONTEREC", fonte, kTable, QLatin1String(kSource.column))
        .write();
}

}  // namespace

void BC_DSPMMAA(RunContext& c) {
    c.openFile(BalanceFiles::file("DSP"));
    DspWriter(c).run();
    c.arquivo().finish();
}
