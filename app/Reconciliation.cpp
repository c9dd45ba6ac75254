#include "app/Reconciliation.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <map>
#include <optional>

#include "app/FileRecords.h"
#include "balance/BalanceFiles.h"
#include "db/Transaction.h"
#include "output/EnvironmentError.h"
#include "run/RunContext.h"

namespace {

using Severity = Finding::Severity;

// The values a query is bound with, in the order of its "?".
enum class Param { Entity, First, Last, Year, LastDay };

// The card B of each row, joined on its primary key: it neither leaves out a row whose card
// exists nor counts one twice. The cards each file reads: the budgetary ones, those of the
// commitments of earlier years kept on the 3211 account, and for the liquidation files both.
const QString kCard = QStringLiteral(" JOIN DESDIS B ON B.FICHA = A.FICHA");
const QString kBudgetCard = QStringLiteral("B.EMPRESA = ? AND B.EXTRA = 'N'");
const QString kRemainderCard =
    QStringLiteral("B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211'");
const QString kLiquidationCard =
    QStringLiteral("B.EMPRESA = ? AND (B.EXTRA = 'N' OR (%1))").arg(kRemainderCard);

// Revenue cards of the budget: the extra-budgetary ones (retentions) have no heading in RECTAB
// and are reported by the extra-budgetary file.
const QString kBudgetRevenue = QStringLiteral("COALESCE(EXTRA, 'N') <> 'S'");

QString inPeriod(const QString& column) {
    return QStringLiteral("EXTRACT(MONTH FROM %1) BETWEEN ? AND ?").arg(column);
}
QString before(const QString& column) {
    return QStringLiteral("EXTRACT(MONTH FROM %1) < ?").arg(column);
}
QString ofYear(const QString& column) {
    return QStringLiteral("EXTRACT(YEAR FROM %1) = ?").arg(column);
}

// A field's total over the file's records of one type, against one query's single value.
struct TotalRule {
    const char* file;
    const char* record;
    const char* field;
    QString sql;
    std::vector<Param> params;
};

// Rows of the period that no record of the file reports. The query names what it can of FICHA,
// EMPENHO, DATA, VALOR and DETALHE; `what` says why the row is left out, with %1 for DETALHE.
struct MissingRule {
    const char* file;
    QString sql;
    std::vector<Param> params;
    const char* what;
};

// A parent record's amount against the sum of its children's, between one parent and the next
// record of its level or above.
struct NestedRule {
    const char* file;
    const char* parent;
    const char* parentField;
    const char* child;
    const char* childField;
};

const std::vector<TotalRule>& totalRules() {
    using P = Param;
    static const std::vector<TotalRule> rules = [] {
        const QString allotted =
            QStringLiteral("SELECT SUM(DOTAC) FROM DESDIS WHERE EMPRESA = ? AND EXTRA = 'N'");
        // Entries of the budget cards in the period, of one sign; with the year for the files
        // whose queries ask for it.
        const auto budget = [](const char* column, const char* table, const char* date,
                               const char* sign, bool year) {
            const QString d = QStringLiteral("A.") + QLatin1String(date);
            return QStringLiteral("SELECT SUM(A.%1) FROM %2 A%3 WHERE %4%5 AND A.%1 %6 0 AND %7")
                .arg(QLatin1String(column), QLatin1String(table), kCard, inPeriod(d),
                     year ? QStringLiteral(" AND ") + ofYear(d) : QString(), QLatin1String(sign),
                     kBudgetCard);
        };
        const QString accumulated =
            QStringLiteral(
                "SELECT COALESCE((%1), 0) + COALESCE((SELECT SUM(A.VALOR) FROM DESALD A%2 WHERE "
                "%3 AND %5), 0) + COALESCE((SELECT SUM(A.VADEM) FROM DESPES A%2 WHERE %4 AND %5), "
                "0) FROM RDB$DATABASE")
                .arg(allotted, kCard, before(QStringLiteral("A.DTLAN")),
                     before(QStringLiteral("A.DATAE")), kBudgetCard);
        const QString liquidated =
            QStringLiteral(
                "SELECT SUM(A.VADEM) FROM VIEWLIQ A%1 WHERE %2 AND %3 AND A.VADEM > 0 "
                "AND %4")
                .arg(kCard, inPeriod(QStringLiteral("A.DATAE")), ofYear(QStringLiteral("A.DATAE")),
                     kLiquidationCard);
        // Cancelled liquidations of the period on budget cards, and on the cards of earlier
        // years' commitments every one up to the period's last day.
        const QString unliquidated =
            QStringLiteral(
                "SELECT SUM(A.VADEM) FROM VIEWLIQ A%1 WHERE A.VADEM < 0 AND "
                "B.EMPRESA = ? AND ((%2 AND %3 AND B.EXTRA = 'N') OR (A.DATAE <= ? "
                "AND %4))")
                .arg(kCard, inPeriod(QStringLiteral("A.DATAE")), ofYear(QStringLiteral("A.DATAE")),
                     kRemainderCard);
        // Payment shares of the period, of every card of the entity, through their commitment.
        const auto paid = [](const char* sign) {
            return QStringLiteral(
                       "SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R JOIN DESPES A ON "
                       "A.PKEMP = R.PKEMP%1 WHERE %2 AND %3 AND R.VALOR %4 0 AND "
                       "B.EMPRESA = ?")
                .arg(kCard, inPeriod(QStringLiteral("R.DTLAN")), ofYear(QStringLiteral("R.DTLAN")),
                     QLatin1String(sign));
        };
        const QString committed = budget("VADEM", "DESPES", "DATAE", ">", true);
        const QString cancelled = budget("VADEM", "DESPES", "DATAE", "<", true);
        const std::vector<P> period = {P::First, P::Last, P::Entity};
        return std::vector<TotalRule>{
            {"REC",
             "10",
             "VLPREVISTO",
             QStringLiteral("SELECT SUM(TOTOR) FROM RECDIS WHERE EMPRESA = ? AND %1")
                 .arg(kBudgetRevenue),
             {P::Entity}},
            {"DSP", "10", "TOTALACAO", allotted, {P::Entity}},
            {"DSP", "12", "TOTALORCADO", allotted, {P::Entity}},
            {"DSP", "12", "VRACRESCIMOS", budget("VALOR", "DESALD", "DTLAN", ">=", false), period},
            {"DSP", "12", "VRREDUCOES", budget("VALOR", "DESALD", "DTLAN", "<", false), period},
            {"DSP",
             "12",
             "VRACUMULADO",
             accumulated,
             {P::Entity, P::First, P::Entity, P::First, P::Entity}},
            {"DSP", "12", "VLEMPENHO", budget("VADEM", "DESPES", "DATAE", ">=", false), period},
            {"DSP", "12", "VLANULA", budget("VADEM", "DESPES", "DATAE", "<", false), period},
            {"EMP", "10", "VLRBRUTO", committed, {P::First, P::Last, P::Year, P::Entity}},
            {"EMP", "11", "VALOR", committed, {P::First, P::Last, P::Year, P::Entity}},
            {"ANL", "10", "VLRBRUTO", cancelled, {P::First, P::Last, P::Year, P::Entity}},
            {"LQD", "10", "VALORLIQ", liquidated, {P::First, P::Last, P::Year, P::Entity}},
            {"ALQ",
             "10",
             "VALORLIQ",
             unliquidated,
             {P::Entity, P::First, P::Last, P::Year, P::LastDay}},
            {"OPS", "10", "VALOR", paid(">"), {P::First, P::Last, P::Year, P::Entity}},
            {"AOP", "10", "VALOR", paid("<"), {P::First, P::Last, P::Year, P::Entity}},
        };
    }();
    return rules;
}

const std::vector<MissingRule>& missingRules() {
    using P = Param;
    static const std::vector<MissingRule> rules = [] {
        const QString periodEntries = inPeriod(QStringLiteral("A.DATAE")) +
                                      QStringLiteral(" AND ") + ofYear(QStringLiteral("A.DATAE"));
        const QString paymentsOfPeriod = inPeriod(QStringLiteral("R.DTLAN")) +
                                         QStringLiteral(" AND ") +
                                         ofYear(QStringLiteral("R.DTLAN"));
        return std::vector<MissingRule>{
            {"REC",
             QStringLiteral("SELECT A.FICHA, A.CODRE AS DETALHE, A.TOTOR AS VALOR FROM RECDIS A "
                            "WHERE A.EMPRESA = ? AND %1 AND NOT EXISTS (SELECT 1 FROM RECTAB B "
                            "WHERE B.CODRE = A.CODRE)")
                 .arg(kBudgetRevenue),
             {P::Entity},
             "a ficha de receita não entra no REC: a receita \"%1\" não está em RECTAB"},
            {"DSP",
             QStringLiteral("SELECT A.FICHA, A.PROJATIV AS DETALHE, A.DOTAC AS VALOR FROM DESDIS A "
                            "WHERE A.EMPRESA = ? AND A.EXTRA = 'N' AND NOT EXISTS (SELECT 1 FROM "
                            "TABPROJATIV C WHERE C.PROJATIV = A.PROJATIV)"),
             {P::Entity},
             "a ficha não entra no DSP: a ação \"%1\" não está em TABPROJATIV"},
            {"DSP",
             QStringLiteral("SELECT A.FICHA, A.PODER || '.' || A.ORGAO AS DETALHE, A.DOTAC AS "
                            "VALOR FROM DESDIS A WHERE A.EMPRESA = ? AND A.EXTRA = 'N' AND NOT "
                            "EXISTS (SELECT 1 FROM TABORGAO B WHERE B.PODER = A.PODER AND "
                            "B.ORGAO = A.ORGAO)"),
             {P::Entity},
             "a ficha não entra no DSP: a unidade \"%1\" não está em TABORGAO"},
            {"EMP",
             QStringLiteral("SELECT A.FICHA, A.NEMPG AS EMPENHO, A.VADEM AS VALOR FROM DESPES A%1 "
                            "WHERE A.DATAE IS NULL AND A.VADEM > 0 AND %2")
                 .arg(kCard, kBudgetCard),
             {P::Entity},
             "o empenho não tem data e não entra em nenhum EMP"},
            {"EMP",
             QStringLiteral("SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS VALOR "
                            "FROM DESPES A WHERE A.VADEM > 0 AND %1 AND NOT EXISTS (SELECT 1 FROM "
                            "DESDIS B WHERE B.FICHA = A.FICHA)")
                 .arg(periodEntries),
             {P::First, P::Last, P::Year},
             "o empenho não entra no EMP: a ficha não está em DESDIS"},
            {"EMP",
             QStringLiteral(
                 "SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS "
                 "VALOR, A.CODIF AS DETALHE FROM DESPES A%3 WHERE A.VADEM > 0 AND %1 AND "
                 "%2 AND NOT EXISTS (SELECT 1 FROM DESFOR C WHERE C.CODIF = A.CODIF)")
                 .arg(periodEntries, kBudgetCard, kCard),
             {P::First, P::Last, P::Year, P::Entity},
             "o empenho não entra no EMP: o credor \"%1\" não está em DESFOR"},
            {"ANL",
             QStringLiteral(
                 "SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS "
                 "VALOR, A.CODIF AS DETALHE FROM DESPES A%3 WHERE A.VADEM < 0 AND %1 AND "
                 "%2 AND NOT EXISTS (SELECT 1 FROM DESFOR C WHERE C.CODIF = A.CODIF)")
                 .arg(periodEntries, kBudgetCard, kCard),
             {P::First, P::Last, P::Year, P::Entity},
             "a anulação não entra no ANL: o credor \"%1\" não está em DESFOR"},
            {"ALQ",
             QStringLiteral(
                 "SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS VALOR "
                 "FROM VIEWLIQ A%3 WHERE A.VADEM < 0 AND %1 AND %2 AND NOT EXISTS (SELECT "
                 "1 FROM DESPES E WHERE E.PKEMP = A.PKEMP)")
                 .arg(periodEntries, kBudgetCard, kCard),
             {P::First, P::Last, P::Year, P::Entity},
             "a anulação de liquidação não entra no ALQ: o empenho não está em DESPES"},
            {"OPS",
             QStringLiteral("SELECT R.NEMPG AS EMPENHO, R.ORDPG AS DETALHE, R.DTLAN AS DATA, "
                            "R.VALOR FROM RATEIO_PAGAMENTO R WHERE R.VALOR > 0 AND %1 AND NOT "
                            "EXISTS (SELECT 1 FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA "
                            "WHERE A.PKEMP = R.PKEMP)")
                 .arg(paymentsOfPeriod),
             {P::First, P::Last, P::Year},
             "o pagamento da ordem %1 não entra em nenhum OPS: o empenho pago ou a sua ficha não "
             "está no banco de dados"},
            {"AOP",
             QStringLiteral("SELECT R.NEMPG AS EMPENHO, R.ORDPG AS DETALHE, R.DTLAN AS DATA, "
                            "R.VALOR FROM RATEIO_PAGAMENTO R WHERE R.VALOR < 0 AND %1 AND NOT "
                            "EXISTS (SELECT 1 FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA "
                            "WHERE A.PKEMP = R.PKEMP)")
                 .arg(paymentsOfPeriod),
             {P::First, P::Last, P::Year},
             "a anulação da ordem %1 não entra em nenhum AOP: o empenho ou a sua ficha não está "
             "no banco de dados"},
            {"LQD",
             QStringLiteral(
                 "SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS VALOR "
                 "FROM VIEWLIQ A%3 WHERE A.VADEM > 0 AND %1 AND %2 AND NOT EXISTS (SELECT "
                 "1 FROM DESPES E WHERE E.PKEMP = A.PKEMP)")
                 .arg(periodEntries, kLiquidationCard, kCard),
             {P::First, P::Last, P::Year, P::Entity},
             "a liquidação não entra no LQD: o empenho liquidado não está em DESPES"},
            {"LQD",
             QStringLiteral("SELECT A.FICHA, A.NEMPG AS EMPENHO, A.DATAE AS DATA, A.VADEM AS VALOR "
                            "FROM VIEWLIQ A%3 WHERE A.VADEM > 0 AND %1 AND %2 AND EXISTS (SELECT 1 "
                            "FROM DESPES E WHERE E.PKEMP = A.PKEMP AND E.DATAE IS NULL)")
                 .arg(periodEntries, kLiquidationCard, kCard),
             {P::First, P::Last, P::Year, P::Entity},
             "a liquidação é de um empenho sem data, que nenhum EMP informa"},
            {"LQD",
             QStringLiteral("SELECT A.FICHA, A.NEMPG AS EMPENHO, A.VADEM AS VALOR FROM VIEWLIQ A%1 "
                            "WHERE A.DATAE IS NULL AND A.VADEM > 0 AND %2")
                 .arg(kCard, kLiquidationCard),
             {P::Entity},
             "a liquidação não tem data e não entra em nenhum LQD"},
        };
    }();
    return rules;
}

const std::vector<NestedRule>& nestedRules() {
    static const std::vector<NestedRule> rules = {
        {"DSP", "10", "TOTALACAO", "11", "TOTALORCADO"},
        {"DSP", "11", "TOTALORCADO", "12", "TOTALORCADO"},
        {"EMP", "10", "VLRBRUTO", "11", "VALOR"},
    };
    return rules;
}

QStringList bound(const std::vector<Param>& params, const Reconciliation::Period& p) {
    QStringList out;
    for (Param param : params) {
        switch (param) {
            case Param::Entity:
                out << p.empresa;
                break;
            case Param::First:
                out << p.firstMonth();
                break;
            case Param::Last:
                out << p.lastMonth();
                break;
            case Param::Year:
                out << p.exercicio;
                break;
            case Param::LastDay: {
                const QDate first(p.exercicio.toInt(), p.lastMonth().toInt(), 1);
                out << first.addDays(first.daysInMonth() - 1).toString(Qt::ISODate);
                break;
            }
        }
    }
    return out;
}

// A delivered file's lines, without their line ends.
// A file of the delivery, its records read against its layout.
struct DeliveredFile {
    QString name;
    std::vector<FileRecord> records;

