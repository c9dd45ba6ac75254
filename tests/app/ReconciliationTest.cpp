/*
 * Tests Reconciliation::check on a small installation that the Installation class builds through
 * RunFixture. reconcile() runs the fourteen BC_ generators for one entity and month. It can then
 * change the database and reconciles under a fresh context. One test shows that rows no record
 * reports are named only in their own period's delivery. The sound cases expect no findings and
 * exact totals under both decimal separators. The broken cases each damage the data in one way and
 * expect the named findings, each carrying Reconciliation::kRule and none blocking, plus file and
 * database totals that disagree by the expected amounts.
 */
#include "app/Reconciliation.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <functional>

#include "balance/BC_ALQMMAA.h"
#include "balance/BC_ANLMMAA.h"
#include "balance/BC_AOCMMAA.h"
#include "balance/BC_AOPMMAA.h"
#include "balance/BC_COBMMAA.h"
#include "balance/BC_CTBMMAA.h"
#include "balance/BC_DSPMMAA.h"
#include "balance/BC_EMPMMAA.h"
#include "balance/BC_EXTMMAA.h"
#include "balance/BC_LQDMMAA.h"
#include "balance/BC_NTFMMAA.h"
#include "balance/BC_OPSMMAA.h"
#include "balance/BC_RECMMAA.h"
#include "balance/BC_RSPMMAA.h"
#include "output/NumberFormat.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// A small sound installation: monthly entity 1 and four-month entity 3, one action with two
// cards (sources 01 and 02), a commitment liquidated and paid in March, a supplement in
// February, a revenue card with its receipts; entity 3 commits in May and liquidates in June.
// Entity 1 also has a bank account, an invoice of the March commitment and the work it is charged
// to, and a commitment of an earlier year partly paid.
class Installation {
public:
    // The expected amounts of kSound follow from these rows. Entity 1 is monthly (TIPO "1") and
    // entity 3 has TIPO "2". Cards 1 and 2 give action 2001 a total of 1500,00, and card 21
    // belongs to entity 3.
    Installation() {
        entity("1", "1");
        entity("3", "2");
        f.tables.unit("02", "01", "SECRETARIA");
        f.tables.action("2001", "MANUTENÇÃO");
        creditor("10");
        card({1, "1", "2001", "01", "01", "1000.00"});
        card({2, "1", "2001", "01", "02", "500.00"});
        card({21, "3", "2001", "01", "01", "800.00"});
        entry(1, 1, "45", "2009-03-10", "300.00");
        entry(21, 21, "50", "2009-05-10", "200.00");
        liquidation(1, 1, "45", "2009-03-20", "300.00");
        liquidation(21, 21, "50", "2009-06-05", "200.00");
        payment(1, "45", "7", "2009-03-25", "300.00");
        // A February supplement of 100,00 on card 1: it is February's VRACRESCIMOS, and in March
        // it brings VRACUMULADO to 1000 + 500 + 100 = 1600,00.
        exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (1, '2009-02-10', 100.00)");
        f.tables.heading("1112.02.00", "IPTU");
        revenueCard("1", "1112.02.00", "5000.00");
        // Receipts of 420,00 in March and 380,00 in February: March reports 420,00 collected and
        // 380,00 accumulated, and February reports 380,00 and 0.
        receipt(1, "2009-03-05", "420.00");
        receipt(1, "2009-02-05", "380.00");
        // The bank account whose opening balance of 1000,00 and balance of 1500,00 are CTB's
        // SALDOINICIAL and SALDOFINAL.
        exec(
            "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, "
            "SALDO, DTLAN) VALUES (1, '001', '1234-5', '12345-X', '11120100', 'RECURSOS "
            "PROPRIOS', 1000.00, 1500.00, '2008-12-31')");
        // An invoice of 300,00 on commitment 1, giving NTF's VALORTOTAL and VALORASSOCIADO in
        // March.
        exec(
            "INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (1, '123', 'A', "
            "'2009-03-12', 300.00)");
        exec("INSERT INTO CADOBRA (SEQUENCIAL, ANO, DESCRICAO) VALUES (12, 2009, 'PAVIMENTACAO')");
        // Commitment 1 is the only DESPES row at this point, so COB has exactly one record "10" in
        // March.
        exec("UPDATE DESPES SET CODOBRA = 12 WHERE PKEMP = 1");
        // Extra card 40 carries an earlier-year commitment of 500,00 with 200,00 paid, which gives
        // RSP's VLRORIGINAL and VLRPAGO.
        extraCard(40, "32110100");
        exec(
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF, PRODU, "
            "CODLO_ANT, CFPRO_ANT, CATEC_ANT) VALUES (40, 40, 300, '2008-11-10', 500.00, 200.00, "
            "10, 'OBRA', '0201', '04.122.0004.2001', '3.3.90.30.01')");
    }

