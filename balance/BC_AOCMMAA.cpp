#include "balance/BC_AOCMMAA.h"

#include <QHash>
#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "balance/CommitmentQueries.h"
#include "balance/RecordCheck.h"
#include "db/ComparedText.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "run/RunContext.h"

namespace {

#define AOC_ACTION                                                                              \
    "A.PROGRAMA AS CODPROGRAMA, A.PODER AS CODORGAO,A.ORGAO AS CODUNIDADE,A.FUNCAO AS "         \
    "CODFUNCAO,A.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS NATUREZAACAO," \
    "SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NROPROJATIV"
#define AOC_ELEMENT                                                                              \
    ",SUBSTRING(A.CATEC FROM 1 FOR 1)||SUBSTRING(A.CATEC FROM 3 FOR 1)||SUBSTRING(A.CATEC FROM " \
    "5 FOR 2)||SUBSTRING(A.CATEC FROM 8 FOR 2) AS ELEMENTO"

// The heads as stored: most with a blank after the first alias, the alteration and source
// queries without it.
const char* const kActionHead = "SELECT " AOC_ACTION;
const char* const kActionHeadTight =
    "SELECT A.PROGRAMA AS CODPROGRAMA,A.PODER AS CODORGAO,A.ORGAO AS CODUNIDADE,A.FUNCAO AS "
    "CODFUNCAO,A.SUBFUNCAO AS CODSUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS NATUREZAACAO,"
    "SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NROPROJATIV";

const char* const kJoin =
    " FROM DESDIS A INNER JOIN DESALD B ON B.FICHA = A.FICHA WHERE A.EMPRESA = ? ";

const char* const kActionKey =
    "AND PROGRAMA = ? AND PODER = ? AND ORGAO = ? AND FUNCAO = ? AND SUBFUNCAO = ? AND "
    "SUBSTRING(A.PROJATIV FROM 1 FOR 1) = ? AND SUBSTRING(A.PROJATIV FROM 2 FOR 4) = ? ";
const char* const kElementKey =
    "AND SUBSTRING(A.CATEC FROM 1 FOR 1)||SUBSTRING(A.CATEC FROM 3 FOR 1)||SUBSTRING(A.CATEC "
    "FROM 5 FOR 2)||SUBSTRING(A.CATEC FROM 8 FOR 2) = ? ";
// A card without source is written with two blanks and must still find its balances.
const char* const kSourceKey = "AND COALESCE(A.FONGRUPO, '') = ? ";
const char* const kExtra = "AND A.EXTRA = 'N' ";

const char* const kActionGrouping =
    "GROUP BY A.PROGRAMA,A.PODER,A.ORGAO,A.FUNCAO,A.SUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR "
    "1),SUBSTRING(A.PROJATIV FROM 2 FOR 4)";
const char* const kElementGrouping =
    ",SUBSTRING(A.CATEC FROM 1 FOR 1),SUBSTRING(A.CATEC FROM 3 FOR 1),SUBSTRING(A.CATEC FROM 5 "
    "FOR 2),SUBSTRING(A.CATEC FROM 8 FOR 2)";

// The grouped texts of the action and of the element, for the shape of a group.
const QStringList kActionTexts = KeyedRows::groupedTerms(QLatin1String(kActionGrouping));
const QStringList kElementTexts = KeyedRows::groupedTerms(QLatin1String(kElementGrouping));

const QString kAlterationSelect =
    QLatin1String(kActionHeadTight) +
    QStringLiteral(AOC_ELEMENT
                   ",SUM(B.VALOR) AS VRALTERACAO, B.DTLAN AS DTALTERACAO, "
                   "B.NLANC AS NUMEROALTERACAO, B.IE AS TIPOALTERACAO");
const QString kAlterationGrouping = QLatin1String(kActionGrouping) +
                                    QLatin1String(kElementGrouping) +
                                    QStringLiteral(",B.DTLAN,B.NLANC,B.IE");
const QString kSourceSelect =
    QLatin1String(kActionHeadTight) +
    QStringLiteral(AOC_ELEMENT ",A.FONGRUPO AS FONTE,SUM(B.VALOR) AS VLALTERACAO");
const QString kSourceGrouping = QLatin1String(kActionGrouping) + QLatin1String(kElementGrouping) +
                                QStringLiteral(",A.FONGRUPO");
const QString kLawSelect =
    QLatin1String(kActionHead) +
    QStringLiteral(", B.DECRETO AS LEI, B.DTLAN AS DTLEI, SUM(A.DOTAC) AS VALOR");
const QString kLawGrouping = QLatin1String(kActionGrouping) + QStringLiteral(",B.DECRETO,B.DTLAN");

const QString kDesdis = QStringLiteral("DESDIS");
const QString kDesald = QStringLiteral("DESALD");

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A month condition on the alteration date, with the values it binds.
struct Window {
    QString sql;
    QStringList params;
};

// The seven codes of an action, as read.
struct Action {
    QString programa, poder, orgao, funcao, subfuncao, natureza, numero;

