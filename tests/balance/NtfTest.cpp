/*
 * Checks the monthly NTF invoice file that BC_NTFMMAA writes, record by record, and the log lines
 * it writes for empty or oversized fields. SetUp adds two entities, supplier "1" and card 10. Each
 * test then adds commitment entries with entry() and NOTA rows with invoice(), in the order it
 * needs. records() runs the routine for one code and month and splits the written file into its
 * CRLF-terminated records. Expectations are built from fixed-width pieces, so each piece's length
 * gives its column width in the 210-character record.
 */
#include "balance/BC_NTFMMAA.h"

#include <gtest/gtest.h>

#include "BalanceSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

const QString kNtfLog = QStringLiteral("BC_NTFMMAA");
// The 23 characters every record of card 10 carries after its type "10"; card 11 in the whole-file
// test expects the same text although its poder is "2" rather than "02".
const QString kCodes = QStringLiteral("0004") + QStringLiteral("02") + QStringLiteral("01") +
                       QStringLiteral("04") + QStringLiteral("122") + QStringLiteral("2") +
                       QStringLiteral("001") + QStringLiteral("339030");

class NtfTest : public ::testing::Test {
protected:
    // The Brazilian regional settings, unless a test sets another separator.
    void SetUp() override {
        NumberFormat::setDecimalSeparator(u',');
        // Entity "1" is the one records() asks for by default; entity "3", of type kFourMonth,
        // owns card 30, whose invoices must stay out of entity 1's file.
        f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        f.tables.entity({.empresa = "3",
                         .nome = "FUNDO DE SAÚDE",
                         .tipo = EntityTables::kFourMonth,
                         .codaudesp = "3"});
        // Supplier "1" has a complete CNPJ, registration, postal code and state, which kCompany
        // expects written in full.
        creditor("1", "COMÉRCIO SÃO JOÃO LTDA", "12.345.678/0001-90", "12345", "73760000", "GO");
        // Card 10 keeps every default: economic code 3.3.90.30.01, poder "02", entity "1" and
        // extra "N"; ordinary entries use it.
        card(10);
    }
    // Resetting here keeps a separator changed by one test from reaching the next.
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }

    void creditor(const QString& codif, const QString& nome, const QString& insmf,
                  const QString& inest, const QString& cep, const QString& uf) {
        // CODTIP is fixed at 2 for every supplier added through this helper.
        f.inst.exec(
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, INEST, CEP, UF) VALUES (?, ?, 2, ?, "
            "?, ?, ?)",
            {codif, nome, insmf, inest, cep, uf});
    }
    void card(int ficha, const QString& catec = "3.3.90.30.01", const QString& poder = "02",
              const char* empresa = "1", const char* extra = "N") {
        f.tables.card(
            {.ficha = ficha, .empresa = empresa, .poder = poder, .catec = catec, .extra = extra});
    }
    // A commitment entry; answers its PKEMP.
    int entry(int ficha, const QString& nempg, const QString& vadem, const QString& codif = "1") {
        // The counter is pre-incremented, so keys start at 1 and never repeat within one test;
        // every entry gets the date 2009-01-10.
        f.tables.commitment({.pkemp = ++pkemp,
                             .ficha = ficha,
                             .nempg = nempg,
                             .datae = "2009-01-10",
                             .vadem = vadem,
                             .codif = codif});
        return pkemp;
    }
    void invoice(int entryKey, const QString& nota, const QString& serie, const QString& dtlan,
                 const QString& valor) {
        // Nothing is merged here: two calls with the same number and series make two NOTA rows,
        // which the routine has to add up.
        f.inst.exec("INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
                    {QString::number(entryKey), nota, serie, dtlan, valor});
    }
    // Reads NTF, the month padded to two digits, then "09.TXT", so month 3 reads NTF0309.TXT.
    // Splitting on CRLF leaves an empty item after the final terminator, and removeLast drops it,
    // so the list holds the records and the trailer.
    QStringList records(const char* code = "1", int month = 3) {
        BC_NTFMMAA(f.context(QString::fromLatin1(code), month));
        const QString text = QString::fromLatin1(f.inst.readOutput(
            QStringLiteral("NTF%1").arg(month, 2, 10, QChar(u'0')) + QStringLiteral("09.TXT")));
        // If the last record lacked CRLF, removeLast would drop a real record, so the comparisons
        // that follow would fail as well.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList l = text.split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }

    RunFixture f;
    // The last key entry() handed out; zero before the first entry.
    int pkemp = 0;
};