    // DTREC and DTLAN both take the same date.
    void receipt(int ficha, const char* date, const char* varec) {
        exec("INSERT INTO RECEIT (FICHA, DTREC, DTLAN, VAREC) VALUES (?, ?, ?, ?)",
             {QString::number(ficha), date, date, varec});
    }
    // A card of entity 1 off the budget, on the ledger account `balco`.
    void extraCard(int ficha, const char* balco) {
        exec(
            "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, "
            "PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA, BALCO) VALUES (?, 1, '0004', '02', '01', "
            "'04', '122', '2001', '3.3.90.30.01', '01', 0, 'S', ?)",
            {QString::number(ficha), balco});
    }

    // Positional order for brace initialization: ficha, empresa, projativ, orgao, fongrupo, dotac,
    // then an optional catec. So {9, "1", "2001", "05", "01", "70.00"} is a card of unit 05 with a
    // budget of 70,00.
    struct Card {
        int ficha;
        const char* empresa;
        const char* projativ;
        const char* orgao;
        const char* fongrupo;
        const char* dotac;
        const char* catec = "3.3.90.30.01";
    };

    // The statement runs with positional "?" parameters taken from `params` in order.
    void exec(const char* sql, const QStringList& params = {}) {
        f.inst.exec(QString::fromUtf8(sql), params);
    }
    void entity(const char* code, const char* tipo) { f.tables.numberedEntity(code, tipo); }
    void creditor(const char* codif) {
        f.tables.creditor(codif, "COMERCIAL LTDA", "2", "11222333000181");
    }
    // Maps the positional Card onto the fixture's named fields; catec keeps its default unless the
    // case passes one.
    void card(const Card& c) {
        f.tables.card({.ficha = c.ficha,
                       .empresa = c.empresa,
                       .orgao = c.orgao,
                       .projativ = c.projativ,
                       .catec = c.catec,
                       .fongrupo = c.fongrupo,
                       .dotac = c.dotac});
    }
    // A null date leaves DATAE empty.
    void entry(int pkemp, int ficha, const char* nempg, const char* date, const char* vadem,
               const char* codif = "10") {
        // A negative vadem enters a cancellation, as the ANL cases do. The creditor defaults to
        // "10", the one the constructor registers.
        f.tables.commitment({.pkemp = pkemp,
                             .ficha = ficha,
                             .nempg = nempg,
                             .datae = date ? QString::fromLatin1(date) : QString(),
                             .vadem = vadem,
                             .codif = codif,
                             .produ = "MATERIAL"});
    }
    // As in entry, a null date leaves the liquidation without a date.
    void liquidation(int pkemp, int ficha, const char* nempg, const char* date, const char* vadem) {
        f.tables.liquidation(pkemp, ficha, nempg, date ? QString::fromLatin1(date) : QString(),
                             vadem);
    }
    void payment(int pkemp, const char* nempg, const char* ordpg, const char* date,
                 const char* valor) {
        f.tables.share(pkemp, nempg, ordpg, date, valor);
    }
    void revenueCard(const char* ficha, const char* codre, const char* totor) {
        // Always entity 1 and never extra-budgetary.
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (?, 1, ?, ?, 'N')",
             {ficha, codre, totor});
    }

    // Writes the files with amounts for the entity and month, then reconciles them.
    Reconciliation::Result reconcile(const char* codaudesp, int month,
                                     const std::function<void(Installation&)>& after = nullptr) {
        {
            // The first context is used only inside this block; the second, taken below, follows
            // any change made by `after`.
            RunContext& c = f.context(QString::fromLatin1(codaudesp), month);
            // The fourteen generators write their files into the output folder that the
            // reconciliation later reads.
            for (auto generate : {BC_RECMMAA, BC_DSPMMAA, BC_AOCMMAA, BC_COBMMAA, BC_EMPMMAA,
                                  BC_ANLMMAA, BC_CTBMMAA, BC_NTFMMAA, BC_EXTMMAA, BC_LQDMMAA,
                                  BC_ALQMMAA, BC_OPSMMAA, BC_AOPMMAA, BC_RSPMMAA})
                generate(c);
        }
        // Runs between writing and reconciling, so the database differs from the files. The
        // "EnteredAfterTheFilesWereWritten" cases rely on this.
        if (after)
            after(*this);
        // A new snapshot, which sees what was committed after the files were written.
        RunContext& c = f.context(QString::fromLatin1(codaudesp), month);
        return Reconciliation::check(c, f.inst.outputFolder());
    }

    RunFixture f;
};

