#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/Continuity.h"
#include "app/DeliveryCheck.h"
#include "app/DeliveryComparison.h"
#include "app/DeliveryFiles.h"
#include "app/DeliveryReport.h"
#include "app/FileRecords.h"
#include "cli/CommandLine.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "output/NumberFormat.h"
#include "schema/DemoInstallation.h"
#include "support/DemoFixture.h"
#include "support/QtPrinters.h"

namespace {

// The demo's entities: the prefecture (court organ 2, EMPRESA 1) reports monthly, the health fund
// (organ 4, EMPRESA 3) by four-month period.
struct Entity {
    const char* organ;
    const char* empresa;
    bool fourMonthly;
};
const Entity kPrefecture{"2", "1", false};
const Entity kHealthFund{"4", "3", true};

// A demo installation of its own for each test, as the tests change its database.
class DemoDeliveries : public DemoFixture {
protected:
    // The balance files of the entity and month into the folder, optionally packed.
    void exportMonth(const Entity& e, int month, const QString& to, bool pack = false) {
        DemoFixture::exportMonth(QString::fromLatin1(e.organ), month, to, pack);
    }

    static Continuity::Period period(const Entity& e, int month) {
        return {month, 2009, e.fourMonthly};
    }
};

// The entity's first expense card that the expenditure file reports (its action and unit are in
// their tables), and the first revenue card.
const char* const kFirstExpenseCard =
    "SELECT FIRST 1 A.FICHA FROM DESDIS A INNER JOIN TABORGAO B ON B.PODER = A.PODER AND "
    "B.ORGAO = A.ORGAO INNER JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV WHERE A.EMPRESA = ? "
    "AND A.EXTRA = 'N' ORDER BY A.FICHA";
const char* const kFirstRevenueCard =
    "SELECT FIRST 1 A.FICHA FROM RECDIS A INNER JOIN RECTAB B ON B.CODRE = A.CODRE WHERE "
    "A.EMPRESA = ? ORDER BY A.FICHA";

// "0309" for March of the demo's year.
QString monthYear(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("09");
}

struct BackdatedCase {
    const char* name;
    Entity entity;
    int previousMonth, month;
    const char* backdate;  // an entry of the previous period entered after its delivery; null: none
    const char* table;     // "DESPES" or "RECEIT"
    bool previousPacked;   // the previous delivery as its archive instead of its folder
    char separator;        // the decimal separator of the regional settings
};

void PrintTo(const BackdatedCase& c, std::ostream* os) {
    *os << c.name;
}

const BackdatedCase kBackdated[] = {
    {"MonthlyNothingEnteredSince", kPrefecture, 2, 3, nullptr, nullptr, true, ','},
    {"MonthlyNothingEnteredSincePoint", kPrefecture, 2, 3, nullptr, nullptr, false, '.'},
    {"MonthlyCommitmentBackdated", kPrefecture, 2, 3, "2009-02-10", "DESPES", true, ','},
    {"MonthlyReceiptBackdated", kPrefecture, 2, 3, "2009-02-10", "RECEIT", false, '.'},
    {"FourMonthlyNothingEnteredSince", kHealthFund, 4, 8, nullptr, nullptr, false, ','},
    {"FourMonthlyCommitmentBackdated", kHealthFund, 4, 6, "2009-03-10", "DESPES", false, '.'},
    {"FourMonthlyReceiptBackdated", kHealthFund, 3, 8, "2009-01-20", "RECEIT", true, ','},
};

class BackdatedEntries : public DemoDeliveries,
                         public ::testing::WithParamInterface<BackdatedCase> {};

// A delivery carries on from the one before unless something of the previous period was entered
// after that one was delivered: then exactly the amounts that entry moves break, by its value.
TEST_P(BackdatedEntries, BreakContinuityByTheirValue) {
    const BackdatedCase& c = GetParam();
    const QString before = folder(QStringLiteral("antes")), now = folder(QStringLiteral("agora"));
    NumberFormat::setDecimalSeparator(QChar::fromLatin1(c.separator));
    struct Reset {
        ~Reset() { NumberFormat::resetDecimalSeparator(); }
    } reset;
    exportMonth(c.entity, c.previousMonth, before, c.previousPacked);
    QString broken;
    if (c.backdate && QLatin1String(c.table) == QLatin1String("DESPES")) {
        const QString card = first(kFirstExpenseCard, {c.entity.empresa});
        ASSERT_FALSE(card.isEmpty());
        exec(
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG) VALUES ((SELECT "
            "MAX(PKEMP) + 1 FROM DESPES), ?, 999, ?, 777.77, 0)",
            {card, c.backdate});
        broken = QStringLiteral("DSP%1.TXT").arg(monthYear(c.month));
    } else if (c.backdate) {
        const QString card = first(kFirstRevenueCard, {c.entity.empresa});
        ASSERT_FALSE(card.isEmpty());
        exec("INSERT INTO RECEIT (FICHA, DTREC, DTLAN, VAREC) VALUES (?, ?, ?, 777.77)",
             {card, c.backdate, c.backdate});
        broken = QStringLiteral("REC%1.txt").arg(monthYear(c.month));
    }
    exportMonth(c.entity, c.month, now);
    const QString previous =
        c.previousPacked ? before + QStringLiteral("PREST%1.ZIP").arg(monthYear(c.previousMonth))
                         : before;
    const Continuity::Result r = Continuity::check(now, previous, period(c.entity, c.month));
    ASSERT_TRUE(r.checked) << r.reason.toStdString();
    // Something was compared in the revenue and the expenditure files.
    ASSERT_EQ(r.files.size(), 3u);
    EXPECT_GT(r.files[0].compared, 0) << r.files[0].file.toStdString();
    EXPECT_GT(r.files[1].compared, 0) << r.files[1].file.toStdString();
    if (!c.backdate) {
        for (const Finding& f : r.findings)
            ADD_FAILURE() << f.file.toStdString() << " " << f.line << " "
                          << f.message.toStdString();
        return;
    }
    ASSERT_FALSE(r.findings.empty());
    ASSERT_EQ(r.findings.size(), r.breaks.size());
    for (size_t i = 0; i < r.breaks.size(); ++i) {
        const Continuity::Break& b = r.breaks[i];
        const Finding& f = r.findings[i];
        EXPECT_EQ(b.file, broken);
        EXPECT_EQ(FileRecords::money(b.difference()), QStringLiteral("777,77"))
            << b.key.toStdString();
        EXPECT_EQ(f.rule, QLatin1String(Continuity::kRule));
        EXPECT_FALSE(f.blocking());
        EXPECT_EQ(f.file, broken);
        EXPECT_EQ(f.line, b.line);
        EXPECT_TRUE(f.message.contains(b.key));
        EXPECT_TRUE(f.message.contains(QStringLiteral("diferença 777,77")))
            << f.message.toStdString();
        EXPECT_TRUE(f.message.contains(FileRecords::money(b.expected)));
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, BackdatedEntries, ::testing::ValuesIn(kBackdated),
                         [](const ::testing::TestParamInfo<BackdatedCase>& info) {
                             return std::string(info.param.name);
                         });

// Every entity and every period of the demo year carries on from the one before, as a batch run
// lays them out: each run's previous delivery is found beside it.
TEST_F(DemoDeliveries, EveryPeriodOfTheDemoYearCarriesOn) {
    const QString out = folder(QStringLiteral("lote"));
    ASSERT_TRUE(QDir().mkpath(out));
    {
        QString o, e;
        QTextStream os(&o), es(&e);
        ASSERT_EQ(
            CommandLine::run({"--orgao", "todos", "--mes", "1-12", "--saida", out, "--balancete"},
                             paths_.settingsFile, os, es),
            0)
            << e.toStdString();
    }
    int compared = 0;
    for (const QString& sub : QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString organ = sub.section(u'_', 0, 0);
        const int month = sub.section(u'_', 1).toInt();
        const bool fourMonthly = organ.toInt() == 3 || organ.toInt() == 4;
        const Continuity::Period p{month, 2009, fourMonthly};
        const Continuity::Result r = Continuity::check(out + sub, QString(), p);
        SCOPED_TRACE(sub.toStdString());
        if (Continuity::previousMonths(p).empty()) {
            EXPECT_FALSE(r.checked);
            EXPECT_TRUE(r.findings.empty());
            continue;
        }
        ASSERT_TRUE(r.checked) << r.reason.toStdString();
        EXPECT_EQ(QDir(r.previousSource).dirName(),
                  QStringLiteral("%1_%2").arg(organ).arg(Continuity::previousMonths(p).front(), 2,
                                                         10, QLatin1Char('0')));
        for (const Continuity::FileSummary& f : r.files)
            compared += f.compared;
        for (const Finding& f : r.findings)
            ADD_FAILURE() << f.file.toStdString() << " " << f.line << " "
                          << f.message.toStdString();

        // Told from the folder alone, as `verificar` does: ORGAO.TXT says whether the entity
        // reports by month or by four-month period, so a four-month entity's month is not held
        // against another month of its own period.
        const Continuity::Result fromFiles = Continuity::checkFolder(out + sub, QString());
        EXPECT_EQ(fromFiles.checked, r.checked);
        EXPECT_EQ(fromFiles.previousSource, r.previousSource);
        for (const Finding& f : fromFiles.findings)
            ADD_FAILURE() << "from the files: " << f.file.toStdString() << " " << f.line << " "
                          << f.message.toStdString();
    }
    EXPECT_GT(compared, 0);
}

// A record longer than its type's (a value wider than its field, which the layout check reports
// as blocking) has its amounts out of place: continuity leaves it out instead of reading a break
// off its excess.
TEST_F(DemoDeliveries, ARecordOfAnotherLengthIsLeftOutOfTheContinuity) {
    const QString february = folder(QStringLiteral("fev")), march = folder(QStringLiteral("mar"));
    exportMonth(kPrefecture, 2, february);
    exportMonth(kPrefecture, 3, march);
    const Continuity::Period p{3, 2009, false};
    const Continuity::Result sound = Continuity::check(march, february, p);
    ASSERT_TRUE(sound.checked) << sound.reason.toStdString();
    ASSERT_TRUE(sound.findings.empty());

    // Every action record "10" of February one character longer, its balances pushed right.
    QFile file(february + QStringLiteral("AOC0209.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    int widened = 0;
    for (QByteArray& line : lines)
        if (line.startsWith("10")) {
            line.insert(19, '0');
            ++widened;
        }
    ASSERT_GT(widened, 0);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
    file.close();

    const Continuity::Result r = Continuity::check(march, february, p);
    ASSERT_TRUE(r.checked);
    for (const Finding& f : r.findings)
        ADD_FAILURE() << f.file.toStdString() << " " << f.line << " " << f.message.toStdString();
    int comparedBefore = 0, comparedAfter = 0;
    for (const Continuity::FileSummary& f : sound.files)
        comparedBefore += f.compared;
    for (const Continuity::FileSummary& f : r.files)
        comparedAfter += f.compared;
    EXPECT_LT(comparedAfter, comparedBefore) << "the widened records were compared";
}

TEST_F(DemoDeliveries, ComparingTwoDeliveriesOfAMonth) {
    const QString a = folder(QStringLiteral("a")), same = folder(QStringLiteral("mesma")),
                  b = folder(QStringLiteral("b"));
    exportMonth(kPrefecture, 3, a, true);
    exportMonth(kPrefecture, 3, same);

    // A March commitment of the prefecture changes its amount, and a new one is entered.
    const char* const marchCommitment =
        "SELECT FIRST 1 D.PKEMP, D.NEMPG, D.VADEM FROM DESPES D INNER JOIN DESDIS A ON A.FICHA = "
        "D.FICHA WHERE A.EMPRESA = ? AND EXTRACT(MONTH FROM D.DATAE) = 3 AND D.VADEM > 0 AND "
        "D.PKEMPA IS NULL AND (SELECT COUNT(*) FROM DESPES E WHERE E.NEMPG = D.NEMPG AND E.FICHA "
        "= D.FICHA) = 1 ORDER BY D.PKEMP";
    const QString pkemp = first(marchCommitment, {kPrefecture.empresa});
    ASSERT_FALSE(pkemp.isEmpty());
    const QString number = first("SELECT NEMPG FROM DESPES WHERE PKEMP = ?", {pkemp});
    exec("UPDATE DESPES SET VADEM = VADEM + 10 WHERE PKEMP = ?", {pkemp});
    exec(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF, PRODU) SELECT "
        "(SELECT MAX(PKEMP) + 1 FROM DESPES), FICHA, 4321, DATAE, 1234.56, 0, CODIF, PRODU FROM "
        "DESPES WHERE PKEMP = ?",
        {pkemp});
    exportMonth(kPrefecture, 3, b);

    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(CommandLine::run({"comparar", a, same}, QString(), o, e), 0) << out.toStdString();
    // A folder against the archive packed from it.
    EXPECT_EQ(
        CommandLine::run({"comparar", a + QStringLiteral("PREST0309.ZIP"), same}, QString(), o, e),
        0)
        << out.toStdString();
    out.clear();
    EXPECT_EQ(CommandLine::run({"comparar", a, b}, QString(), o, e), 1);

    const DeliveryComparison::Result r =
        DeliveryComparison::compare(DeliveryFiles::read(a), DeliveryFiles::read(b));
    const DeliveryComparison::File* emp = nullptr;
    for (const DeliveryComparison::File& f : r.files)
        if (f.name == QLatin1String("EMP0309.TXT"))
            emp = &f;
    ASSERT_NE(emp, nullptr);
    EXPECT_TRUE(emp->removed.empty());
    ASSERT_FALSE(emp->added.empty());
    for (const DeliveryComparison::Record& added : emp->added)
        EXPECT_TRUE(added.key.startsWith(QStringLiteral("004321"))) << added.key.toStdString();
    EXPECT_EQ(emp->added.front().type, QStringLiteral("10"));
    bool amountChanged = false;
    for (const DeliveryComparison::Record& c : emp->changed) {
        EXPECT_TRUE(c.key.startsWith(number.rightJustified(6, u'0'))) << c.key.toStdString();
        for (const DeliveryComparison::FieldChange& f : c.changes) {
            if (c.type == QLatin1String("10") && f.field == QLatin1String("VLRBRUTO")) {
                amountChanged = true;
                const Decimal before = *FileRecords::amount(f.before);
                EXPECT_EQ(FileRecords::money(*FileRecords::amount(f.after) + -before),
                          QStringLiteral("10,00"));
            }
        }
    }
    EXPECT_TRUE(amountChanged);
    EXPECT_TRUE(out.contains(QStringLiteral("VLRBRUTO: \""))) << out.toStdString();
}

TEST_F(DemoDeliveries, TheReportShowsTheDeliveryItsFindingsAndItsContinuity) {
    const QString before = folder(QStringLiteral("antes")), now = folder(QStringLiteral("agora"));
    exportMonth(kPrefecture, 2, before);
    exec(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG) VALUES ((SELECT MAX(PKEMP) "
        "+ 1 FROM DESPES), ?, 999, '2009-02-10', 777.77, 0)",
        {first(kFirstExpenseCard, {kPrefecture.empresa})});
    exportMonth(kPrefecture, 3, now);

    DeliveryReport::Input in;
    in.folder = now;
    in.entityName = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO D'ALIANÇA");
    in.entityCode = QStringLiteral("02");
    in.period = {3, 2009, false};
    in.snapshot = QDateTime(QDate(2009, 4, 2), QTime(10, 15, 30));
    in.findings = DeliveryCheck::check(now).findings;
    in.findings.push_back({Finding::Severity::Warning, "valor-alto", "EMP0309.TXT", 4, "VLRBRUTO",
                           "um valor de um bilhão ou mais", "10..."});
    in.continuity = Continuity::check(now, before, in.period);
    ASSERT_FALSE(in.continuity->breaks.empty());
    for (const Finding& f : in.continuity->findings)
        in.findings.push_back(f);
    in.databaseTotals.push_back(
        {"EMP0309.TXT", "10", "VLRBRUTO", Decimal(100, 2), Decimal(150, 2)});

    const QString path = DeliveryReport::write(in);
    EXPECT_EQ(path, QDir(now).absoluteFilePath(QStringLiteral("RESUMO0309.html")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>PREFEITURA MUNICIPAL DE SÃO JOÃO D'ALIANÇA</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("março de 2009")));
    EXPECT_TRUE(html.contains(QStringLiteral("02/04/2009 10:15:30")));
    for (const QString& name : DeliveryFiles::read(now).names())
        EXPECT_TRUE(html.contains(u'>' + name + u'<')) << name.toStdString();
    // Findings grouped under their rule, with the count of each.
    EXPECT_TRUE(html.contains(QStringLiteral("<h3 id=\"valor-alto\">valor-alto (1)</h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3 id=\"continuidade\">continuidade (%1)</h3>")
                                  .arg(in.continuity->breaks.size())));
    EXPECT_TRUE(html.contains(QStringLiteral("um valor de um bilhão ou mais")));
    // The continuity table names each break with its difference.
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"num\">777,77</td>")));
    // The database's total beside the file's, with the difference.
    EXPECT_TRUE(html.contains(QStringLiteral("No banco de dados")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"num diff\">1,50</td>")));
    // The bars of the budget execution, the appropriation the longest.
    EXPECT_TRUE(
        html.contains(QStringLiteral("Dotação (DSP)</td><td class=\"track\" width=\"420\"><table "
                                     "class=\"fill\" width=\"100%\" cellspacing=\"0\"><tr><td "
                                     "width=\"100.0%\" bgcolor=")));
    for (const char* bar : {"Empenhado (EMP)", "Liquidado (LQD)", "Pago (OPS)"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(bar)));
    // Not a court file: a check of the folder does not see it.
    EXPECT_FALSE(DeliveryFiles::read(now).contains(QStringLiteral("RESUMO0309.html")));
}

// A record out of its layout's length has its amounts out of place: the report sums none of its
// type and says why, where it would show a misread total.
TEST_F(DemoDeliveries, TheReportSumsNoAmountOfARecordTypeOutOfItsLayout) {
    const QString march = folder(QStringLiteral("mar"));
    exportMonth(kPrefecture, 3, march);
    const auto empOf = [](const std::vector<DeliveryReport::FileSums>& files) {
        const auto emp = std::find_if(files.begin(), files.end(), [](const auto& f) {
            return f.name == QLatin1String("EMP0309.TXT");
        });
        EXPECT_NE(emp, files.end());
        return *emp;
    };
    const DeliveryReport::FileSums sound = empOf(DeliveryReport::filesOf(march));
    ASSERT_TRUE(sound.outOfLayout.empty());
    const std::optional<Decimal> soundTotal = sound.total(QStringLiteral("10"), "VLRBRUTO");
    ASSERT_TRUE(soundTotal && !soundTotal->isZero());

    // The first commitment record "10" one character longer, its amount pushed right.
    QFile file(march + QStringLiteral("EMP0309.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const QByteArray& l) { return l.startsWith("10"); });
    ASSERT_NE(first, lines.end());
    first->insert(19, '0');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
    file.close();

    const DeliveryReport::FileSums broken = empOf(DeliveryReport::filesOf(march));
    EXPECT_EQ(broken.outOfLayout, (std::map<QString, int>{{QStringLiteral("10"), 1}}));
    EXPECT_EQ(broken.records, sound.records);
    // Each amount field keeps one line, in the layout's order.
    ASSERT_EQ(broken.totals.size(), sound.totals.size());
    for (size_t i = 0; i < sound.totals.size(); ++i)
        EXPECT_EQ(broken.totals[i].first, sound.totals[i].first);
    EXPECT_FALSE(broken.total(QStringLiteral("10"), "VLRBRUTO").has_value());
    // The sources' records are in layout and still summed.
    EXPECT_EQ(broken.total(QStringLiteral("11"), "VALOR"),
              sound.total(QStringLiteral("11"), "VALOR"));

    DeliveryReport::Input in;
    in.folder = march;
    in.entityCode = QStringLiteral("02");
    in.period = {3, 2009, false};
    QFile report(DeliveryReport::write(in));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(html.contains(
        QStringLiteral("<td>10 VLRBRUTO</td><td class=\"warn\">não somado: 1 registro(s) fora do "
                       "tamanho do leiaute</td>")))
        << html.toStdString();
    EXPECT_TRUE(
        html.contains(QStringLiteral("</tr></table></td><td class=\"num\">não somado</td>")));
}

}  // namespace