// Supplier "1" as written: the CNPJ without dots, slash and dash as 14 digits, registration 12345
// zero-padded to 15 digits twice, postal code, state and the name padded to 50.
const QString kCompany = QStringLiteral("12345678000190") + QStringLiteral("000000000012345") +
                         QStringLiteral("000000000012345") + QStringLiteral("73760000") +
                         QStringLiteral("GO") + fit(QStringLiteral("COMÉRCIO SÃO JOÃO LTDA"), 50);

// "99", 202 blanks and the six-digit sequence make 210 characters, like a data record; s is one
// past the last data record.
QString trailer(int s) {
    return QStringLiteral("99") + blanks(202) + seq(s);
}

class NtfWholeFile : public NtfTest, public ::testing::WithParamInterface<char> {};

TEST_P(NtfWholeFile, EveryCaseOfTheMonthAndItsLog) {
    // Set again after SetUp's comma, so the routine formats with the parameter.
    const QChar sep = QChar(GetParam());
    NumberFormat::setDecimalSeparator(sep);
    // Expected amounts are written with a comma and converted to the current separator, so one
    // text serves both instantiations.
    auto amount = [&](const char* text) { return QString::fromLatin1(text).replace(u',', sep); };
    // Supplier "2" has a CPF, no registration or state and a four-digit postal code, which record
    // two expects as 00007376.
    creditor("2", "JOSÉ DA SILVA", "123.456.789-01", QString(), "7376", QString());
    card(11, "3.3.90.30.00", "2");
    card(20, "3.3.90.30.01", "02", "1", "S");  // extra-budgetary
    card(30, "3.3.90.30.01", "02", "3");       // another entity

    // An invoice kept in two rows: its commitment entry counts once, its rows are summed.
    const int e45 = entry(10, "45", "1000.00");
    // The two rows give 400.00 + 100.00 = 500.00 in record one, beside the entry's 1000.00 written
    // once.
    invoice(e45, "123", "A", "2009-03-15", "400.00");
    invoice(e45, "123", "A", "2009-03-15", "100.00");
    // A supplier without registration and state.
    invoice(entry(10, "46", "250.50", "2"), "7", "UNICA", "2009-03-20", "250.50");
    // A sub-element "00" on an organ code of one digit, an invoice without number and series, a
    // commitment too large for nine digits and a negative invoice amount.
    invoice(entry(11, "47", "1234567890.12"), "", QString(), "2009-03-31", "-5.00");
    // Out of the file: other months and years, an extra-budgetary card, another entity.
    invoice(entry(10, "48", "10.00"), "1", "A", "2009-04-01", "10.00");
    // February 28 and April 1 fall on either side of March; each of entries 48 to 52 fails one
    // filter.
    invoice(entry(10, "49", "10.00"), "1", "A", "2009-02-28", "10.00");
    invoice(entry(10, "50", "10.00"), "1", "A", "2008-03-10", "10.00");
    invoice(entry(20, "51", "10.00"), "1", "A", "2009-03-10", "10.00");
    invoice(entry(30, "52", "10.00"), "1", "A", "2009-03-10", "10.00");

    // Records follow entries 45, 46 and 47 with sequences 1 to 3, and the trailer takes 4. In
    // record three the empty invoice number becomes ten zeros and the series eight blanks,
    // 1234567890.12 fills all 13 columns, and the minus of -5.00 takes the first column of the
    // zero padding.
    const QStringList expected = {
        QStringLiteral("10") + kCodes + QStringLiteral("01") + QStringLiteral("000045") +
            QStringLiteral("0000000123") + fit(QStringLiteral("A"), 8) +
            fit(QStringLiteral("45"), 15) + QStringLiteral("15032009") + amount("0000001000,00") +
            amount("0000000500,00") + kCompany + seq(1),
        QStringLiteral("10") + kCodes + QStringLiteral("01") + QStringLiteral("000046") +
            QStringLiteral("0000000007") + fit(QStringLiteral("UNICA"), 8) +
            fit(QStringLiteral("46"), 15) + QStringLiteral("20032009") + amount("0000000250,50") +
            amount("0000000250,50") + QStringLiteral("00012345678901") + QString(15, u'0') +
            QString(15, u'0') + QStringLiteral("00007376") + blanks(2) +
            fit(QStringLiteral("JOSÉ DA SILVA"), 50) + seq(2),
        QStringLiteral("10") + kCodes + QStringLiteral("00") + QStringLiteral("000047") +
            QString(10, u'0') + blanks(8) + fit(QStringLiteral("47"), 15) +
            QStringLiteral("31032009") + amount("1234567890,12") + amount("-000000005,00") +
            kCompany + seq(3),
        trailer(4)};
    // Checking each expected text first means that a wrong piece in the expectation fails here,
    // not in the comparison with the file.
    for (const QString& r : expected)
        ASSERT_EQ(r.size(), 210) << r.toStdString();
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(layoutProblems(f.inst.readOutput("NTF0309.TXT"), "NTF0309.TXT"), QStringList());
    // Each log line gives the record type, its sequence, a number, the table and the field. Here
    // that number is 1 for the empty INEST, UF, NOTA and SERIE, and 4 for DESDOBRO with
    // sub-element "00" and for the oversized VADEM.
    EXPECT_EQ(readLog(f, kNtfLog), logBytes({{"10", 2, 1, "DESFOR", "INEST"},
                                             {"10", 2, 1, "DESFOR", "UF"},
                                             {"10", 3, 4, "DESDIS", "DESDOBRO"},
                                             {"10", 3, 1, "NOTA", "NOTA"},
                                             {"10", 3, 1, "NOTA", "SERIE"},
                                             {"10", 3, 4, "DESPES", "VADEM"}}));
    // One line count reaches the observer: 4, three records plus the trailer.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"4");
}