// Returns the first total whose file starts with the code and whose record and field match
// exactly, or null when none matches. An empty field selects a record count, such as COB's. The
// pointer points into `r` and is valid only while `r` lives.
const Reconciliation::Total* totalOf(const Reconciliation::Result& r, const QString& fileCode,
                                     const char* record, const char* field) {
    for (const Reconciliation::Total& t : r.totals)
        if (t.file.startsWith(fileCode) && t.recordType == QLatin1String(record) &&
            t.field == QLatin1String(field))
            return &t;
    return nullptr;
}

// Builds the failure text: each finding as file, field and message, then each total as file,
// record and field with its file and database amounts.
std::string describe(const Reconciliation::Result& r) {
    std::string out;
    for (const Finding& f : r.findings)
        out += (f.file + u' ' + f.field + QStringLiteral(": ") + f.message + u'\n').toStdString();
    for (const Reconciliation::Total& t : r.totals)
        out += QStringLiteral("%1 %2 %3: %4 / %5\n")
                   .arg(t.file, t.recordType, t.field, Reconciliation::amountText(t.fileTotal),
                        Reconciliation::amountText(t.databaseTotal))
                   .toStdString();
    return out;
}

// A text that does not parse records a test failure but still returns the Decimal as
// Decimal::parse left it.
Decimal amount(const char* text) {
    Decimal d;
    EXPECT_TRUE(Decimal::parse(QString::fromLatin1(text), &d)) << text;
    return d;
}

