#include "balance/BC_DSPMMAA.h"

#include <QHash>
#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/ExpenseAmounts.h"
#include "balance/RecordCheck.h"
#include "db/ComparedText.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "run/RunContext.h"

namespace {

const QString kTable = QStringLiteral("DESDIS");

const char* const kActions =
    "SELECT A.PROGRAMA AS CODPROGRAMA,A.PODER AS CODORGAO,A.ORGAO AS CODUNIDADE,A.FUNCAO AS "
    "CODFUNCAO,A.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZAACAO,SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NROPROJATIV,B.NOME AS "
    "DESCUNIDADEORC,C.NOME "
    "AS DESCPROJATIV,SUM(A.DOTAC) AS TOTALACAO FROM DESDIS A INNER JOIN TABORGAO B ON B.PODER = "
    "A.PODER AND B.ORGAO = A.ORGAO INNER JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV WHERE "
    "A.EMPRESA = ? AND A.EXTRA = 'N' GROUP BY A.PROGRAMA,A.PODER,A.ORGAO,A.FUNCAO,A.SUBFUNCAO,"
    "SUBSTRING(A.PROJATIV FROM 1 FOR 1),SUBSTRING(A.PROJATIV FROM 2 FOR 4),B.NOME,C.NOME";

#define DSP_ACTION_CONDITIONS                                                                  \
    "AND A.PROGRAMA = ? AND A.PODER = ? AND A.ORGAO = ? AND A.FUNCAO = ? AND A.SUBFUNCAO = ? " \
    "AND SUBSTRING(A.PROJATIV FROM 1 FOR 1) = ? AND SUBSTRING(A.PROJATIV FROM 2 FOR 4) = ? "
#define DSP_GROUPING                                                                 \
    "GROUP BY A.PROGRAMA,A.PODER,A.ORGAO,A.FUNCAO,A.SUBFUNCAO,SUBSTRING(A.PROJATIV " \
    "FROM 1 FOR 1),SUBSTRING(A.PROJATIV FROM 2 FOR 4),SUBSTRING(A.CATEC FROM 1 FOR 9)"

const char* const kElements =
    "SELECT A.PROGRAMA AS CODPROGRAMA,A.PODER AS CODORGAO,A.ORGAO AS CODUNIDADE,A.FUNCAO AS "
    "CODFUNCAO,A.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZAACAO,SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NROPROJATIV,SUBSTRING(A.CATEC FROM 1 FOR "
    "9) AS ELEMENTODESPESA,SUM(A.DOTAC) AS TOTALORCADO FROM DESDIS A WHERE A.EMPRESA = "
    "? " DSP_ACTION_CONDITIONS "AND A.EXTRA = 'N' " DSP_GROUPING;

const char* const kSources =
    "SELECT A.PROGRAMA AS CODPROGRAMA,A.PODER AS CODORGAO,A.ORGAO AS CODUNIDADE,A.FUNCAO AS "
    "CODFUNCAO,A.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZAACAO,SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NROPROJATIV,SUBSTRING(A.CATEC FROM 1 FOR "
    "9) AS ELEMENTODESPESA,A.FONGRUPO AS FONTEREC, SUM(A.DOTAC) AS TOTALORCADO FROM DESDIS A "
    "WHERE A.EMPRESA = ? " DSP_ACTION_CONDITIONS
    "AND SUBSTRING(A.CATEC FROM 1 FOR 9) = ? AND A.EXTRA = 'N' " DSP_GROUPING ",a.FONGRUPO";

// The elements and the sources of every action at once: the per-action query without the
// action's conditions, the shape of the grouped texts added to its select list.
QString forEveryAction(const char* perAction, const QStringList& extraConditions,
                       const QStringList& groupedTexts) {
    QString sql = QLatin1String(perAction);
    sql.remove(QLatin1String(DSP_ACTION_CONDITIONS));
    for (const QString& condition : extraConditions)
        sql.remove(condition);
    return KeyedRows::withShape(sql, groupedTexts);
}

const QStringList kElementTexts = KeyedRows::groupedTerms(QLatin1String(DSP_GROUPING));

#define DSP_CARD_HEAD                                                                     \
    "select * from desdis where programa = ? and poder = ? and orgao = ? and funcao = ? " \
    "and subfuncao = ? and projativ = ? "
#define DSP_CARD_TAIL "and substring(catec from 1 for 9) = ? AND EXTRA = 'N' "

const char* const kElementCard = DSP_CARD_HEAD DSP_CARD_TAIL;
const char* const kSourceCard = DSP_CARD_HEAD "and fongrupo = ? " DSP_CARD_TAIL;
const char* const kNullSourceCard = DSP_CARD_HEAD "and fongrupo is null " DSP_CARD_TAIL;

// Read once for the whole file: every card of the entity, and per card the four sums of the
// period and the four up to the limit month of each movement table (alterations, commitments).
const char* const kEntityCards =
    "SELECT FICHA,EMPRESA,PROGRAMA,PODER,ORGAO,FUNCAO,SUBFUNCAO,PROJATIV,SUBSTRING(CATEC FROM 1 "
    "FOR 9) AS ELEMENTO,FONGRUPO FROM DESDIS WHERE EMPRESA = ? AND EXTRA = 'N'";

// The per-card sums of one movement table: the rows of a card that the period query and the
// accumulated query of each sign would read, added up and counted.
QString cardTotals(const char* table, const char* dateColumn, const char* valueColumn,
                   const QString& periodCondition) {
    const QString date =
        QStringLiteral("EXTRACT(MONTH FROM A.") + QLatin1String(dateColumn) + QStringLiteral(")");
    const QString value = QStringLiteral("A.") + QLatin1String(valueColumn);
    const QString pos = value + QStringLiteral(" >= '0'"), neg = value + QStringLiteral(" < '0'");
    auto sum = [&](const QString& cond, const char* alias) {
        return QStringLiteral("SUM(CASE WHEN ") + cond + QStringLiteral(" THEN ") + value +
               QStringLiteral(" END) AS ") + QLatin1String(alias);
    };
    auto count = [&](const QString& cond, const char* alias) {
        return QStringLiteral("COUNT(CASE WHEN ") + cond + QStringLiteral(" THEN 1 END) AS ") +
               QLatin1String(alias);
    };
    const QString period = date + periodCondition;
    const QString before = date + QStringLiteral(" <= ?");
    // Every card of the table summed, then those of the entity kept: a card has one row in
    // DESDIS, so this is the join's sum without a card lookup per movement. Grouped by the card
    // as an expression: grouped by the column itself, the database walks the card index of the
    // whole table, a page read per row, instead of sorting the rows it scans.
    return QStringLiteral("SELECT S.* FROM (SELECT A.FICHA+0 AS FICHA,") +
           sum(period + " AND " + pos, "PERIODPOS") + u',' +
           count(period + " AND " + pos, "NPERIODPOS") + u',' +
           sum(period + " AND " + neg, "PERIODNEG") + u',' +
           count(period + " AND " + neg, "NPERIODNEG") + u',' +
           sum(before + " AND " + pos, "BEFOREPOS") + u',' +
           sum(before + " AND " + neg, "BEFORENEG") + QStringLiteral(" FROM ") +
           QLatin1String(table) +
           QStringLiteral(
               " A GROUP BY A.FICHA+0) S INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE "
               "D.EMPRESA = ? AND D.EXTRA = 'N'");
}

// The sums of one card in one movement table.
struct CardSums {
    std::optional<Decimal> periodPos, periodNeg;  // none when no row of the period has the sign
    Decimal beforePos, beforeNeg;
};

// What the card lookups and the per-card sums deliver, for every card of the entity at once.
class CardMovements {
public:
    void load(Transaction& t, const QString& empresa, bool monthly, const QString& months,
              const QString& mes, const QString& limit) {
        {
            Statement s = t.prepare(QLatin1String(kEntityCards));
            Cursor c = s.open({empresa});
            while (c.next()) {
                const DbRow& r = c.row();
                // The row-by-row lookup keeps the cards whose EMPRESA reads as the entity's.
                if (r.text(QStringLiteral("EMPRESA")) != empresa)
                    continue;
                // The values in the order the lookups bind them: the six codes of the action,
                // then (for a source) the source, then the element.
                QStringList head;
                bool hasNull = false;
                for (const char* column : {"PROGRAMA", "PODER", "ORGAO", "FUNCAO", "SUBFUNCAO",
                                           "PROJATIV", "ELEMENTO"}) {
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
                    sourceCards_[head + QStringList{comparedText(fonte.fieldText()), element}]
                        << ficha;
            }
        }
        const QString period = monthly ? QStringLiteral(" = ?")
                                       : QStringLiteral(" in (") + months + QStringLiteral(")");
        const QStringList params = monthly ? QStringList{mes, mes, mes, mes, limit, limit, empresa}
                                           : QStringList{limit, limit, empresa};
        loadSums(t, cardTotals("DESALD", "DTLAN", "VALOR", period), params, alterations_);
        loadSums(t, cardTotals("DESPES", "DATAE", "VADEM", period), params, commitments_);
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
    const CardSums* alterations(const QString& ficha) const { return find(alterations_, ficha); }
    const CardSums* commitments(const QString& ficha) const { return find(commitments_, ficha); }

private:
    static const CardSums* find(const QHash<QString, CardSums>& sums, const QString& ficha) {
        const auto it = sums.find(ficha);
        return it == sums.end() ? nullptr : &*it;
    }
    static void loadSums(Transaction& t, const QString& sql, const QStringList& params,
                         QHash<QString, CardSums>& into) {
        Statement s = t.prepare(sql);
        Cursor c = s.open(params);
        while (c.next()) {
            const DbRow& r = c.row();
            CardSums sums;
            if (r.value(QStringLiteral("NPERIODPOS")).toInteger() > 0)
                sums.periodPos = r.value(QStringLiteral("PERIODPOS")).toDecimal();
            if (r.value(QStringLiteral("NPERIODNEG")).toInteger() > 0)
                sums.periodNeg = r.value(QStringLiteral("PERIODNEG")).toDecimal();
            sums.beforePos = r.value(QStringLiteral("BEFOREPOS")).toDecimal();
            sums.beforeNeg = r.value(QStringLiteral("BEFORENEG")).toDecimal();
            into.insert(r.text(QStringLiteral("FICHA")), sums);
        }
    }
    QHash<QStringList, QStringList> elementCards_, sourceCards_, nullSourceCards_;
    QHash<QString, CardSums> alterations_, commitments_;
};

// The head of one period sum: monthly ("... = ?") or with the four-month window spelled out.
QString periodHead(const char* select, const char* dateColumn, bool monthly,
                   const QString& months) {
    QString sql = QString::fromLatin1(select) + QStringLiteral(" WHERE EXTRACT(MONTH FROM ") +
                  QLatin1String(dateColumn);
    if (monthly)
        return sql + QStringLiteral(") = ? ");
    return sql + QStringLiteral(") in (") + months + QStringLiteral(")  ");
}

QString periodSum(const char* select, const char* dateColumn, const char* sign, bool monthly,
                  const QString& months) {
    return periodHead(select, dateColumn, monthly, months) + QStringLiteral("AND FICHA = ? ") +
           QLatin1String(sign) + QStringLiteral("GROUP BY FICHA");
}

QString accumulatedSum(const char* select, const char* dateColumn, const char* sign) {
    return QLatin1String(select) + QStringLiteral(" WHERE EXTRACT(MONTH FROM ") +
           QLatin1String(dateColumn) + QStringLiteral(") <= ? AND FICHA = ? ") +
           QLatin1String(sign);
}

// The seven codes that open every data record, as read.
struct Prefix {
    QString programa, poder, orgao, funcao, subfuncao, natureza, numero;

    QStringList values() const {
        return {programa, poder, orgao, funcao, subfuncao, natureza, numero};
    }
    // The record type and the codes, each in its field (RecordCheck::cardCodes).
    QString text(RecordCheck& check) const {
        return check.recordType() + check.cardCodes(values(), true);
    }
};

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// The element: characters 1, 3, 5-6 and 8-9 of c.g.mm.ee.
QString elementText(const QString& elementodespesa) {
    return elementodespesa.mid(0, 1) + elementodespesa.mid(2, 1) + elementodespesa.mid(4, 2) +
           elementodespesa.mid(7, 2);
}

class DspWriter {
public:
    explicit DspWriter(RunContext& c)
        : c_(c),
          empresa_(c.entity.text(QStringLiteral("EMPRESA"))),
          monthly_(c.isMonthly()),
          // An entity without a code finds no card; the lookups keep that case.
          setBased_(c.setBasedReading && !empresa_.isEmpty()),
          limit_(ExpenseAmounts::limitMonth(c.Mes, monthly_)),
          actions_(c.transaction().prepare(QLatin1String(kActions))),
          elements_(c.transaction().prepareWhenUsed(QLatin1String(kElements))),
          sources_(c.transaction().prepareWhenUsed(QLatin1String(kSources))) {
        if (setBased_) {
            movements_.load(c.transaction(), empresa_, monthly_, c.quadrimesterMonths(), c.Mes,
                            limit_);
            using K = KeyedRows::Kind;
            std::vector<KeyedRows::Column> key = {
                {"CODPROGRAMA", K::Text}, {"CODORGAO", K::Text},     {"CODUNIDADE", K::Text},
                {"CODFUNCAO", K::Text},   {"CODSUBFUNCAO", K::Text}, {"NATUREZAACAO", K::Text},
                {"NROPROJATIV", K::Text}};
            Statement elements = prepare(forEveryAction(kElements, {}, kElementTexts));
            allElements_.load(elements, {empresa_}, key);
            key.push_back({"ELEMENTODESPESA", K::Text});
            Statement sources = prepare(forEveryAction(
                kSources, {QStringLiteral("AND SUBSTRING(A.CATEC FROM 1 FOR 9) = ? ")},
                QStringList(kElementTexts) << QStringLiteral("a.FONGRUPO")));
            allSources_.load(sources, {empresa_}, key);
            return;
        }
        lookups_.emplace(
            Lookups{prepare(QLatin1String(kElementCard)), prepare(QLatin1String(kSourceCard)),
                    prepare(QLatin1String(kNullSourceCard)),
                    prepare(periodSum("SELECT FICHA,SUM(VALOR) AS VRACRESCIMOS FROM DESALD",
                                      "DTLAN", "AND VALOR >='0' ")),
                    prepare(periodSum("SELECT FICHA,SUM(VALOR) AS VRREDUCOES FROM DESALD", "DTLAN",
                                      "AND VALOR < '0' ")),
                    prepare(periodSum("SELECT FICHA,SUM(VADEM) AS VLEMPENHO FROM DESPES", "DATAE",
                                      "AND VADEM >= '0' ")),
                    prepare(periodSum("SELECT FICHA,SUM(VADEM) AS VLANULA FROM DESPES", "DATAE",
                                      "AND VADEM < '0' ")),
                    prepare(accumulatedSum("SELECT SUM(VALOR) AS VRACRESCIMOS FROM DESALD", "DTLAN",
                                           "AND VALOR >='0'")),
                    prepare(accumulatedSum("SELECT SUM(VALOR) AS VRREDUCAO FROM DESALD", "DTLAN",
                                           "AND VALOR < '0'")),
                    prepare(accumulatedSum("SELECT SUM(VADEM) AS VLEMPENHO FROM DESPES", "DATAE",
                                           "AND VADEM >= '0'")),
                    prepare(accumulatedSum("SELECT SUM(VADEM) AS VLANULA FROM DESPES", "DATAE",
                                           "AND VADEM < '0'"))});
    }

    void run();

private:
    Statement prepare(const QString& sql) { return c_.transaction().prepare(sql); }
    QString periodSum(const char* select, const char* column, const char* sign) const {
        return ::periodSum(select, column, sign, monthly_, c_.quadrimesterMonths());
    }
    Prefix readPrefix(const DbRow& row, const QString& recordType);
    QStringList cards(Statement& lookup, const QStringList& params);
    QString movementBlock(const QStringList& cards, const Decimal& totalOrcado,
                          const QString& recordType);
    QString money(const Decimal& value, const QString& recordType, const QString& table,
                  const QString& field) {
        return c_.arquivo().fixedAmount(value, 9, recordType, c_.SeqRegistro, table, field);
    }
    void check(const QString& value, const QString& recordType, const QString& table,
               const QString& field) {
        if (blank(value))
            c_.log_erro(recordType, c_.SeqRegistro, table, field, 1);
    }
    void write(const QString& record) {
        c_.arquivo().writeRecord(record + Fields::sequence(c_.SeqRegistro));
        ++c_.SeqRegistro;
    }
    void writeElement(const DbRow& action, const DbRow& element);
    void writeSource(const DbRow& source);

    // The row-by-row reading: a card lookup per element and per source, eight sums per card.
    struct Lookups {
        Statement elementCard, sourceCard, nullSourceCard;
        Statement supplements, reductions, commitments, cancellations;
        Statement supplementsBefore, reductionsBefore, commitmentsBefore, cancellationsBefore;
    };
    enum class Card { Element, Source, NullSource };
    QStringList cardsOf(Card kind, const QStringList& params);

    RunContext& c_;
    QString empresa_;
    bool monthly_;
    bool setBased_;
    QString limit_;
    Statement actions_, elements_, sources_;
    std::optional<Lookups> lookups_;
    CardMovements movements_;
    KeyedRows allElements_, allSources_;
    std::vector<DbRow> rowsOf(Statement& perAction, const KeyedRows& all, const QStringList& key);
};

Prefix prefixOf(const DbRow& row) {
    return {row.text(QStringLiteral("CODPROGRAMA")),  row.text(QStringLiteral("CODORGAO")),
            row.text(QStringLiteral("CODUNIDADE")),   row.text(QStringLiteral("CODFUNCAO")),
            row.text(QStringLiteral("CODSUBFUNCAO")), row.text(QStringLiteral("NATUREZAACAO")),
            row.text(QStringLiteral("NROPROJATIV"))};
}

Prefix DspWriter::readPrefix(const DbRow& row, const QString& recordType) {
    const Prefix p = prefixOf(row);
    check(p.programa, recordType, kTable, QStringLiteral("PROGRAMA"));
    check(p.poder, recordType, kTable, QStringLiteral("PODER"));
    check(p.orgao, recordType, kTable, QStringLiteral("ORGAO"));
    check(p.funcao, recordType, kTable, QStringLiteral("FUNCAO"));
    check(p.subfuncao, recordType, kTable, QStringLiteral("SUBFUNCAO"));
    check(p.natureza, recordType, kTable, QStringLiteral("PROJATIV"));
    check(p.numero, recordType, kTable, QStringLiteral("PROJATIV"));
    return p;
}

// Every card of the selected entity with this classification. An element (or a source) may
// have several cards, one per sub-element; its movements are those of all of them. No card
// gives the empty card, whose sums find no row.
QStringList DspWriter::cards(Statement& lookup, const QStringList& params) {
    QStringList result;
    Cursor cursor = lookup.open(params);
    while (cursor.next()) {
        if (cursor.text(QStringLiteral("EMPRESA")) == empresa_)
            result << cursor.text(QStringLiteral("FICHA"));
    }
    if (result.isEmpty())
        result << QStringLiteral("");
    return result;
}

QStringList DspWriter::cardsOf(Card kind, const QStringList& params) {
    if (!setBased_) {
        Statement& lookup = kind == Card::Element  ? lookups_->elementCard
                            : kind == Card::Source ? lookups_->sourceCard
                                                   : lookups_->nullSourceCard;
        return cards(lookup, params);
    }
    const auto& index = kind == Card::Element  ? movements_.elementCards()
                        : kind == Card::Source ? movements_.sourceCards()
                                               : movements_.nullSourceCards();
    if (auto found = movements_.cards(index, params))
        return *found;
    return {QStringLiteral("")};
}

QString DspWriter::movementBlock(const QStringList& cards, const Decimal& totalOrcado,
                                 const QString& recordType) {
    struct Sum {
        Decimal value;
        bool found = false;
    };
    // One of the eight sums: the movement table (alterations or commitments) and the sign.
    enum class Table { Alterations, Commitments };
    enum class Sign { Positive, Negative };
    // Each card's sums found once for the eight sums.
    std::vector<const CardSums*> alterations, commitments;
    if (setBased_) {
        for (const QString& card : cards) {
            alterations.push_back(movements_.alterations(card));
            commitments.push_back(movements_.commitments(card));
        }
    }
    auto sumsOf = [&](Table table, qsizetype i) {
        return table == Table::Alterations ? alterations[size_t(i)] : commitments[size_t(i)];
    };
    auto period = [&](Table table, Sign sign, Statement* s, const char* column) {
        Sum sum;
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const QString& card = cards[i];
            std::optional<Decimal> value;
            if (!setBased_) {
                const auto row = monthly_ ? s->first({c_.Mes, card}) : s->first(QStringList{card});
                if (row)
                    value = row->value(QLatin1String(column)).toDecimal();
            } else if (const CardSums* sums = sumsOf(table, i)) {
                value = sign == Sign::Positive ? sums->periodPos : sums->periodNeg;
            }
            if (value) {
                sum.found = true;
                sum.value = sum.value + *value;
            }
        }
        return sum;
    };
    auto before = [&](Table table, Sign sign, Statement* s, const char* column) {
        Decimal total;
        for (qsizetype i = 0; i < cards.size(); ++i) {
            if (!setBased_) {
                if (const auto row = s->first({limit_, cards[i]}))
                    total = total + row->value(QLatin1String(column)).toDecimal();
            } else if (const CardSums* sums = sumsOf(table, i)) {
                total = total + (sign == Sign::Positive ? sums->beforePos : sums->beforeNeg);
            }
        }
        return total;
    };
    Lookups* l = lookups_ ? &*lookups_ : nullptr;
    auto st = [&](Statement Lookups::*member) { return l ? &(l->*member) : nullptr; };
    const Sum supl =
        period(Table::Alterations, Sign::Positive, st(&Lookups::supplements), "VRACRESCIMOS");
    const Sum red =
        period(Table::Alterations, Sign::Negative, st(&Lookups::reductions), "VRREDUCOES");
    const Decimal accumulated = ExpenseAmounts::accumulatedTotal(
        totalOrcado,
        before(Table::Alterations, Sign::Positive, st(&Lookups::supplementsBefore), "VRACRESCIMOS"),
        before(Table::Alterations, Sign::Negative, st(&Lookups::reductionsBefore), "VRREDUCAO"),
        before(Table::Commitments, Sign::Positive, st(&Lookups::commitmentsBefore), "VLEMPENHO"),
        before(Table::Commitments, Sign::Negative, st(&Lookups::cancellationsBefore), "VLANULA"));
    const Sum emp =
        period(Table::Commitments, Sign::Positive, st(&Lookups::commitments), "VLEMPENHO");
    const Sum anul =
        period(Table::Commitments, Sign::Negative, st(&Lookups::cancellations), "VLANULA");

    const QString desald = QStringLiteral("DESALD"), despes = QStringLiteral("DESPES");
    const QString valor = QStringLiteral("VALOR"), vadem = QStringLiteral("VADEM");
    auto movement = [&](const Sum& s, const QString& table, const QString& field) {
        return ExpenseAmounts::movement(s.found,
                                        s.found ? money(s.value, recordType, table, field) : "");
    };
    return ExpenseAmounts::amount13(money(totalOrcado, recordType, kTable, "DOTAC")) +
           movement(supl, desald, valor) + movement(red, desald, valor) +
           ExpenseAmounts::amount13(money(accumulated, recordType, kTable, "DOTAC")) +
           movement(emp, despes, vadem) + movement(anul, despes, vadem);
}

// The rows a per-action query gives for the key, read from its grouped reading of every action
// where that can tell them.
std::vector<DbRow> DspWriter::rowsOf(Statement& perAction, const KeyedRows& all,
                                     const QStringList& key) {
    return all.groupsOr(perAction, key, QStringList{empresa_} + key, setBased_);
}

void DspWriter::run() {
    const std::vector<DbRow> actions = actions_.rows({empresa_});
    c_.p1().reset(int(actions.size()) + 1);
    const QString r10 = QStringLiteral("10");
    for (const DbRow& action : actions) {
        const Prefix prefix = readPrefix(action, r10);
        const QString unidade = action.text(QStringLiteral("DESCUNIDADEORC")).left(25);
        const QString projativ = action.text(QStringLiteral("DESCPROJATIV")).left(200);
        check(unidade, r10, QStringLiteral("TABORGAO"), QStringLiteral("NOME"));
        check(projativ, r10, QStringLiteral("TABPROJATIV"), QStringLiteral("NOME"));
        RecordCheck fields(c_, r10);
        const QString codes = prefix.text(fields);
        write(codes + Fields::text(unidade, 25) + Fields::text(projativ, 200) +
              ExpenseAmounts::amount13(money(action.value(QStringLiteral("TOTALACAO")).toDecimal(),
                                             r10, kTable, QStringLiteral("DOTAC"))));

        for (const DbRow& element : rowsOf(elements_, allElements_, prefix.values()))
            writeElement(action, element);
        c_.p1().step();
    }
    c_.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(255) +
                             Fields::sequence(c_.SeqRegistro));
    c_.p1().step();
}

void DspWriter::writeElement(const DbRow& action, const DbRow& element) {
    const QString r11 = QStringLiteral("11");
    const Prefix prefix = readPrefix(element, r11);
    const QString elementodespesa = element.text(QStringLiteral("ELEMENTODESPESA"));
    // The card is looked up by the codes as stored, so that an organ stored "1" finds its card.
    const QStringList lookup = {prefix.programa, prefix.poder,     prefix.orgao,
                                prefix.funcao,   prefix.subfuncao, prefix.natureza + prefix.numero,
                                elementodespesa};
    const QString block =
        movementBlock(cardsOf(Card::Element, lookup),
                      element.value(QStringLiteral("TOTALORCADO")).toDecimal(), r11);
    RecordCheck fields(c_, r11);
    const QString codes = prefix.text(fields);
    write(codes + fields.code(elementText(elementodespesa), 6, kTable, QStringLiteral("CATEC")) +
          block + Fields::vazio(154));

    const std::vector<DbRow> sources =
        rowsOf(sources_, allSources_, prefixOf(action).values() << elementodespesa);
    for (const DbRow& source : sources)
        writeSource(source);
}

void DspWriter::writeSource(const DbRow& source) {
    const QString r12 = QStringLiteral("12");
    const Prefix prefix = readPrefix(source, r12);
    const QString fonte = source.text(QStringLiteral("FONTEREC"));
    check(fonte, r12, kTable, QStringLiteral("FONGRUPO"));
    const QString elementodespesa = source.text(QStringLiteral("ELEMENTODESPESA"));
    const QStringList head = {prefix.programa, prefix.poder,     prefix.orgao,
                              prefix.funcao,   prefix.subfuncao, prefix.natureza + prefix.numero};
    const QStringList found =
        blank(fonte) ? cardsOf(Card::NullSource, head + QStringList{elementodespesa})
                     : cardsOf(Card::Source, head + QStringList{fonte, elementodespesa});
    const QString block =
        movementBlock(found, source.value(QStringLiteral("TOTALORCADO")).toDecimal(), r12);
    const QString element = elementText(elementodespesa);
    check(element, r12, kTable, QStringLiteral("CATEC"));
    RecordCheck fields(c_, r12);
    QString codes = prefix.text(fields);
    codes += fields.code(element, 6, kTable, QStringLiteral("CATEC"));
    codes += fields.number(fonte, 2, kTable, QStringLiteral("FONGRUPO"));
    write(codes + block + Fields::vazio(152));
}

}  // namespace

void BC_DSPMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.openFile(BalanceFiles::file("DSP"));
    DspWriter(c).run();
    c.arquivo().close();
}
