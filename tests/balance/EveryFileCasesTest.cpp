/*
 * Checks cases that every monthly generator answers alike, through three value-parameterized
 * suites over a RunFixture. Each case names a generator function, the context to call it with, its
 * output file, and a Rows callback that fills the tables before the run. TrailerOnly gives each
 * file rows that fall outside the requested period, expecting the trailer alone, no log and one
 * counted record. FourMonthEntity runs court code "3" for a four-month entity and reads keys at
 * fixed positions, so only rows inside its period may appear. AmountBeyondNineDigits writes
 * ten-digit amounts and compares record pieces and the log.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "BalanceSupport.h"
#include "balance/BC_ALQMMAA.h"
#include "balance/BC_ANLMMAA.h"
#include "balance/BC_AOCMMAA.h"
#include "balance/BC_AOPMMAA.h"
#include "balance/BC_COBMMAA.h"
#include "balance/BC_CONMMAA.h"
#include "balance/BC_CTBMMAA.h"
#include "balance/BC_DSPMMAA.h"
#include "balance/BC_EMPMMAA.h"
#include "balance/BC_LQDMMAA.h"
#include "balance/BC_NTFMMAA.h"
#include "balance/BC_OPSMMAA.h"
#include "balance/BC_RECMMAA.h"
#include "balance/BC_RSPMMAA.h"
#include "output/NumberFormat.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

// The cases every monthly file answers the same way, one row per file.
namespace {

using Rows = void (*)(EntityTables&, TestInstallation&);

// Rows of the entity's tables, none of which the file reports in the period: the file is its
// trailer alone, no error log is written and the list line counts one record.
struct TrailerOnlyCase {
    const char* name;
    // The generator under test, called once with the context built from codaudesp and month.
    void (*generator)(RunContext&);
    const char* codaudesp;
    int month;
    // The output name the generator writes, such as "ALQ0309.TXT" for month 3; the REC case
    // expects a lowercase extension.
    const char* fileName;
    // The log file's stem, looked for as "log_erro_" + logName + ".dat".
    const char* logName;
    int blanks;  // the trailer's blanks between its type and its sequence
    // Fills the tables before the run; it also gets the installation for rows inserted with raw
    // SQL.
    Rows rows;
};

class TrailerOnly : public ::testing::TestWithParam<TrailerOnlyCase> {
protected:
    RunFixture f;
};

TEST_P(TrailerOnly, WritesTheTrailerAloneAndNoLog) {
    const TrailerOnlyCase& p = GetParam();
    p.rows(f.tables, f.inst);
    p.generator(f.context(QString::fromLatin1(p.codaudesp), p.month));
    // The whole file must be "99", the case's blanks and sequence 1, ended by CRLF, so each case's
    // blanks value also fixes that file's record width.
    EXPECT_EQ(f.inst.readOutput(QString::fromLatin1(p.fileName)),
              bytes(QStringLiteral("99") + blanks(p.blanks) + seq(1)) + "\r\n");
    EXPECT_FALSE(f.inst.outputExists(QStringLiteral("log_erro_") + QString::fromLatin1(p.logName) +
                                     QStringLiteral(".dat")));
    // One observer line, reporting one record in FileState::Ok.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"1");
    EXPECT_EQ(f.observer.lines[0].state, FileState::Ok);
}

// The monthly entity 1 and the four-month entity 3, each with its number as court code.
void numberedEntities(EntityTables& t) {
    t.numberedEntity("1", EntityTables::kMonthly);
    t.numberedEntity("3", EntityTables::kFourMonth);
}

// The monthly entity 1 with court code 7 and the four-month entity 2 with court code 3.
void entitiesOfCode7(EntityTables& t) {
    t.entity({.empresa = "1", .nome = "ENTIDADE 1", .codaudesp = "7"});
    t.entity(
        {.empresa = "2", .nome = "ENTIDADE 2", .tipo = EntityTables::kFourMonth, .codaudesp = "3"});
}

// The supplier of the invoices, with its state registration, postcode and state.
void invoiceCreditor(TestInstallation& inst) {
    // Creditor 1 of the invoice cases, inserted with INEST, CEP and UF in one statement.
    inst.exec(
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, INEST, CEP, UF) VALUES (1, "
        "'COMÉRCIO SÃO JOÃO LTDA', 2, '12.345.678/0001-90', '12345', '73760000', 'GO')");
}

// Budget card 10 (ledger 3.3.1) and a commitment of March on it, of creditor 1.
void commitmentOfMarch(EntityTables& t) {
    t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
    t.card({.ficha = 10, .balco = "3.3.1"});
    // Commitment 1, number 45, of 2 March 2009 for 1000.00 with vapag 0.00. The liquidation and
    // share rows of the ALQ, LQD, AOP and OPS cases point to it by key 1 and number 45.
    t.commitment({.pkemp = 1,
                  .ficha = 10,
                  .nempg = "45",
                  .datae = "2009-03-02",
                  .vadem = "1000.00",
                  .vapag = "0.00",
                  .codif = "1"});
}

INSTANTIATE_TEST_SUITE_P(
    EveryFile, TrailerOnly,
    ::testing::Values(
        // A cancelled commitment and a liquidation: no cancelled liquidation.
        TrailerOnlyCase{"ALQ", BC_ALQMMAA, "1", 3, "ALQ0309.TXT", "BC_ALQMMAA", 98,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            commitmentOfMarch(t);
                            // Commitment 2 points back to 1 through pkempa with a negative amount.
                            // The only liquidation, on key 1, is dated February, outside month 3.
                            t.commitment({.pkemp = 2,
                                          .pkempa = "1",
                                          .ficha = 10,
                                          .nempg = "45",
                                          .datae = "2009-03-02",
                                          .vadem = "-250.00",
                                          .vapag = "0.00",
                                          .codif = "1"});
                            t.liquidation(1, 10, "45", "2009-02-10", "1000.00");
                        }},
        // A commitment of March and a cancellation of February.
        TrailerOnlyCase{"ANL", BC_ANLMMAA, "1", 3, "ANL0309.TXT", "BC_ANLMMAA", 341,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                            t.work("12", "2008", "PAVIMENTAÇÃO");
                            t.card({.ficha = 1, .fongrupo = "01"});
                            t.card({.ficha = 2, .fongrupo = "02"});
                            // Two entries of number 45: a positive one in March and a negative one
                            // in February, so March holds no cancellation.
                            for (const auto& [pk, date, amount] :
                                 {std::tuple{1, "2009-03-10", "100.00"},
                                  std::tuple{2, "2009-02-10", "-100.00"}})
                                t.commitment({.pkemp = pk,
                                              .ficha = 1,
                                              .nempg = "45",
                                              .datae = date,
                                              .vadem = amount,
                                              .codif = "1",
                                              .produ = "AQUISIÇÃO DE MATERIAL"});
                        }},
        // An alteration of February.
        TrailerOnlyCase{"AOC", BC_AOCMMAA, "1", 3, "AOC0309.TXT", "BC_AOCMMAA", 75,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            t.card({.ficha = 1});
                            // An alteration of card 1 dated 10 February, a month before the one
                            // requested.
                            t.alteration(1, "7", "2009-02-10", "100.00", "1", "123");
                        }},
        // A payment share of March that is not a cancellation.
        TrailerOnlyCase{"AOP", BC_AOPMMAA, "7", 3, "AOP0309.TXT", "BC_AOPMMAA", 377,
                        [](EntityTables& t, TestInstallation&) {
                            // Entity 1 carries court code 7, matching the context's "7".
                            entitiesOfCode7(t);
                            t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                            t.card({.ficha = 10, .balco = "3.3.1"});
                            t.commitment({.pkemp = 1,
                                          .ficha = 10,
                                          .nempg = "4521",
                                          .datae = "2009-01-02",
                                          .vadem = "1000.00",
                                          .vapag = "0.00",
                                          .codif = "1"});
                            // Order 15's share for a positive 800.00, dated in March.
                            t.share(1, "4521", "15", "2009-03-10", "800.00");
                        }},
        // A commitment of March without a work and one of April with a work.
        TrailerOnlyCase{"COB", BC_COBMMAA, "1", 3, "COB0309.TXT", "BC_COBMMAA", 112,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            t.creditor("1", "CONSTRUTORA PLANALTO LTDA", "2", "12.345.678/0001-90");
                            t.card({.ficha = 1});
                            t.work("12", "2009", "PAVIMENTACAO");
                            // Entry 1, in March, names no work, and entry 2, naming work 12, falls
                            // in April, so March holds no commitment with a work.
                            for (const auto& [pk, date, work] :
                                 {std::tuple{1, "2009-03-10", QString()},
                                  std::tuple{2, "2009-04-10", QStringLiteral("12")}})
                                t.commitment({.pkemp = pk,
                                              .ficha = 1,
                                              .nempg = "45",
                                              .datae = date,
                                              .vadem = "1000.00",
                                              .codif = "1",
                                              .codobra = work,
                                              .produ = "AQUISIÇÃO DE MATERIAL"});
                        }},
        // A contract signed in February, charged by a commitment.
        TrailerOnlyCase{"CON", BC_CONMMAA, "1", 3, "CON0309.TXT", "BC_CONMMAA", 344,
                        [](EntityTables& t, TestInstallation& inst) {
                            numberedEntities(t);
                            t.creditor("1", "CONSTRUTORA PLANALTO LTDA", "2", "12.345.678/0001-90");
                            t.card({.ficha = 10});
                            // The contract's DTASSI is 28 February, while its publication and
                            // validity dates fall in March. The file stays empty, so the signing
                            // date is what places a contract in the month.
                            inst.exec(
                                "INSERT INTO CONTRATOS (CODIGO, MODALI, OBJETO, DTASSI, "
                                "DTPUBL, VIGENI, VIGENF, VALCON, CODIF) VALUES ('12/2009', "
                                "'PREGAO PRESENCIAL', 'AQUISIÇÃO DE MATERIAL', '2009-02-28', "
                                "'2009-03-06', '2009-03-10', '2009-12-31', 1500000.00, 1)");
                            t.commitment({.pkemp = 1,
                                          .ficha = 10,
                                          .nempg = "45",
                                          .datae = "2009-01-10",
                                          .vadem = "100.00",
                                          .codif = "1",
                                          .contrato = "12/2009"});
                        }},
        // Another entity's account.
        TrailerOnlyCase{"CTB", BC_CTBMMAA, "7", 3, "CTB0309.TXT", "BC_CTBMMAA", 99,
                        [](EntityTables& t, TestInstallation& inst) {
                            // Entity 1 has court code 7 and entity 2 code 12. The only DESCON row
                            // is entity 2's, so the "7" run reports no account.
                            t.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "7"});
                            t.entity({.empresa = "2",
                                      .nome = "CÂMARA",
                                      .tipo = EntityTables::kFourMonth,
                                      .codaudesp = "12"});
                            inst.exec(
                                "INSERT INTO DESCON (EMPRESA, BANCO, BALCO, RECUR, "
                                "SALDOINICIAL, SALDO, DTLAN) VALUES (2, '341', '11120100', "
                                "'CÂMARA', 0.00, 0.00, '2009-01-01')");
                        }},
        // Another entity's card.
        TrailerOnlyCase{"DSP", BC_DSPMMAA, "1", 1, "DSP0109.TXT", "BC_DSPMMAA", 255,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            t.unit("02", "01", "SECRETARIA DE ADMINISTRAÇÃO");
                            t.action("2001", "MANUTENÇÃO DA SECRETARIA");
                            // Card 1 belongs to entity 3, while the run is for context "1" in
                            // January.
                            t.card({.ficha = 1, .empresa = "3", .catec = "3.1.90.11.00"});
                        }},
        // A commitment of April.
        TrailerOnlyCase{"EMP", BC_EMPMMAA, "1", 3, "EMP0309.TXT", "BC_EMPMMAA", 319,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                            t.work("12", "2008", QString());
                            t.card({.ficha = 10, .fongrupo = "01"});
                            // Every row an EMP record needs is present; only the 1 April date
                            // keeps this commitment out of March.
                            t.commitment({.pkemp = 1,
                                          .ficha = 10,
                                          .nempg = "45",
                                          .datae = "2009-04-01",
                                          .vadem = "1000.00",
                                          .codif = "1",
                                          .produ = "AQUISIÇÃO DE MATERIAL\nDE CONSUMO"});
                        }},
        // A commitment of March, never liquidated.
        TrailerOnlyCase{"LQD", BC_LQDMMAA, "1", 3, "LQD0309.TXT", "BC_LQDMMAA", 77,
                        [](EntityTables& t, TestInstallation&) {
                            numberedEntities(t);
                            // The March commitment with no liquidation row at all.
                            commitmentOfMarch(t);
                        }},
        // An invoice of April.
        TrailerOnlyCase{"NTF", BC_NTFMMAA, "1", 3, "NTF0309.TXT", "BC_NTFMMAA", 202,
                        [](EntityTables& t, TestInstallation& inst) {
                            numberedEntities(t);
                            invoiceCreditor(inst);
                            t.card({.ficha = 10});
                            t.commitment({.pkemp = 1,
                                          .ficha = 10,
                                          .nempg = "1",
                                          .datae = "2009-01-10",
                                          .vadem = "1.00",
                                          .codif = "1"});
                            // The invoice's DTLAN of 1 April falls outside March; the commitment
                            // it hangs on is of January.
                            inst.exec(
                                "INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES "
                                "(1, '1', 'A', '2009-04-01', 1.00)");
                        }},
        // A commitment of March without a payment order.
        TrailerOnlyCase{"OPS", BC_OPSMMAA, "7", 3, "OPS0309.TXT", "BC_OPSMMAA", 366,
                        [](EntityTables& t, TestInstallation&) {
                            entitiesOfCode7(t);
                            // The same commitment as the LQD case, with no share or cheque rows.
                            commitmentOfMarch(t);
                        }},
        // A flagged card of the earlier years' ledger without commitments.
        TrailerOnlyCase{"RSP", BC_RSPMMAA, "7", 3, "RSP0309.TXT", "BC_RSPMMAA", 173,
                        [](EntityTables& t, TestInstallation&) {
                            entitiesOfCode7(t);
                            t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                            // Card 20 with extra "S" and no commitment row, under court code 7.
                            t.card({.ficha = 20, .extra = "S", .balco = "3211001"});
                        }},
        // No revenue card at all, in December.
        TrailerOnlyCase{"REC", BC_RECMMAA, "5", 12, "REC1209.txt", "BC_RECMMAA", 149,
                        [](EntityTables& t, TestInstallation&) {
                            // No card rows at all; December, with court code 5 for entity 1.
                            t.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "5"});
                            t.entity({.empresa = "3",
                                      .nome = "FUNDO MUNICIPAL DE SAÚDE",
                                      .tipo = EntityTables::kFourMonth,
                                      .codaudesp = "7"});
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows of the four-month entity 3 (court code 3) on both sides of the borders of its
// period, and one of the monthly entity inside it: the file reports the period's rows alone.
struct FourMonthCase {
    const char* name;
    void (*generator)(RunContext&);
    int month;
    const char* fileName;
    const char* recordType;  // the records the keys are read from; every one when null
    std::vector<std::pair<int, int>> key;  // the key's pieces: position from 0 and width
    bool sorted;                           // the file's order is not the query's
    // Expected keys in order, taken after sorting when sorted is set.
    QStringList keys;
    Rows rows;
};

class FourMonthEntity : public ::testing::TestWithParam<FourMonthCase> {
protected:
    // A comma as the regional separator, reset after each test.
    void SetUp() override { NumberFormat::setDecimalSeparator(u','); }
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
    RunFixture f;
};

TEST_P(FourMonthEntity, ReportsTheRowsOfItsWholePeriodAlone) {
    const FourMonthCase& p = GetParam();
    p.rows(f.tables, f.inst);
    // Court code "3" names the four-month entity: entity 3 under numberedEntities, entity 2 under
    // entitiesOfCode7.
    p.generator(f.context(QStringLiteral("3"), p.month));
    QStringList keys;
    // Each record of the chosen type adds one key joined from its pieces. With recordType null the
    // trailer adds a key too, which is why some expected lists end in blanks.
    for (const QString& r : recordsOf(f, QString::fromLatin1(p.fileName))) {
        if (p.recordType && !r.startsWith(QLatin1String(p.recordType)))
            continue;
        QString k;
        for (const auto& [position, width] : p.key)
            k += r.mid(position, width);
        keys << k;
    }
    if (p.sorted)
        keys.sort();
    EXPECT_EQ(keys, p.keys);
}

// Inserts a contract with the given code and signing date, the other columns fixed, binding the
// two values to the statement's placeholders.
void contract(TestInstallation& inst, const QString& codigo, const QString& dtassi) {
    inst.exec(
        "INSERT INTO CONTRATOS (CODIGO, MODALI, OBJETO, DTASSI, DTPUBL, VIGENI, VIGENF, "
        "VALCON, CODIF) VALUES (?, 'PREGAO PRESENCIAL', 'AQUISIÇÃO DE MATERIAL', ?, "
        "'2009-03-06', '2009-03-10', '2009-12-31', 1500000.00, 1)",
        {codigo, dtassi});
}

// A commitment entry of the four-month entity's card 30 (or the monthly entity's card 10).
EntityTables::Commitment entryOn(int ficha, int pkemp, const QString& datae, const QString& vadem) {
    // The number is the key's decimal text, so entry 3 is commitment number "3", which the files
    // write as 000003.
    return {.pkemp = pkemp,
            .ficha = ficha,
            .nempg = QString::number(pkemp),
            .datae = datae,
            .vadem = vadem,
            .codif = "1"};
}

// Payment shares of the four-month entity 2 (court code 3) on order numbers from 21 on, dated
// around its period of May to August, and one of the monthly entity 1 in it.
void sharesAround(EntityTables& t, const QString& valor) {
    entitiesOfCode7(t);
    commitmentOfMarch(t);
    // Card 40 of entity 2, with commitment key 5, number 1, that the shares below point to.
    t.card({.ficha = 40, .empresa = "2", .balco = "3.3.1"});
    EntityTables::Commitment c = entryOn(40, 5, "2009-03-02", "1000.00");
    c.nempg = "1";
    c.vapag = "0.00";
    t.commitment(c);
    int order = 20;
    for (const char* d : {"2009-04-30", "2009-05-01", "2009-08-31", "2009-09-01", "2008-06-01"})
        t.share(5, "1", QString::number(++order), d, valor);
    t.share(1, "45", "30", "2009-06-01", valor);  // entity 1
}

INSTANTIATE_TEST_SUITE_P(
    EveryFile, FourMonthEntity,
    ::testing::Values(
        FourMonthCase{"ANL",
                      BC_ANLMMAA,
                      6,
                      "ANL0609.TXT",
                      "10",
                      {{27, 6}, {33, 8}},
                      false,
                      {"00000201052009", "00000315062009", "00000431082009"},
                      [](EntityTables& t, TestInstallation&) {
                          numberedEntities(t);
                          t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                          t.work("12", "2008", "PAVIMENTAÇÃO");
                          t.card({.ficha = 30, .empresa = "3"});
                          int n = 0;
                          // Six negative entries numbered 1 to 6. For month 6, entries 2, 3 and 4
                          // are kept, giving keys such as "000002" + "01052009" for 1 May. 30
                          // April, 1 September and 2008 fall outside.
                          for (const char* date : {"2009-04-30", "2009-05-01", "2009-06-15",
                                                   "2009-08-31", "2009-09-01", "2008-06-01"}) {
                              EntityTables::Commitment c = entryOn(30, ++n, date, "-1.00");
                              c.produ = "AQUISIÇÃO DE MATERIAL";
                              t.commitment(c);
                          }
                      }},
        FourMonthCase{"AOP",
                      BC_AOPMMAA,
                      6,
                      "AOP0609.TXT",
                      "10",
                      {{54, 6}},
                      false,
                      {"000022", "000023"},
                      [](EntityTables& t, TestInstallation&) { sharesAround(t, "-10.00"); }},
        FourMonthCase{"CON",
                      BC_CONMMAA,
                      6,
                      "CON0609.TXT",
                      nullptr,
                      {{27, 6}},
                      false,
                      {"000002", "000003", QString(6, u' ')},
                      [](EntityTables& t, TestInstallation& inst) {
                          numberedEntities(t);
                          t.creditor("1", "CONSTRUTORA PLANALTO LTDA", "2", "12.345.678/0001-90");
                          t.card({.ficha = 10});
                          t.card({.ficha = 30, .empresa = "3"});
                          int n = 0;
                          // Contracts 1 to 5 on entity 3's card are signed on these dates, and
                          // month 6 keeps 2 and 3. Every record is keyed, so the trailer adds six
                          // blanks at position 27.
                          for (const char* d : {"2009-04-30", "2009-05-01", "2009-08-31",
                                                "2009-09-01", "2008-06-01"}) {
                              EntityTables::Commitment c = entryOn(30, ++n, "2009-01-10", "100.00");
                              c.contrato = QString::number(n);
                              contract(inst, c.contrato, d);
                              t.commitment(c);
                          }
                          // The monthly entity's.
                          EntityTables::Commitment c = entryOn(10, 6, "2009-01-10", "100.00");
                          c.contrato = "6";
                          contract(inst, c.contrato, "2009-06-01");
                          t.commitment(c);
                      }},
        FourMonthCase{"EMP",
                      BC_EMPMMAA,
                      6,
                      "EMP0609.TXT",
                      "10",
                      {{27, 6}},
                      true,
                      {"000002", "000003", "000004"},
                      [](EntityTables& t, TestInstallation&) {
                          numberedEntities(t);
                          t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                          t.work("12", "2008", QString());
                          t.card({.ficha = 30, .empresa = "3"});
                          t.card({.ficha = 10});
                          int n = 0;
                          for (const char* date : {"2009-04-30", "2009-05-01", "2009-06-15",
                                                   "2009-08-31", "2009-09-01", "2008-06-01"}) {
                              // For month 6, entries 2, 3 and 4 of 1 May, 15 June and 31 August
                              // are expected, the others falling outside May to August 2009.
                              EntityTables::Commitment c = entryOn(30, ++n, date, "1000.00");
                              c.produ = "AQUISIÇÃO DE MATERIAL\nDE CONSUMO";
                              t.commitment(c);
                          }
                          // Entity 1's entry 7, of 1 June, is inside the period by date but
                          // belongs to the monthly entity, so it must not appear.
                          EntityTables::Commitment c = entryOn(10, 7, "2009-06-01", "1000.00");
                          c.produ = "AQUISIÇÃO DE MATERIAL\nDE CONSUMO";
                          t.commitment(c);
                      }},
        FourMonthCase{"LQD",
                      BC_LQDMMAA,
                      6,
                      "LQD0609.TXT",
                      "10",
                      {{54, 8}},
                      false,
                      {"01052009", "15062009", "31082009"},
                      [](EntityTables& t, TestInstallation&) {
                          numberedEntities(t);
                          commitmentOfMarch(t);
                          // Card 40 of entity 3 with commitment key 4, number 1. Its liquidations
                          // of 1 May, 15 June and 31 August give the day-month-year keys read at
                          // position 54.
                          t.card({.ficha = 40, .empresa = "3", .balco = "3.3.1"});
                          EntityTables::Commitment c = entryOn(40, 4, "2009-03-02", "1000.00");
                          c.nempg = "1";
                          c.vapag = "0.00";
                          t.commitment(c);
                          for (const char* d : {"2009-04-30", "2009-05-01", "2009-06-15",
                                                "2009-08-31", "2009-09-01", "2008-06-15"})
                              t.liquidation(4, 40, "1", d, "10.00");
                          t.liquidation(1, 10, "45", "2009-06-15", "10.00");  // entity 1
                      }},
        FourMonthCase{"NTF",
                      BC_NTFMMAA,
                      10,
                      "NTF1009.TXT",
                      nullptr,
                      {{33, 10}},
                      false,
                      {"0000000002", "0000000003", QString(10, u' ')},
                      [](EntityTables& t, TestInstallation& inst) {
                          numberedEntities(t);
                          invoiceCreditor(inst);
                          t.card({.ficha = 10});
                          t.card({.ficha = 30, .empresa = "3"});
                          int n = 0;
                          // Month 10 asks for September to December. Invoices 2 and 3, of 1
                          // September and 31 December 2009, are kept. Invoice 1 of 31 August and
                          // invoice 4 of 2010 are not, and 5 is on entity 1's card 10. The trailer
                          // adds the blank key.
                          for (const auto& [ficha, date] :
                               {std::pair{30, "2009-08-31"}, std::pair{30, "2009-09-01"},
                                std::pair{30, "2009-12-31"}, std::pair{30, "2010-10-01"},
                                std::pair{10, "2009-10-01"}}) {
                              t.commitment(entryOn(ficha, ++n, "2009-01-10", "1.00"));
                              // Each invoice gets its commitment's key both as PKEMP and as its
                              // own number.
                              inst.exec(
                                  "INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) "
                                  "VALUES (?, ?, 'A', ?, 1.00)",
                                  {QString::number(n), QString::number(n), date});
                          }
                      }},
        FourMonthCase{"OPS",
                      BC_OPSMMAA,
                      6,
                      "OPS0609.TXT",
                      "10",
                      {{54, 6}},
                      false,
                      {"000022", "000023"},
                      [](EntityTables& t, TestInstallation&) { sharesAround(t, "10.00"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An amount of ten digits or more before the decimals: written whole, in fixed notation with
// the file's separator, and logged with code 4 once per field it fills.
struct NineDigitsCase {
    // One expected substring of the output: record index, starting position, width and text.
    struct Piece {
        int line;
        int position;  // from 0
        int width;     // -1: to the end of the line
        QString text;
    };
    const char* name;
    void (*generator)(RunContext&);
    const char* codaudesp;
    const char* fileName;
    const char* logName;
    QChar separator;  // the regional one; null leaves the test program's
    // Record count, trailer included.
    qsizetype lineCount;
    std::vector<Piece> pieces;
    // Expected log lines in order, each given as record type, sequence, error code, table and
    // field.
    std::vector<LogLine> logged;
    Rows rows;
};

class AmountBeyondNineDigits : public ::testing::TestWithParam<NineDigitsCase> {
protected:
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
    RunFixture f;
};

TEST_P(AmountBeyondNineDigits, IsWrittenWholeAndLogged) {
    const NineDigitsCase& p = GetParam();
    p.rows(f.tables, f.inst);
    // The separator is set before the run only when the case gives one; DSP runs with the
    // program's own.
    if (!p.separator.isNull())
        NumberFormat::setDecimalSeparator(p.separator);
    p.generator(f.context(QString::fromLatin1(p.codaudesp), 3));
    const QStringList l = recordsOf(f, QString::fromLatin1(p.fileName));
    ASSERT_EQ(l.size(), p.lineCount);
    // Each piece compares one substring of one record; on failure the stream message names the
    // record index and position.
    for (const NineDigitsCase::Piece& piece : p.pieces)
        EXPECT_EQ(l[piece.line].mid(piece.position, piece.width), piece.text)
            << "line " << piece.line << " at " << piece.position;
    EXPECT_EQ(readLog(f, QString::fromLatin1(p.logName)), logBytes(p.logged));
}

// Ten integer digits, a comma and two decimals, thirteen characters in all.
const QString kBig = QStringLiteral("1234567890,12");

INSTANTIATE_TEST_SUITE_P(
    EveryFile, AmountBeyondNineDigits,
    ::testing::Values(
        NineDigitsCase{"ALQ",
                       BC_ALQMMAA,
                       "1",
                       "ALQ0309.TXT",
                       "BC_ALQMMAA",
                       u',',
                       2,
                       {{0, 74, -1, kBig + "-1234567890,12" + seq(1)}},
                       {{"10", 1, 4, "VIEWLIQ", "VADEM"}, {"10", 1, 4, "VIEWLIQ", "VADEM"}},
                       [](EntityTables& t, TestInstallation&) {
                           numberedEntities(t);
                           commitmentOfMarch(t);
                           // Commitment 7, number 60, on card 10 of March.
                           EntityTables::Commitment c = entryOn(10, 7, "2009-03-02", "1000.00");
                           c.nempg = "60";
                           c.vapag = "0.00";
                           t.commitment(c);
                           // Commitment 8 points back to 7 through pkempa with a negative amount.
                           c = entryOn(10, 8, "2009-03-02", "-1.00");
                           c.pkempa = "7";
                           c.nempg = "60";
                           c.vapag = "0.00";
                           t.commitment(c);
                           // Commitment 7 is liquidated in February for the big amount and 8 in
                           // March for its negative. The record shows both whole from position 74,
                           // and VADEM is logged twice.
                           t.liquidation(7, 10, "60", "2009-02-10", "1234567890.12");
                           t.liquidation(8, 10, "60", "2009-03-15", "-1234567890.12");
                       }},
        NineDigitsCase{
            "AOP",
            BC_AOPMMAA,
            "7",
            "AOP0309.TXT",
            "BC_AOPMMAA",
            u',',
            2,
            {{0, 88, 27, kBig + "-1234567890,12"}},
            {{"10", 1, 4, "RATEIO_PAGAMENTO", "VALOR"}, {"10", 1, 4, "RATEIO_PAGAMENTO", "VALOR"}},
            [](EntityTables& t, TestInstallation&) {
                entitiesOfCode7(t);
                commitmentOfMarch(t);
                // Two shares of order 15, a positive one in February and a negative one in March.
                // Their two amounts fill the 27 characters at position 88, logged twice.
                t.share(1, "45", "15", "2009-02-10", "1234567890.12");
                t.share(1, "45", "15", "2009-03-05", "-1234567890.12");
            }},
        // The appropriation and the accumulated total of the element and of the source.
        NineDigitsCase{"DSP",
                       BC_DSPMMAA,
                       "1",
                       "DSP0309.TXT",
                       "BC_DSPMMAA",
                       QChar(),
                       4,
                       {{0, 244, 13, kBig}, {1, 25, 13, kBig}},
                       {{"10", 1, 4, "DESDIS", "DOTAC"},
                        {"11", 2, 4, "DESDIS", "DOTAC"},
                        {"11", 2, 4, "DESDIS", "DOTAC"},
                        {"12", 3, 4, "DESDIS", "DOTAC"},
                        {"12", 3, 4, "DESDIS", "DOTAC"}},
                       [](EntityTables& t, TestInstallation&) {
                           numberedEntities(t);
                           t.unit("02", "01", "SECRETARIA DE ADMINISTRAÇÃO");
                           t.action("2001", "MANUTENÇÃO DA SECRETARIA");
                           // Card 1's appropriation is the big amount. It appears at position 244
                           // of the first record and 25 of the second, and it is logged for
                           // records 10, 11 and 12.
                           t.card({.ficha = 1, .catec = "3.1.90.11.00", .dotac = "1234567890.12"});
                       }},
        NineDigitsCase{"LQD",
                       BC_LQDMMAA,
                       "1",
                       "LQD0309.TXT",
                       "BC_LQDMMAA",
                       u',',
                       2,
                       {{0, 66, 13, kBig}},
                       {{"10", 1, 4, "VIEWLIQ", "VADEM"}},
                       [](EntityTables& t, TestInstallation&) {
                           numberedEntities(t);
                           commitmentOfMarch(t);
                           // One March liquidation of the big amount, written at position 66 of
                           // the "10" record.
                           t.liquidation(1, 10, "45", "2009-03-05", "1234567890.12");
                       }},
        NineDigitsCase{
            "OPS",
            BC_OPSMMAA,
            "7",
            "OPS0309.TXT",
            "BC_OPSMMAA",
            u',',
            3,
            {{0, 77, 13, kBig}, {1, 96, 13, kBig}},
            {{"10", 1, 4, "RATEIO_PAGAMENTO", "VALOR"}, {"11", 2, 4, "CHEQORD", "VALOR"}},
            [](EntityTables& t, TestInstallation& inst) {
                entitiesOfCode7(t);
                commitmentOfMarch(t);
                // DESCON's account 12.345-6 is the one the cheque of order 15 names.
                inst.exec(
                    "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO) "
                    "VALUES (1, '001', '1234-X', '12.345-6', '1111201')");
                t.share(1, "45", "15", "2009-03-10", "1234567890.12");
                // The share and the cheque both carry the big amount, on the "10" record at 77 and
                // the "11" record at 96, each logged against its own table.
                inst.exec(
                    "INSERT INTO CHEQORD (ORDPG, CONTA, CHEQN, VALOR, DTLAN) "
                    "VALUES ('15', '12.345-6', '850001', 1234567890.12, "
                    "'2009-03-11')");
            }},
        // An earlier year's commitment without a cancellation: its date is logged as well.
        NineDigitsCase{"RSP",
                       BC_RSPMMAA,
                       "7",
                       "RSP0309.TXT",
                       "BC_RSPMMAA",
                       u',',
                       2,
                       {{0, 123, 39, kBig + kBig + kBig}},
                       {{"10", 1, 4, "DESPES", "VADEM"},
                        {"10", 1, 4, "DESPES", "VAPAG"},
                        {"10", 1, 1, "DESPES", "DATAE"}},
                       [](EntityTables& t, TestInstallation&) {
                           entitiesOfCode7(t);
                           t.creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
                           t.card({.ficha = 20, .extra = "S", .balco = "3211001"});
                           // A 2008 commitment on flagged card 20, with vadem and vapag both big.
                           // Three amounts sit together in the 39 characters at position 123.
                           t.commitment({.pkemp = 1,
                                         .ficha = 20,
                                         .nempg = "45",
                                         .datae = "2008-05-10",
                                         .vadem = "1234567890.12",
                                         .vapag = "1234567890.12",
                                         .codif = "1",
                                         .codlo = "0201",
                                         .cfpro = "04.122.0002.2002",
                                         .catec = "3.3.90.30.01"});
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