// The rows that no record reports are those of the period the files cover: April's break in
// every table the scans read is named in April's delivery and in none of March's.
TEST(ReconciliationOfThePeriod, NamesOnlyThePeriodsRowsThatNoRecordReports) {
    // April rows that no record can report: commitments and a cancellation of the unregistered
    // creditor "99", a commitment on card 77, which does not exist, and a commitment on an extra
    // card whose account is missing from the chart. It also adds liquidations of commitment 64,
    // for which no entry is made.
    const auto breakApril = [](Installation& i) {
        i.entry(60, 1, "61", "2009-04-11", "80.00", "99");
        i.entry(61, 1, "61", "2009-04-12", "-10.00", "99");
        i.entry(62, 77, "62", "2009-04-13", "70.00");
        i.extraCard(41, "21880100");
        i.entry(63, 41, "63", "2009-04-14", "75.00");
        i.liquidation(88, 1, "64", "2009-04-21", "40.00");
        i.liquidation(89, 1, "64", "2009-04-22", "-5.00");
    };
    // Each pair is a file code and the commitment number and date that the finding must contain,
    // with dates written as dd/mm/yyyy.
    const std::vector<std::pair<const char*, const char*>> april = {
        {"EMP", "empenho 61, data 11/04/2009"}, {"ANL", "empenho 61, data 12/04/2009"},
        {"EMP", "empenho 62, data 13/04/2009"}, {"EXT", "empenho 63, data 14/04/2009"},
        {"LQD", "empenho 64, data 21/04/2009"}, {"ALQ", "empenho 64, data 22/04/2009"},
    };
    // Each month builds and damages a new Installation, so the March and April runs start from the
    // same rows.
    for (const int month : {3, 4}) {
        Installation i;
        breakApril(i);
        const Reconciliation::Result r = i.reconcile("1", month);
        for (const auto& [file, keys] : april) {
            const bool named =
                std::any_of(r.findings.begin(), r.findings.end(), [&](const Finding& f) {
                    return f.file.startsWith(QLatin1String(file)) &&
                           f.message.contains(QLatin1String(keys));
                });
            // Every pair must be named in April and none in March.
            EXPECT_EQ(named, month == 4) << file << " " << keys << " in month " << month << ":\n"
                                         << describe(r);
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    const char* codaudesp;
    int month;
    // Totals the case's period makes non-zero: file code, record, field, amount.
    std::vector<std::tuple<const char*, const char*, const char*, const char*>> expected;
};

// Each case runs once under each separator, and the separator is reset afterwards.
class SoundReconciliation : public ::testing::TestWithParam<std::tuple<SoundCase, char16_t>> {
protected:
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
};

TEST_P(SoundReconciliation, FindsNothingAndTotalsAgreeWithTheDatabase) {
    const SoundCase& c = std::get<0>(GetParam());
    NumberFormat::setDecimalSeparator(QChar(std::get<1>(GetParam())));
    Installation i;
    const Reconciliation::Result r = i.reconcile(c.codaudesp, c.month);
    // Every total must agree. Only the listed totals are also checked against fixed amounts, on
    // both the file side and the database side.
    EXPECT_TRUE(r.findings.empty()) << describe(r);
    for (const Reconciliation::Total& t : r.totals)
        EXPECT_TRUE(t.agrees()) << t.file.toStdString() << " " << t.field.toStdString();
    for (const auto& [file, record, field, value] : c.expected) {
        const Reconciliation::Total* t = totalOf(r, QString::fromLatin1(file), record, field);
        ASSERT_NE(t, nullptr) << file << " " << field;
        EXPECT_EQ(t->fileTotal, amount(value)) << file << " " << field;
        EXPECT_EQ(t->databaseTotal, amount(value)) << file << " " << field;
    }
}

// In March, DSP VRACUMULADO is 1000 + 500 + 100 = 1600. In February the only receipt is February's
// own, so REC accumulated is 0, and the March commitment and invoice leave EMP and NTF at 0. COB's
// empty field is a record count of 1.
const SoundCase kSound[] = {
    {"MonthlyMarch",
     "1",
     3,
     {{"REC", "10", "VLPREVISTO", "5000.00"},
      {"REC", "10", "VLARRECADADO", "420.00"},
      {"REC", "10", "VLACUMULADO", "380.00"},
      {"CTB", "10", "SALDOINICIAL", "1000.00"},
      {"CTB", "10", "SALDOFINAL", "1500.00"},
      {"NTF", "10", "VALORTOTAL", "300.00"},
      {"NTF", "10", "VALORASSOCIADO", "300.00"},
      {"RSP", "10", "VLRORIGINAL", "500.00"},
      {"RSP", "10", "VLRPAGO", "200.00"},
      {"COB", "10", "", "1"},
      {"DSP", "10", "TOTALACAO", "1500.00"},
      {"DSP", "12", "VLEMPENHO", "300.00"},
      {"DSP", "12", "VRACUMULADO", "1600.00"},
      {"EMP", "10", "VLRBRUTO", "300.00"},
      {"EMP", "11", "VALOR", "300.00"},
      {"LQD", "10", "VALORLIQ", "300.00"},
      {"OPS", "10", "VALOR", "300.00"}}},
    {"MonthlyFebruary",
     "1",
     2,
     {{"DSP", "12", "VRACRESCIMOS", "100.00"},
      {"EMP", "10", "VLRBRUTO", "0"},
      {"REC", "10", "VLARRECADADO", "380.00"},
      {"REC", "10", "VLACUMULADO", "0"},
      {"NTF", "10", "VALORASSOCIADO", "0"}}},
    {"FourMonthJune",
     "3",
     6,
     {{"DSP", "10", "TOTALACAO", "800.00"},
      {"EMP", "10", "VLRBRUTO", "200.00"},
      {"LQD", "10", "VALORLIQ", "200.00"}}},
};

// Test names join the case name with "Comma" or "Point", as in MonthlyMarchComma.
INSTANTIATE_TEST_SUITE_P(Periods, SoundReconciliation,
                         ::testing::Combine(::testing::ValuesIn(kSound),
                                            ::testing::Values(u',', u'.')),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == u',' ? "Comma" : "Point");
                         });

// ---------------------------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    std::function<void(Installation&)> breakIt;
    const char* file;  // the file code the findings name
    // Each text appears in one finding of that file.
    std::vector<const char*> says;
    // Totals the break moves: record, field, file's total, database's total.
    std::vector<std::array<const char*, 4>> totals = {};
    // Without an override, a case reconciles entity 1 in March.
    const char* codaudesp = "1";
    int month = 3;
    // Database changes after the files were written, as a delivery left from an earlier run.
    std::function<void(Installation&)> afterWriting = nullptr;
    // The totals' difference is all the left-out cards' own findings name: no finding of its own.
    bool totalsNamedByTheirCause = false;
};

class BrokenReconciliation : public ::testing::TestWithParam<BrokenCase> {};