    // The field of a record as an amount; nothing for a record of another type, too short, or a
    // text that is not one (the layout check reports those).
    std::optional<Decimal> amount(size_t line, const char* recordType, const char* field) const {
        if (!isType(line, recordType) || !records[line].layout || !records[line].fieldNamed(field))
            return std::nullopt;
        return FileRecords::amount(records[line].field(field));
    }
    bool isType(size_t line, const char* recordType) const {
        return records[line].text.startsWith(QLatin1String(recordType));
    }
};

std::optional<DeliveredFile> readFile(const QString& folder, const QString& code,
                                      const Reconciliation::Period& p) {
    const QString wanted = code + p.mes + p.twoDigitYear() + QStringLiteral(".TXT");
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw EnvironmentError(
                QStringLiteral("Não foi possível ler o arquivo %1: %2")
                    .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        return DeliveredFile{name, FileRecords::read(*BalanceFiles::layout(code), f.readAll())};
    }
    return std::nullopt;
}

QString withDetail(const QString& what, const QString& detail) {
    return what.contains(QLatin1String("%1")) ? what.arg(detail) : what;
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

class Checker {
public:
    Checker(Transaction& t, const Reconciliation::Period& p, const QString& folder)
        : t_(t), p_(p), folder_(folder) {}

    Reconciliation::Result run() {
        for (const char* code : {"REC", "DSP", "EMP", "ANL", "LQD", "ALQ", "OPS", "AOP"}) {
            const std::optional<DeliveredFile> file =
                readFile(folder_, QString::fromLatin1(code), p_);
            if (!file)
                continue;
            for (const TotalRule& r : totalRules())
                if (qstrcmp(r.file, code) == 0)
                    total(*file, r);
            for (const NestedRule& r : nestedRules())
                if (qstrcmp(r.file, code) == 0)
                    nested(*file, r);
            for (const MissingRule& r : missingRules())
                if (qstrcmp(r.file, code) == 0)
                    missing(*file, r);
        }
        return std::move(result_);
    }

private:
    void total(const DeliveredFile& file, const TotalRule& r) {
        Reconciliation::Total t{file.name, QLatin1String(r.record), QLatin1String(r.field), {}, {}};
        for (size_t i = 0; i < file.records.size(); ++i)
            if (const std::optional<Decimal> d = file.amount(i, r.record, r.field))
                t.fileTotal = t.fileTotal + *d;
        t.databaseTotal = databaseTotal(r);
        if (!t.agrees())
            warn(file.name, 0, t.field,
                 QStringLiteral("a soma de %1 dos registros \"%2\" é %3 no arquivo e %4 no banco "
                                "de dados (diferença %5)")
                     .arg(t.field, t.recordType, Reconciliation::amountText(t.fileTotal),
                          Reconciliation::amountText(t.databaseTotal),
                          Reconciliation::amountText(t.difference())),
                 {});
        result_.totals.push_back(std::move(t));
    }

    // Two fields that total the same rows share one query.
    Decimal databaseTotal(const TotalRule& r) {
        const QStringList params = bound(r.params, p_);
        const QString key = r.sql + u'\n' + params.join(u'\n');
        const auto known = totals_.find(key);
        if (known != totals_.end())
            return known->second;
        Decimal total;
        if (const std::optional<DbRow> row = t_.first(r.sql, params))
            total = row->at(0).toDecimal();
        totals_.emplace(key, total);
        return total;
    }

    void nested(const DeliveredFile& file, const NestedRule& r) {
        const int parentLevel = QByteArray(r.parent).toInt();
        int parentLine = -1;
        Decimal sum;
        const auto close = [&] {
            if (parentLine < 0)
                return;
            const Decimal own =
                file.amount(size_t(parentLine), r.parent, r.parentField).value_or(Decimal());
            if (!(own == sum))
                warn(file.name, parentLine + 1, QLatin1String(r.parentField),
                     QStringLiteral("%1 do registro \"%2\" é %3, mas a soma de %4 dos seus "
                                    "registros \"%5\" é %6 (diferença %7)")
                         .arg(QLatin1String(r.parentField), QLatin1String(r.parent),
                              Reconciliation::amountText(own), QLatin1String(r.childField),
                              QLatin1String(r.child), Reconciliation::amountText(sum),
                              Reconciliation::amountText(own + -sum)),
                     file.records[size_t(parentLine)].text);
            parentLine = -1;
        };
        for (size_t i = 0; i < file.records.size(); ++i) {
            const int level = file.records[i].type().toInt();
            if (file.isType(i, r.child)) {
                if (parentLine >= 0)
                    sum = sum + file.amount(i, r.child, r.childField).value_or(Decimal());
                continue;
            }
            if (level <= parentLevel || level == 99)
                close();
            if (file.isType(i, r.parent)) {
                parentLine = int(i);
                sum = Decimal();
            }
        }
        close();
    }

    void missing(const DeliveredFile& file, const MissingRule& r) {
        for (const DbRow& row : t_.prepare(r.sql).rows(bound(r.params, p_))) {
            QStringList keys;
            const auto has = [&](const char* name) {
                return row.has(QLatin1String(name)) && !row.value(QLatin1String(name)).isNull();
            };
            if (has("FICHA"))
                keys << QStringLiteral("ficha %1").arg(row.text(QStringLiteral("FICHA")));
            if (has("EMPENHO"))
                keys << QStringLiteral("empenho %1").arg(row.text(QStringLiteral("EMPENHO")));
            if (has("DATA"))
                keys << QStringLiteral("data %1").arg(
                    dateText(row.value(QStringLiteral("DATA")).toDate()));
            if (has("VALOR"))
                keys << QStringLiteral("valor %1")
                            .arg(Reconciliation::amountText(
                                row.value(QStringLiteral("VALOR")).toDecimal()));
            const QString detail = row.has(QStringLiteral("DETALHE"))
                                       ? row.text(QStringLiteral("DETALHE")).trimmed()
                                       : QString();
            warn(file.name, 0, has("FICHA") ? QStringLiteral("FICHA") : QStringLiteral("EMPENHO"),
                 QStringLiteral("%1 (%2)").arg(withDetail(QString::fromUtf8(r.what), detail),
                                               keys.join(QStringLiteral(", "))),
                 {});
        }
    }

    void warn(const QString& file, int line, const QString& field, const QString& message,
              const QString& record) {
        result_.findings.push_back({Severity::Warning, QString::fromLatin1(Reconciliation::kRule),
                                    file, line, field, message, LayoutCheck::printable(record)});
    }

    Transaction& t_;
    const Reconciliation::Period& p_;
    QString folder_;
    Reconciliation::Result result_;
    std::map<QString, Decimal> totals_;
};

}  // namespace

QString Reconciliation::Period::firstMonth() const {
    return ReportingPeriod(mes.toInt(), monthly).firstMonth();
}

QString Reconciliation::Period::lastMonth() const {
    return ReportingPeriod(mes.toInt(), monthly).months().last();
}

Reconciliation::Result Reconciliation::check(RunContext& context, const QString& folder) {
    Period p;
    p.empresa = context.entity.text(QStringLiteral("EMPRESA"));
    p.exercicio = context.Exercicio;
    p.mes = context.Mes;
    p.monthly = context.isMonthly();
    return check(context.transaction(), p, folder);
}

Reconciliation::Result Reconciliation::check(Transaction& transaction, const Period& period,
                                             const QString& folder) {
    return Checker(transaction, period, folder).run();
}

QString Reconciliation::amountText(const Decimal& value) {
    return value.fixedText(18, u',');
}