INSTANTIATE_TEST_SUITE_P(Separators, NtfWholeFile, ::testing::Values(',', '.'));

// However many rows carry an invoice, its commitment entry's value counts once.
TEST_F(NtfTest, InvoiceInSeveralRowsCountsItsCommitmentOnce) {
    // Three rows summing to 100.00 against an entry of 100.00 make both amounts equal; counting
    // the entry once per row would put 300.00 in the first amount.
    const int e = entry(10, "45", "100.00");
    invoice(e, "9", "B", "2009-03-02", "30.00");
    invoice(e, "9", "B", "2009-03-02", "30.00");
    invoice(e, "9", "B", "2009-03-02", "40.00");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 2);
    // The entry's value starts at zero-based column 74 and the summed invoice rows at 87, 13
    // characters each.
    EXPECT_EQ(l[0].mid(74, 13), u"0000000100,00");
    EXPECT_EQ(l[0].mid(87, 13), u"0000000100,00");
}

// Two invoices of one commitment entry are two records, each with the entry's value.
TEST_F(NtfTest, TwoInvoicesOfOneEntryAreTwoRecords) {
    const int e = entry(10, "45", "100.00");
    invoice(e, "1", "B", "2009-03-02", "60.00");
    invoice(e, "2", "B", "2009-03-03", "40.00");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 3);
    // The invoice number at column 33 is joined to both amounts at 74, 36 characters in all.
    EXPECT_EQ(l[0].mid(33, 10) + l[0].mid(74, 26), u"00000000010000000100,000000000060,00");
    EXPECT_EQ(l[1].mid(33, 10) + l[1].mid(74, 26), u"00000000020000000100,000000000040,00");
    EXPECT_EQ(l[2], trailer(3));
}

// One supplier and one invoice per case: head and supplier are compared verbatim inside the
// record, length against its size, and log against the routine's log.
struct NtfFieldCase {
    const char* name;
    const char* nempg;
    const char* nota;
    const char* serie;
    const char* nome;
    const char* insmf;
    const char* inest;
    const char* cep;
    const char* uf;
    const char* head;      // positions 28 to 66: commitment, invoice, series, commitment again
    const char* supplier;  // CPF/CNPJ, registration twice, postal code and state
    const char* nameCut;   // the supplier's name as written, before its blanks
    // 210 when every value fits its column; a number that is too long is written whole and
    // lengthens the record.
    int length;
    std::vector<LogLine> log;
};

class NtfFields : public NtfTest, public ::testing::WithParamInterface<NtfFieldCase> {};