// breakIt damages the data before the files are written, and afterWriting changes it after. Every
// expected text must appear in a finding whose file starts with the case's code.
TEST_P(BrokenReconciliation, NamesWhatTheFileLeavesOutOrCountsTwice) {
    const BrokenCase& c = GetParam();
    Installation i;
    if (c.breakIt)
        c.breakIt(i);
    const Reconciliation::Result r = i.reconcile(c.codaudesp, c.month, c.afterWriting);
    for (const char* text : c.says) {
        const QString wanted = QString::fromUtf8(text);
        const bool found = std::any_of(r.findings.begin(), r.findings.end(), [&](const Finding& f) {
            return f.file.startsWith(QLatin1String(c.file)) && f.message.contains(wanted);
        });
        EXPECT_TRUE(found) << "no finding saying \"" << text << "\" in:\n" << describe(r);
    }
    for (const Finding& f : r.findings) {
        // Every finding, whatever the case, must carry the reconciliation rule and must not block.
        EXPECT_EQ(f.rule, QLatin1String(Reconciliation::kRule));
        EXPECT_FALSE(f.blocking());
    }
    for (const auto& [record, field, fileTotal, databaseTotal] : c.totals) {
        const Reconciliation::Total* t = totalOf(r, QLatin1String(c.file), record, field);
        ASSERT_NE(t, nullptr) << field;
        EXPECT_EQ(t->fileTotal, amount(fileTotal)) << field;
        EXPECT_EQ(t->databaseTotal, amount(databaseTotal)) << field;
        EXPECT_FALSE(t->agrees()) << field;
        // The generic mismatch message that a total gets when it is not explained by its cause.
        // With totalsNamedByTheirCause false it must appear, and with true it must not.
        const QString says =
            QStringLiteral("a soma de %1 dos registros \"%2\" é %3 no arquivo e %4")
                .arg(QLatin1String(field), QLatin1String(record),
                     Reconciliation::amountText(amount(fileTotal)),
                     Reconciliation::amountText(amount(databaseTotal)));
        EXPECT_NE(std::any_of(r.findings.begin(), r.findings.end(),
                              [&](const Finding& f) { return f.message.contains(says); }),
                  c.totalsNamedByTheirCause)
            << says.toStdString() << "\n"
            << describe(r);
    }
}