    static Action of(const DbRow& row) {
        return {row.text(QStringLiteral("CODPROGRAMA")),  row.text(QStringLiteral("CODORGAO")),
                row.text(QStringLiteral("CODUNIDADE")),   row.text(QStringLiteral("CODFUNCAO")),
                row.text(QStringLiteral("CODSUBFUNCAO")), row.text(QStringLiteral("NATUREZAACAO")),
                row.text(QStringLiteral("NROPROJATIV"))};
    }
    QStringList values() const {
        return {programa, poder, orgao, funcao, subfuncao, natureza, numero};
    }
    // The seven codes, each in its field (RecordCheck::cardCodes).
    QString text(RecordCheck& check) const { return check.cardCodes(values(), false); }
};

// The cards of the entity that have an alteration in a window, each with its appropriation and
// the sum of the window's alterations: what every balance query of the file reads, read once.
const char* const kWindowCards =
    "SELECT A.PROGRAMA,A.PODER,A.ORGAO,A.FUNCAO,A.SUBFUNCAO,SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZA,SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS NUMERO,SUBSTRING(A.CATEC FROM 1 FOR 1) AS E1,"
    "SUBSTRING(A.CATEC FROM 3 FOR 1) AS E2,SUBSTRING(A.CATEC FROM 5 FOR 2) AS E3,SUBSTRING(A.CATEC "
    "FROM 8 FOR 2) AS E4,SUBSTRING(A.CATEC FROM 1 FOR 1)||SUBSTRING(A.CATEC FROM 3 FOR "
    "1)||SUBSTRING(A.CATEC FROM 5 FOR 2)||SUBSTRING(A.CATEC FROM 8 FOR 2) AS ELEMENTO,A.FONGRUPO,"
    "COALESCE(A.FONGRUPO, '') AS FONTE,A.DOTAC,B.VALOR FROM DESDIS A INNER JOIN (SELECT "
    "B.FICHA,SUM(B.VALOR) AS VALOR FROM DESALD B WHERE EXTRACT(YEAR FROM B.DTLAN) = ? ";
const char* const kWindowCardsTail =
    " GROUP BY B.FICHA) B ON B.FICHA = A.FICHA WHERE A.EMPRESA = ? AND A.EXTRA = 'N'";

// The balances of one window by action, by element and by source: SUM(A.DOTAC)+SUM(B.VALOR)
// over the cards of the key, which is null (zero in the file) when either sum is. A balance query
// compares the element and the source otherwise than it groups them (the element's four pieces
// joined; the source with null read as empty), so the cards of one key may fall into several
// groups, of which the query answers the first: such a key is left to the query itself.
class WindowBalances {
public:
    void load(Transaction& t, const QString& windowSql, const QStringList& params) {
        Statement s =
            t.prepare(QLatin1String(kWindowCards) + windowSql + QLatin1String(kWindowCardsTail));
        Cursor c = s.open(params);
        while (c.next()) {
            const DbRow& r = c.row();
            QStringList key;
            for (const char* column :
                 {"PROGRAMA", "PODER", "ORGAO", "FUNCAO", "SUBFUNCAO", "NATUREZA", "NUMERO"}) {
                const DbValue& v = r.value(QLatin1String(column));
                if (v.isNull())  // a null code equals nothing
                    break;
                key << comparedText(v.fieldText());
            }
            if (key.size() < 7)
                continue;
            QStringList group = key;
            add(key, group, r);
            const DbValue& elemento = r.value(QStringLiteral("ELEMENTO"));
            if (elemento.isNull())
                continue;
            key << comparedText(elemento.fieldText());
            for (const char* piece : {"E1", "E2", "E3", "E4"})
                group << comparedText(r.text(QLatin1String(piece)));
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

class AocWriter {
public:
    explicit AocWriter(RunContext& c);
    void run();

private:
    // Entries of the window joined with their cards: the period's alterations.
    Statement prepareEntries(const QString& select, const QString& keysAndGrouping) {
        return c_.transaction().prepareWhenUsed(
            select + QLatin1String(kJoin) + period_.sql +
            QStringLiteral(" AND EXTRACT(YEAR FROM B.DTLAN) = ? ") + keysAndGrouping);
    }
    // A balance: each card with an entry in the window counts its appropriation once, plus the
    // sum of the window's entries.
    Statement prepareBalance(const QString& select, const Window& w, const QString& keys,
                             const QString& grouping) {
        return c_.transaction().prepareWhenUsed(
            select +
            QStringLiteral(" FROM DESDIS A INNER JOIN (SELECT B.FICHA,SUM(B.VALOR) AS VALOR FROM "
                           "DESALD B WHERE EXTRACT(YEAR FROM B.DTLAN) = ? ") +
            w.sql +
            QStringLiteral(" GROUP BY B.FICHA) B ON B.FICHA = A.FICHA WHERE A.EMPRESA = ? ") +
            keys + QLatin1String(kExtra) + grouping);
    }
    // The period's entries of every action at once: the per-action query without the action's
    // codes and with the shape of its grouped texts, its groups sorted by the action first.
    void loadEveryKey(KeyedRows* rows, const QString& select, const QString& grouping,
                      const QStringList& groupedTexts, bool byElement) {
        using K = KeyedRows::Kind;
        Statement s = prepareEntries(KeyedRows::withShape(select, groupedTexts),
                                     QLatin1String(kExtra) + grouping);
        std::vector<KeyedRows::Column> key = {{"CODPROGRAMA", K::Text},  {"CODORGAO", K::Text},
                                              {"CODUNIDADE", K::Text},   {"CODFUNCAO", K::Text},
                                              {"CODSUBFUNCAO", K::Text}, {"NATUREZAACAO", K::Text},
                                              {"NROPROJATIV", K::Text}};
        if (byElement)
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
        return QStringList{c_.Exercicio} + w.params + QStringList{empresa_} + keys;
    }
    void check(bool failed, const QString& recordType, const QString& table, const QString& field) {
        if (failed)
            c_.log_erro(recordType, c_.SeqRegistro, table, field, 1);
    }
    void checkAction(const Action& a, const QString& recordType);
    // The amount rule of this file: the regional separator stays; nothing read gives zero.
    QString amount(const std::optional<DbRow>& row, const char* column, const QString& recordType,
                   const QString& table, const QString& field);
    QString balance(Statement& s, const Window& w, const QStringList& keys, const char* column,
                    const QString& recordType) {
        if (setBased_) {
            const WindowBalances& b = &w == &upTo_ ? upToBalances_ : earlierBalances_;
            if (const auto value = b.balance(keys))
                return amountOf(*value, recordType, kDesdis, QStringLiteral("DOTAC"));
        }
        return amount(s.first(balanceParams(w, keys)), column, recordType, kDesdis,
                      QStringLiteral("DOTAC"));
    }
    QString amountOf(const Decimal& value, const QString& recordType, const QString& table,
                     const QString& field);
    void write(const QString& record) {
        c_.arquivo().writeRecord(record + Fields::sequence(c_.SeqRegistro));
        ++c_.SeqRegistro;
    }
    void writeAction(const DbRow& row);
    void writeAlteration(const DbRow& row);

    RunContext& c_;
    QString empresa_;
    // An entity without a code finds no card; the lookups keep that case.
    bool setBased_;
    Window period_, upTo_, earlier_;
    WindowBalances upToBalances_, earlierBalances_;
    KeyedRows everyAlteration_, everySource_, everyLaw_;
    Statement actions_, actionNow_, actionBefore_, alterations_, elementNow_, elementBefore_,
        sources_, sourceBefore_, sourceNow_, law_;
};

AocWriter::AocWriter(RunContext& c)
    : c_(c),
      empresa_(c.entity.text(QStringLiteral("EMPRESA"))),
      setBased_(c.setBasedReading && !empresa_.isEmpty()),
      period_(c.isMonthly()
                  ? Window{QStringLiteral("AND EXTRACT(MONTH FROM B.DTLAN) = ? "), {c.Mes}}
                  : Window{QStringLiteral("AND EXTRACT(MONTH FROM B.DTLAN) in (") +
                               c.quadrimesterMonths() + u')',
                           {}}),
      upTo_{QStringLiteral("AND EXTRACT(MONTH FROM B.DTLAN) <= ? "),
            {c.isMonthly() ? c.Mes
                           : QStringLiteral("%1").arg(c.quadrimesterFirstMonth().toInt() + 3, 2, 10,
                                                      QChar(u'0'))}},
      earlier_{QStringLiteral("AND EXTRACT(MONTH FROM B.DTLAN) < ? "),
               {c.isMonthly() ? c.Mes : c.quadrimesterFirstMonth()}},
      actions_(prepareEntries(QLatin1String(kActionHead),
                              QLatin1String(kExtra) + QLatin1String(kActionGrouping))),
      actionNow_(prepareBalance(
          QLatin1String(kActionHead) + QStringLiteral(",SUM(A.DOTAC)+SUM(B.VALOR) AS SALDOATUAL"),
          upTo_, QLatin1String(kActionKey), QLatin1String(kActionGrouping))),
      actionBefore_(prepareBalance(
          QLatin1String(kActionHead) + QStringLiteral(",SUM(A.DOTAC)+SUM(B.VALOR) AS SALDOANT"),
          earlier_, QLatin1String(kActionKey), QLatin1String(kActionGrouping))),
      alterations_(
          prepareEntries(kAlterationSelect,
                         QLatin1String(kActionKey) + QLatin1String(kExtra) + kAlterationGrouping)),
      elementNow_(
          prepareBalance(QLatin1String(kActionHead) +
                             QStringLiteral(AOC_ELEMENT ",SUM(A.DOTAC)+SUM(B.VALOR) AS SALDOATUAL"),
                         upTo_, QLatin1String(kActionKey) + QLatin1String(kElementKey),
                         QLatin1String(kActionGrouping) + QLatin1String(kElementGrouping))),
      elementBefore_(
          prepareBalance(QLatin1String(kActionHead) +
                             QStringLiteral(AOC_ELEMENT ",SUM(A.DOTAC)+SUM(B.VALOR) AS SALDOANT"),
                         earlier_, QLatin1String(kActionKey) + QLatin1String(kElementKey),
                         QLatin1String(kActionGrouping) + QLatin1String(kElementGrouping))),
      sources_(prepareEntries(kSourceSelect, QLatin1String(kActionKey) +
                                                 QLatin1String(kElementKey) +
                                                 QLatin1String(kExtra) + kSourceGrouping)),
      sourceBefore_(prepareBalance(
          QLatin1String(kActionHead) +
              QStringLiteral(AOC_ELEMENT ",A.FONGRUPO AS FONTE, SUM(A.DOTAC)+SUM(B.VALOR) AS "
                                         "SALDOANT"),
          earlier_,
          QLatin1String(kActionKey) + QLatin1String(kElementKey) + QLatin1String(kSourceKey),
          QLatin1String(kActionGrouping) + QLatin1String(kElementGrouping) +
              QStringLiteral(",A.FONGRUPO"))),
      sourceNow_(prepareBalance(
          QLatin1String(kActionHead) +
              QStringLiteral(AOC_ELEMENT ",A.FONGRUPO AS FONTE, SUM(A.DOTAC)+SUM(B.VALOR) AS "
                                         "SALDOATUAL"),
          upTo_, QLatin1String(kActionKey) + QLatin1String(kElementKey) + QLatin1String(kSourceKey),
          QLatin1String(kActionGrouping) + QLatin1String(kElementGrouping) +
              QStringLiteral(",A.FONGRUPO"))),
      law_(prepareEntries(kLawSelect,
                          QLatin1String(kActionKey) + QLatin1String(kExtra) + kLawGrouping)) {
    if (setBased_) {
        upToBalances_.load(c.transaction(), upTo_.sql, balanceParams(upTo_, {}));
        earlierBalances_.load(c.transaction(), earlier_.sql, balanceParams(earlier_, {}));
        const QStringList element = kActionTexts + kElementTexts;
        loadEveryKey(&everyAlteration_, kAlterationSelect, kAlterationGrouping,
                     element + QStringList{QStringLiteral("B.IE")}, false);
        loadEveryKey(&everySource_, kSourceSelect, kSourceGrouping,
                     element + QStringList{QStringLiteral("A.FONGRUPO")}, true);
        loadEveryKey(&everyLaw_, kLawSelect, kLawGrouping,
                     kActionTexts + QStringList{QStringLiteral("B.DECRETO")}, false);
    }
}

QString AocWriter::amount(const std::optional<DbRow>& row, const char* column,
                          const QString& recordType, const QString& table, const QString& field) {
    return amountOf(row ? row->value(QLatin1String(column)).toDecimal() : Decimal(), recordType,
                    table, field);
}

QString AocWriter::amountOf(const Decimal& value, const QString& recordType, const QString& table,
                            const QString& field) {
    return Fields::signedAmount(
        c_.arquivo().fixedAmount(value, 9, recordType, c_.SeqRegistro, table, field), 13);
}

void AocWriter::checkAction(const Action& a, const QString& recordType) {
    check(blank(a.programa), recordType, kDesdis, QStringLiteral("PROGRAMA"));
    check(blank(a.poder), recordType, kDesdis, QStringLiteral("PODER"));
    check(blank(a.orgao), recordType, kDesdis, QStringLiteral("ORGAO"));
    check(blank(a.funcao), recordType, kDesdis, QStringLiteral("FUNCAO"));
    check(blank(a.subfuncao), recordType, kDesdis, QStringLiteral("SUBFUNCAO"));
    check(blank(a.natureza), recordType, kDesdis, QStringLiteral("PROJATIV"));
    check(blank(a.numero), recordType, kDesdis, QStringLiteral("PROJATIV"));
}

void AocWriter::run() {
    const std::vector<DbRow> rows = actions_.rows(entryParams({}));
    c_.p1().reset(int(rows.size()) + 1);
    for (const DbRow& row : rows)
        writeAction(row);
    c_.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(75) +
                             Fields::sequence(c_.SeqRegistro));
    c_.p1().step();
}

void AocWriter::writeAction(const DbRow& row) {
    const QString r10 = QStringLiteral("10"), law = QStringLiteral("90-91");
    c_.p1().step();
    const Action action = Action::of(row);
    const QString now = balance(actionNow_, upTo_, action.values(), "SALDOATUAL", r10);
    const QString before = balance(actionBefore_, earlier_, action.values(), "SALDOANT", r10);
    checkAction(action, r10);
    RecordCheck fields(c_, r10);
    write(r10 + action.text(fields) + before + now + Fields::vazio(32));

    for (const DbRow& alteration : entries(alterations_, everyAlteration_, action.values()))
        writeAlteration(alteration);

    // The first of the law's groups, the lowest in the grouping's order.
    const std::optional<DbRow> lawRow =
        everyLaw_.firstGroupOr(law_, action.values(), entryParams(action.values()), setBased_);
    const QString valor = amount(lawRow, "VALOR", law, kDesdis, QStringLiteral("DOTAC"));
    const QString lei = lawRow ? lawRow->text(QStringLiteral("LEI")) : QString();
    check(blank(lei), law, kDesald, QStringLiteral("DECRETO"));
    const QString dtlei = lawRow ? lawRow->text(QStringLiteral("DTLEI")).left(8) : QString();
    check(blank(dtlei), law, kDesald, QStringLiteral("DTLAN"));
    const bool zero = !lawRow || lawRow->value(QStringLiteral("VALOR")).toDecimal().isZero();
    const QString type = zero ? QStringLiteral("91") : QStringLiteral("90");
    RecordCheck lawFields(c_, law);
    write(type + lawFields.number(lei, 6, kDesald, QStringLiteral("DECRETO")) +
          Fields::text(dtlei, 8) + valor + Fields::vazio(48));
}

void AocWriter::writeAlteration(const DbRow& row) {
    const QString r11 = QStringLiteral("11"), r12 = QStringLiteral("12");
    const Action action = Action::of(row);
    const QString elemento = row.text(QStringLiteral("ELEMENTO"));
    const QStringList keys = action.values() << elemento;
    const QString now = balance(elementNow_, upTo_, keys, "SALDOATUAL", r11);
    const QString before = balance(elementBefore_, earlier_, keys, "SALDOANT", r11);

    checkAction(action, r11);
    check(blank(elemento), r11, kDesdis, QStringLiteral("CATEC"));
    const QString date = row.text(QStringLiteral("DTALTERACAO")).left(8);
    check(blank(date), r11, kDesald, QStringLiteral("DTLAN"));
    const QString nlanc = row.text(QStringLiteral("NUMEROALTERACAO"));
    check(blank(nlanc), r11, kDesald, QStringLiteral("NLAN"));
    const QString ie = row.text(QStringLiteral("TIPOALTERACAO"));
    check(blank(ie), r11, kDesald, QStringLiteral("IE"));
    RecordCheck fields(c_, r11);
    QString record = r11 + action.text(fields);
    record += fields.code(elemento, 6, kDesdis, QStringLiteral("CATEC"));
    record += Fields::text(date, 8);
    record += fields.number(nlanc, 3, kDesald, QStringLiteral("NLAN"));
    record += fields.number(ie, 2, kDesald, QStringLiteral("IE"));
    record += amount(row, "VRALTERACAO", r11, kDesald, QStringLiteral("VALOR"));
    write(record + before + now);

    for (const DbRow& source : entries(sources_, everySource_, keys)) {
        const Action sa = Action::of(source);
        const QString se = source.text(QStringLiteral("ELEMENTO"));
        QString fonte = source.text(QStringLiteral("FONTE"));
        checkAction(sa, r12);
        check(blank(se), r12, kDesdis, QStringLiteral("CATEC"));
        check(blank(fonte), r12, kDesdis, QStringLiteral("FONGRUPO"));
        if (blank(fonte))
            fonte = QStringLiteral("  ");
        const QStringList sourceKeys = QStringList(keys) << fonte;
        const QString sBefore = balance(sourceBefore_, earlier_, sourceKeys, "SALDOANT", r12);
        const QString sNow = balance(sourceNow_, upTo_, sourceKeys, "SALDOATUAL", r12);
        RecordCheck sourceFields(c_, r12);
        QString sourceRecord = QStringLiteral("12") + sa.text(sourceFields);
        sourceRecord += sourceFields.code(se, 6, kDesdis, QStringLiteral("CATEC"));
        sourceRecord += sourceFields.code(fonte, 2, kDesdis, QStringLiteral("FONGRUPO"));
        sourceRecord += amount(source, "VLALTERACAO", r12, kDesald, QStringLiteral("VALOR"));
        write(sourceRecord + sBefore + sNow + Fields::vazio(11));
    }
}

}  // namespace

void BC_AOCMMAA(RunContext& c) {
    c.SeqRegistro = 1;
    c.openFile(BalanceFiles::file("AOC"));
    AocWriter(c).run();
    c.arquivo().close();
}