TEST_P(NtfFields, WritesAndLogs) {
    const NtfFieldCase& p = GetParam();
    creditor("2", QString::fromUtf8(p.nome), QString::fromLatin1(p.insmf),
             QString::fromLatin1(p.inest), QString::fromLatin1(p.cep), QString::fromUtf8(p.uf));
    // Supplier "2" is used, so the case's values do not touch supplier "1"; the entry and the
    // invoice are both 1.00.
    invoice(entry(10, QString::fromLatin1(p.nempg), "1.00", "2"), QString::fromLatin1(p.nota),
            QString::fromLatin1(p.serie), "2009-03-05", "1.00");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0],
              QStringLiteral("10") + kCodes + QStringLiteral("01") + QString::fromLatin1(p.head) +
                  QStringLiteral("05032009") + QStringLiteral("0000000001,000000000001,00") +
                  QString::fromLatin1(p.supplier) + fit(QString::fromUtf8(p.nameCut), 50) + seq(1));
    EXPECT_EQ(l[0].size(), p.length);
    EXPECT_EQ(readLog(f, kNtfLog), logBytes(p.log));
}

// cpfAndShortCodes pads short numbers with zeros. longTextsAreCut cuts the series to eight
// characters and the name to 50 without logging. longNumbersLengthenTheRecord writes 7, 11, 15, 16
// (twice) and 9 digits where 6, 10, 14, 15 and 8 fit, six extra characters making 216, each logged
// with 4. emptySupplier writes the blank registration as 14 zeros and a blank, punctuation alone
// as zeros, and the empty postal code and state as zeros and blanks, logging each with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NtfFields,
    ::testing::Values(NtfFieldCase{"cpfAndShortCodes",
                                   "45",
                                   "123",
                                   "A",
                                   "JOSÉ",
                                   "123.456.789-01",
                                   "12345",
                                   "7376",
                                   "GO",
                                   "0000450000000123A       45             ",
                                   "00012345678901000000000012345000000000012345"
                                   "00007376"
                                   "GO",
                                   "JOSÉ",
                                   210,
                                   {}},
                      NtfFieldCase{
                          "longTextsAreCut",
                          "45",
                          "123",
                          "SERIE-LONG",
                          "COMÉRCIO E DISTRIBUIDORA DE MATERIAIS DE CONSTRUÇÃO DO PLANALTO",
                          "12345678000190",
                          "1",
                          "73760000",
                          "GO",
                          "0000450000000123SERIE-LO45             ",
                          "12345678000190000000000000001000000000000001"
                          "73760000"
                          "GO",
                          "COMÉRCIO E DISTRIBUIDORA DE MATERIAIS DE CONSTRUÇÃ",
                          210,
                          {}},
                      NtfFieldCase{"longNumbersLengthenTheRecord",
                                   "1234567",
                                   "12345678901",
                                   "B",
                                   "ANA",
                                   "12.345.678/0001-901",
                                   "1234567890123456",
                                   "737600001",
                                   "GO",
                                   "1234567"
                                   "12345678901"
                                   "B       "
                                   "1234567        ",
                                   "123456780001901"
                                   "1234567890123456"
                                   "1234567890123456"
                                   "737600001"
                                   "GO",
                                   "ANA",
                                   216,
                                   {{"10", 1, 4, "DESPES", "NEMPG"},
                                    {"10", 1, 4, "NOTA", "NOTA"},
                                    {"10", 1, 4, "DESFOR", "INSMF"},
                                    {"10", 1, 4, "DESFOR", "INEST"},
                                    {"10", 1, 4, "DESFOR", "CEP"}}},
                      NtfFieldCase{"emptySupplier",
                                   "45",
                                   "123",
                                   "A",
                                   " ",
                                   "../-",
                                   " ",
                                   "",
                                   "",
                                   "0000450000000123A       45             ",
                                   "00000000000000"
                                   "00000000000000 "
                                   "00000000000000 "
                                   "00000000"
                                   "  ",
                                   "",
                                   210,
                                   {{"10", 1, 1, "DESFOR", "INSMF"},
                                    {"10", 1, 1, "DESFOR", "INEST"},
                                    {"10", 1, 1, "DESFOR", "CEP"},
                                    {"10", 1, 1, "DESFOR", "UF"},
                                    {"10", 1, 1, "DESFOR", "NOME"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