const BrokenCase kBroken[] = {
    {"CardOfAnActionNotRegistered",
     [](Installation& i) {
         // Action 2999 is not registered, yet its card counts in the database: 1500,00 + 356320,74
         // = 357820,74, a difference of -356320,74.
         i.card({9, "1", "2999", "01", "01", "356320.74"});
     },
     "DSP",
     {"a ação \"2999\" não está em TABPROJATIV (ficha 9, valor 356320,74)",
      "TOTALACAO dos registros \"10\" é 1500,00 no arquivo e 357820,74 no banco de dados "
      "(diferença -356320,74)"},
     {{"10", "TOTALACAO", "1500.00", "357820.74"}}},
    {"CardOfAUnitNotRegistered",
     [](Installation& i) {
         // Unit 05 of orgão 02 is not registered, so its 70,00 is missing from the file's
         // TOTALORCADO: 1500,00 against 1570,00.
         i.card({9, "1", "2001", "05", "01", "70.00"});
     },
     "DSP",
     {"a unidade \"02.05\" não está em TABORGAO (ficha 9, valor 70,00)"},
     {{"12", "TOTALORCADO", "1500.00", "1570.00"}}},
    // Nine significant digits leave the cents out of an action of ten million or more, and the
    // action no longer adds up to its elements.
    {"ActionOfTenMillion",
     [](Installation& i) {
         i.f.tables.action("1002", "OBRAS");
         // The two cards sum to 10000000,05, and the file's TOTALACAO of 10000000,10 plus action
         // 2001's 1500,00 gives 10001500,10 against 10001500,05.
         i.card({9, "1", "1002", "01", "01", "5000000.02"});
         i.card({10, "1", "1002", "01", "01", "5000000.03", "4.4.90.51.01"});
     },
     "DSP",
     {"TOTALACAO do registro \"10\" é 10000000,10, mas a soma de TOTALORCADO dos seus registros "
      "\"11\" é 10000000,05 (diferença 0,05)"},
     {{"10", "TOTALACAO", "10001500.10", "10001500.05"}}},
    {"ElementOfTenMillion",
     [](Installation& i) {
         // The same amounts under one element with sources 01 and 02, so the mismatch shows
         // between records "11" and "12".
         i.f.tables.action("1002", "OBRAS");
         i.card({9, "1", "1002", "01", "01", "5000000.02"});
         i.card({10, "1", "1002", "01", "02", "5000000.03"});
     },
     "DSP",
     {"TOTALORCADO do registro \"11\" é 10000000,10, mas a soma de TOTALORCADO dos seus "
      "registros \"12\" é 10000000,05 (diferença 0,05)"}},
    {"MovementsOfACardOfAnActionNotRegistered",
     [](Installation& i) {
         // For card 9: February's 11,00 is accumulated, March's 12,00 and -13,00 are VRACRESCIMOS
         // and VRREDUCOES, and the commitments add 14,00 and -5,00. This gives VRACUMULADO 1600 +
         // 11 = 1611, VLEMPENHO 300 + 14 = 314 and VLANULA -5.
         i.card({9, "1", "2999", "01", "01", "0.00"});
         i.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (9, '2009-02-03', 11.00)");
         i.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (9, '2009-03-03', 12.00)");
         i.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (9, '2009-03-04', -13.00)");
         i.entry(9, 9, "60", "2009-03-05", "14.00");
         i.entry(10, 9, "60", "2009-03-06", "-5.00");
     },
     "DSP",
     {"a ação \"2999\" não está em TABPROJATIV (ficha 9, valor 0,00)"},
     {{"12", "VRACRESCIMOS", "0", "12.00"},
      {"12", "VRREDUCOES", "0", "-13.00"},
      {"12", "VRACUMULADO", "1600.00", "1611.00"},
      {"12", "VLEMPENHO", "300.00", "314.00"},
      {"12", "VLANULA", "0", "-5.00"}}},
    {"AlterationEnteredAfterTheFilesWereWritten",
     nullptr,
     "AOC",
     {},
     {{"11", "VRALTERACAO", "100.00", "130.00"}},
     "1",
     2,
     [](Installation& i) {
         // A February alteration of 30,00 on card 2 after the files were written: AOC has 100,00
         // and the database 130,00.
         i.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (2, '2009-02-11', 30.00)");
     }},
    // An alteration number of four digits makes AOC's record "11" one character longer, which the
    // layout check blocks: its amount is not where the layout puts it, so it is not summed.
    {"AlterationRecordOutOfItsLayout",
     [](Installation& i) {
         i.exec(
             "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) VALUES (1, 1000, "
             "'2009-03-10', 25.00, '01', '12')");
     },
     "AOC",
     {"VRALTERACAO dos registros \"11\" não foi conferido: 1 registro(s) fora do tamanho do "
      "leiaute"}},
    {"PaymentEnteredAfterTheFilesWereWritten",
     nullptr,
     "OPS",
     {},
     {{"10", "VALOR", "300.00", "340.00"}},
     "1",
     3,
     [](Installation& i) { i.payment(1, "45", "8", "2009-03-27", "40.00"); }},
    {"CancelledPaymentEnteredAfterTheFilesWereWritten",
     nullptr,
     "AOP",
     {},
     {{"10", "VALOR", "0", "-40.00"}},
     "1",
     3,
     [](Installation& i) { i.payment(1, "45", "7", "2009-03-28", "-40.00"); }},
    {"LiquidationWithoutDate",
     [](Installation& i) { i.liquidation(1, 1, "45", nullptr, "30.00"); },
     "LQD",
     {"a liquidação não tem data e não entra em nenhum LQD (ficha 1, empenho 45, valor 30,00)"}},
    {"CommitmentWithoutDateLiquidatedInThePeriod",
     [](Installation& i) {
         // The same setup as the next case: the undated commitment is named by EMP and its March
         // liquidation by LQD.
         i.entry(5, 1, "46", nullptr, "80.00");
         i.liquidation(5, 1, "46", "2009-03-22", "80.00");
     },
     "EMP",
     {"o empenho não tem data e não entra em nenhum EMP (ficha 1, empenho 46, valor 80,00)"}},
    {"LiquidationOfACommitmentWithoutDate",
     [](Installation& i) {
         i.entry(5, 1, "46", nullptr, "80.00");
         i.liquidation(5, 1, "46", "2009-03-22", "80.00");
     },
     "LQD",
     {"a liquidação é de um empenho sem data, que nenhum EMP informa (ficha 1, empenho 46, data "
      "22/03/2009, valor 80,00)"}},
    {"CommitmentOfACreditorNotRegistered",
     [](Installation& i) { i.entry(5, 1, "46", "2009-03-11", "80.00", "99"); },
     "EMP",
     {"o credor \"99\" não está em DESFOR (ficha 1, empenho 46, data 11/03/2009, valor 80,00)"},
     {{"10", "VLRBRUTO", "300.00", "380.00"}, {"11", "VALOR", "300.00", "380.00"}}},
    // The sources of a commitment are read without its creditor: an entry of an unregistered
    // creditor under the number of a registered one counts in records "11" only.
    {"CommitmentOfTwoCreditorsOneNotRegistered",
     [](Installation& i) { i.entry(5, 1, "45", "2009-03-11", "80.00", "99"); },
     "EMP",
     {"VLRBRUTO do registro \"10\" é 300,00, mas a soma de VALOR dos seus registros \"11\" é "
      "380,00 (diferença -80,00)"},
     {{"10", "VLRBRUTO", "300.00", "380.00"}}},
    {"CommitmentOnACardThatDoesNotExist",
     [](Installation& i) { i.entry(5, 77, "46", "2009-03-11", "80.00"); },
     "EMP",
     {"a ficha não está em DESDIS (ficha 77, empenho 46, data 11/03/2009, valor 80,00)"}},
    // EXT takes the title of an extra-budgetary card's ledger account from the chart: an account
    // missing from it leaves the card's entries out of the file.
    {"ExtraCommitmentOnAnAccountNotInTheChart",
     [](Installation& i) {
         i.extraCard(41, "21880100");
         i.entry(41, 41, "60", "2009-03-14", "75.00");
     },
     "EXT",
     {"o empenho extraorçamentário não entra no EXT: a conta \"21880100\" da ficha não está em "
      "CONPLA (ficha 41, empenho 60, data 14/03/2009, valor 75,00)"}},
    {"ExtraReceiptOnAnAccountNotInTheChart",
     [](Installation& i) {
         // An extra-budgetary revenue card 42 of heading 1112.02.00 on account 21880200, with a
         // March receipt of 12,50.
         i.exec(
             "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA, BALCO) VALUES (42, 1, "
             "'1112.02.00', 0, 'S', '21880200')");
         i.exec(
             "INSERT INTO RECEIT (FICHA, PKEMP, DTREC, DTLAN, VAREC) VALUES (42, 1, "
             "'2009-03-16', '2009-03-16', 12.50)");
     },
     "EXT",
     {"a receita extraorçamentária não entra no EXT: a conta \"21880200\" da ficha não está em "
      "CONPLA (ficha 42, data 16/03/2009, valor 12,50)"}},
    {"CancellationOfACreditorNotRegistered",
     [](Installation& i) { i.entry(6, 1, "45", "2009-03-15", "-20.00", "99"); },
     "ANL",
     {"a anulação não entra no ANL: o credor \"99\" não está em DESFOR"},
     {{"10", "VLRBRUTO", "0", "-20.00"}}},
    {"LiquidationOfACommitmentNotFound",
     [](Installation& i) { i.liquidation(88, 1, "47", "2009-03-21", "40.00"); },
     "LQD",
     {"o empenho liquidado não está em DESPES (ficha 1, empenho 47, data 21/03/2009, valor "
      "40,00)"},
     {{"10", "VALORLIQ", "300.00", "340.00"}}},
    {"CancelledLiquidationOfACommitmentNotFound",
     [](Installation& i) { i.liquidation(88, 1, "47", "2009-03-21", "-40.00"); },
     "ALQ",
     {"o empenho não está em DESPES (ficha 1, empenho 47, data 21/03/2009, valor -40,00)"},
     {{"10", "VALORLIQ", "0", "-40.00"}}},
    {"PaymentOfACommitmentNotFound",
     [](Installation& i) { i.payment(88, "47", "9", "2009-03-26", "40.00"); },
     "OPS",
     {"o pagamento da ordem 9 não entra em nenhum OPS: o empenho pago ou a sua ficha não está "
      "no banco de dados (empenho 47, data 26/03/2009, valor 40,00)"}},
    {"PaymentOfACommitmentWhoseCardDoesNotExist",
     [](Installation& i) {
         // Commitment 47 exists but is on card 77, which does not exist, so its payment cannot
         // enter OPS.
         i.entry(5, 77, "47", "2009-03-11", "40.00");
         i.payment(5, "47", "9", "2009-03-26", "40.00");
     },
     "OPS",
     {"o pagamento da ordem 9 não entra em nenhum OPS"}},
    {"CancelledPaymentOfACommitmentNotFound",
     [](Installation& i) { i.payment(88, "47", "9", "2009-03-26", "-40.00"); },
     "AOP",
     {"a anulação da ordem 9 não entra em nenhum AOP: o empenho ou a sua ficha não está no "
      "banco de dados (empenho 47, data 26/03/2009, valor -40,00)"}},
    {"RevenueCardOfAHeadingNotRegistered",
     [](Installation& i) { i.revenueCard("9", "1999.99.99", "700.00"); },
     "REC",
     {"a receita \"1999.99.99\" não está em RECTAB (ficha 9, valor 700,00)"},
     {{"10", "VLPREVISTO", "5000.00", "5700.00"}}},
    // REC reads a heading's first card only.
    {"RevenueHeadingOfTwoCards",
     [](Installation& i) {
         // Card 2 of the same heading collects 50,00 in March and 30,00 in January. REC totals are
         // therefore 420 against 470 and 380 against 410, and only the card's finding explains
         // them.
         i.revenueCard("2", "1112.02.00", "1000.00");
         i.receipt(2, "2009-03-07", "50.00");
         i.receipt(2, "2009-01-07", "30.00");
     },
     "REC",
     {"a receita \"1112.02.00\" tem 2 fichas e o REC informa só a arrecadação da ficha 1; ficam "
      "de fora ficha 2 (arrecadado 50,00, acumulado 30,00)"},
     {{"10", "VLARRECADADO", "420.00", "470.00"}, {"10", "VLACUMULADO", "380.00", "410.00"}},
     "1",
     3,
     nullptr,
     true},
    // A receipt of the reported card entered after the files were written: the heading's record
    // no longer matches a card, and the totals say what they lack.
    {"RevenueHeadingOfTwoCardsAndALateReceipt",
     [](Installation& i) {
         // With card 2's 50,00 and the late 20,00 on card 1, the database collects 420 + 50 + 20 =
         // 490.
         i.revenueCard("2", "1112.02.00", "1000.00");
         i.receipt(2, "2009-03-07", "50.00");
     },
     "REC",
     {},
     {{"10", "VLARRECADADO", "420.00", "490.00"}},
     "1",
     3,
     [](Installation& i) { i.receipt(1, "2009-03-06", "20.00"); }},
    {"ReceiptEnteredAfterTheFilesWereWritten",
     nullptr,
     "REC",
     {},
     {{"10", "VLARRECADADO", "420.00", "440.00"}},
     "1",
     3,
     [](Installation& i) { i.receipt(1, "2009-03-06", "20.00"); }},
    // Nine significant digits leave the cent out of a balance of ten million or more.
    {"BankBalanceOfTenMillion",
     [](Installation& i) {
         // The new balance of 12345678,91 adds to the first account's 1000,00 and 1500,00, giving
         // 12346678,91 and 12347178,91 in the database, while the file has ,90.
         i.exec(
             "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, "
             "SALDO) VALUES (1, '104', '0001', '777', '11120200', 'FUNDEB', 12345678.91, "
             "12345678.91)");
     },
     "CTB",
     {},
     {{"10", "SALDOINICIAL", "12346678.90", "12346678.91"},
      {"10", "SALDOFINAL", "12347178.90", "12347178.91"}}},
    {"InvoiceOfACreditorNotRegistered",
     [](Installation& i) {
         // A commitment of 80,00 of creditor "99" with an invoice of 75,00: VALORTOTAL is 300
         // against 380 and VALORASSOCIADO 300 against 375.
         i.entry(5, 1, "46", "2009-03-11", "80.00", "99");
         i.exec(
             "INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (5, '124', 'A', "
             "'2009-03-12', 75.00)");
     },
     "NTF",
     {},
     {{"10", "VALORTOTAL", "300.00", "380.00"}, {"10", "VALORASSOCIADO", "300.00", "375.00"}}},
    {"CommitmentOfAWorkNotRegistered",
     [](Installation& i) {
         // Both new commitments are charged to work 13, which CADOBRA lacks. The file has 1 record
         // "10" and the database 3.
         i.entry(5, 1, "46", "2009-03-11", "80.00");
         i.entry(6, 2, "47", "2009-03-12", "-20.00");
         i.exec("UPDATE DESPES SET CODOBRA = 13 WHERE PKEMP IN (5, 6)");
     },
     "COB",
     {"o arquivo tem 1 registros \"10\" e o banco de dados 3 (diferença -2)"},
     {}},
    {"CommitmentOfAnEarlierYearOfACreditorNotRegistered",
     [](Installation& i) {
         // An earlier-year commitment of creditor "99" of 100,00 with 40,00 paid is absent from
         // RSP: 500 against 600 and 200 against 240.
         i.exec(
             "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF) VALUES (41, "
             "40, 301, '2008-11-12', 100.00, 40.00, 99)");
     },
     "RSP",
     {},
     {{"10", "VLRORIGINAL", "500.00", "600.00"}, {"10", "VLRPAGO", "200.00", "240.00"}}},
    {"FourMonthCommitmentOfACreditorNotRegistered",
     [](Installation& i) { i.entry(25, 21, "51", "2009-08-31", "90.00", "99"); },
     "EMP",
     {"o credor \"99\" não está em DESFOR (ficha 21, empenho 51, data 31/08/2009, valor 90,00)"},
     {{"10", "VLRBRUTO", "200.00", "290.00"}},
     "3",
     6},
};

// Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenReconciliation, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
