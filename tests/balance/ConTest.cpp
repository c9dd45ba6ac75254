/*
 * Tests the CON writer, which reports each contract signed in the month that a budgetary
 * commitment of the entity names, one 352-column record per commitment and classification. The
 * fixture registers two entities, two creditors and card 10; helpers insert cards, commitment
 * entries and CONTRATOS rows. records() runs BC_CONMMAA for an entity code and month and reads the
 * file back. Tests check the whole file under both separators, then single fields by offset:
 * modality 41, object 44, dates 244, value 268, creditor type 331, document 332.
 */
#include "balance/BC_CONMMAA.h"

#include <gtest/gtest.h>

#include "BalanceSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

const QString kConLog = QStringLiteral("BC_CONMMAA");
// These are the codes every record of card 10 carries after its "10". The last six are the
// classification 3.3.90.30.01 without dots or its final part; that part fills the next two columns
// as the sub-element, "01" here and "00" for card 12.
const QString kCodes = QStringLiteral("0004") + QStringLiteral("02") + QStringLiteral("01") +
                       QStringLiteral("04") + QStringLiteral("122") + QStringLiteral("2") +
                       QStringLiteral("001") + QStringLiteral("339030");

class ConTest : public ::testing::Test {
protected:
    // The Brazilian regional settings, unless a test sets another separator.
    void SetUp() override {
        // SetUp sets a comma and TearDown resets it, so a test that switches separator does not
        // carry it into the next test.
        NumberFormat::setDecimalSeparator(u',');
        f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        f.tables.entity({.empresa = "3",
                         .nome = "FUNDO DE SAÚDE",
                         .tipo = EntityTables::kFourMonth,
                         .codaudesp = "3"});
        creditor("1", "CONSTRUTORA PLANALTO LTDA", "2", "12.345.678/0001-90");
        creditor("2", "JOSÉ DA SILVA", "1", "123.456.789-01");
        // Card 10 is a budgetary card of entity 1 with source 01; every test's commitments use it
        // unless a test adds other cards.
        card(10);
    }
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }

    void creditor(const QString& codif, const QString& nome, const QString& codtip,
                  const QString& insmf) {
        f.tables.creditor(codif, nome, codtip, insmf);
    }
    void card(int ficha, const QString& catec = "3.3.90.30.01", const QString& fongrupo = "01",
              const char* empresa = "1", const char* extra = "N") {
        f.tables.card({.ficha = ficha,
                       .empresa = empresa,
                       .catec = catec,
                       .fongrupo = fongrupo,
                       .extra = extra});
    }
    // Each entry takes a new pkemp so commitment rows never share a key. Every entry is dated
    // January 10, so the March records show that a contract is chosen by its own signing date, not
    // by the entry's date.
    void entry(int ficha, const QString& nempg, const QString& contrato,
               const QString& vadem = "100.00") {
        f.tables.commitment({.pkemp = ++pkemp,
                             .ficha = ficha,
                             .nempg = nempg,
                             .datae = "2009-01-10",
                             .vadem = vadem,
                             .codif = "1",
                             .contrato = contrato});
    }
    // The defaults describe a contract signed on March 5 of 2009, inside month 3 for entity 1;
    // tests override only the fields they vary.
    struct Contract {
        QString codigo = QStringLiteral("12/2009");
        QString modali = QStringLiteral("PREGAO PRESENCIAL");
        QString objeto = QStringLiteral("AQUISIÇÃO DE MATERIAL");
        QString dtassi = QStringLiteral("2009-03-05");
        QString dtpubl = QStringLiteral("2009-03-06");
        QString vigeni = QStringLiteral("2009-03-10");
        QString vigenf = QStringLiteral("2009-12-31");
        QString valcon = QStringLiteral("1500000.00");
        QString codif = QStringLiteral("1");
    };
    void contract(const Contract& k) {
        f.inst.exec(
            "INSERT INTO CONTRATOS (CODIGO, MODALI, OBJETO, DTASSI, DTPUBL, VIGENI, VIGENF, "
            "VALCON, CODIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {k.codigo, k.modali, k.objeto, k.dtassi, k.dtpubl, k.vigeni, k.vigenf, k.valcon,
             k.codif});
    }
    // Runs the writer and reads CON<MM>09.TXT with a two-digit month, as CON0309.TXT for month 3.
    // The file must end with CR LF, and the empty element after it is dropped.
    QStringList records(const char* code = "1", int month = 3) {
        BC_CONMMAA(f.context(QString::fromLatin1(code), month));
        const QString text = QString::fromLatin1(f.inst.readOutput(
            QStringLiteral("CON%1").arg(month, 2, 10, QChar(u'0')) + QStringLiteral("09.TXT")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList l = text.split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }

    RunFixture f;
    int pkemp = 0;
};

// The trailer is "99", 344 blanks and the sequence: 2 + 344 + 6 = 352.
QString trailer(int s) {
    return QStringLiteral("99") + blanks(344) + seq(s);
}

// The creditor part for creditor 1: the name cut or padded to 50, type "1" for its codtip "2", and
// the CNPJ keeping only its digits.
const QString kCompany = fit(QStringLiteral("CONSTRUTORA PLANALTO LTDA"), 50) +
                         QStringLiteral("1") + QStringLiteral("12345678000190");

class ConWholeFile : public ConTest, public ::testing::WithParamInterface<char> {};

TEST_P(ConWholeFile, EveryCaseOfTheMonthAndItsLog) {
    const QChar sep = QChar(GetParam());
    NumberFormat::setDecimalSeparator(sep);
    // Expected amounts are written with a comma and changed to the separator under test, so under
    // '.' the file is expected to carry a point.
    auto amount = [&](const char* text) { return QString::fromLatin1(text).replace(u',', sep); };
    // Seventy-six characters, of which the record keeps only the first 50.
    const QString longName = QStringLiteral("DISTRIBUIDORA DE MEDICAMENTOS E MATERIAIS ") +
                             QStringLiteral("HOSPITALARES DO CENTRO-OESTE LTDA");
    creditor("3", longName, "3", "11.222.333/0001-44");
    creditor("4", "MARIA APARECIDA", QString(), "987.654.321-00");
    card(11, "3.3.90.30.01", "02");  // the same classification under another source
    card(12, "3.3.90.30.00");
    card(20, "3.3.90.30.01", "01", "1", "S");
    card(30, "3.3.90.30.01", "01", "3");

    // A contract named by a commitment, its reinforcement, its cancellation and its share on a
    // second source: one record, the contract's value once.
    contract({});
    entry(10, "45", "12/2009");
    entry(10, "45", "12/2009", "50.00");
    entry(10, "45", "12/2009", "-20.00");
    entry(11, "45", "12/2009");
    // Without publication and end dates, with a negative value, to a natural person.
    contract({.codigo = "7/2009",
              .modali = "OBRA TOMADA DE PRECOS",
              .objeto = "REFORMA DA ESCOLA",
              .dtassi = "2009-03-20",
              .dtpubl = QString(),
              .vigeni = "2009-03-20",
              .vigenf = QString(),
              .valcon = "-10.00",
              .codif = "2"});
    entry(10, "46", "7/2009");
    // No modality, an object and a name longer than their fields, an unknown creditor type.
    const QString objeto = QString(190, u'O') + QStringLiteral("BJETO LONGO DEMAIS PARA O CAMPO");
    contract({.codigo = "99",
              .modali = QString(),
              .objeto = objeto,
              .dtassi = "2009-03-31",
              .valcon = "123456789.12",
              .codif = "3"});
    entry(10, "47", "99");
    // A modality outside the table, a creditor without type, a sub-element "00".
    contract({.codigo = "1/2009",
              .modali = "CONVITE",
              .dtassi = "2009-03-01",
              .valcon = "1",
              .codif = "4"});
    entry(12, "48", "1/2009");
    // Out of the file: signed in April or the year before, an extra-budgetary card, another
    // entity, a contract no commitment names.
    contract({.codigo = "2/2009", .dtassi = "2009-04-01"});
    entry(10, "49", "2/2009");
    contract({.codigo = "3/2008", .dtassi = "2008-03-01"});
    entry(10, "50", "3/2008");
    contract({.codigo = "4/2009"});
    entry(20, "51", "4/2009");
    contract({.codigo = "5/2009"});
    entry(30, "52", "5/2009");
    contract({.codigo = "6/2009"});

    const QString tail = QStringLiteral("1");
    // Record order puts card 12's sub-element 00 first, then the sub-element 01 records by
    // commitment number 45, 46, 47. Contracts 2/2009, 3/2008, 4/2009, 5/2009 and 6/2009 give no
    // record.
    const QStringList expected = {
        QStringLiteral("10") + kCodes + QStringLiteral("00") + QStringLiteral("000048") +
            QStringLiteral("00001/20") + QStringLiteral("00") + tail +
            fit(QStringLiteral("AQUISIÇÃO DE MATERIAL"), 200) + QStringLiteral("06032009") +
            QStringLiteral("10032009") + QStringLiteral("31122009") + amount("0000000001,00") +
            fit(QStringLiteral("MARIA APARECIDA"), 50) + QStringLiteral("0") +
            QStringLiteral("98765432100   ") + seq(1),
        QStringLiteral("10") + kCodes + QStringLiteral("01") + QStringLiteral("000045") +
            QStringLiteral("000012/2") + QStringLiteral("13") + tail +
            fit(QStringLiteral("AQUISIÇÃO DE MATERIAL"), 200) + QStringLiteral("06032009") +
            QStringLiteral("10032009") + QStringLiteral("31122009") + amount("0001500000,00") +
            kCompany + seq(2),
        QStringLiteral("10") + kCodes + QStringLiteral("01") + QStringLiteral("000046") +
            QStringLiteral("00007/20") + QStringLiteral("06") + tail +
            fit(QStringLiteral("REFORMA DA ESCOLA"), 200) + blanks(8) + QStringLiteral("20032009") +
            blanks(8) + amount("-000000010,00") + fit(QStringLiteral("JOSÉ DA SILVA"), 50) +
            QStringLiteral("2") + QStringLiteral("12345678901   ") + seq(3),
        QStringLiteral("10") + kCodes + QStringLiteral("01") + QStringLiteral("000047") +
            QStringLiteral("00000099") + QStringLiteral("10") + tail + objeto.left(200) +
            QStringLiteral("06032009") + QStringLiteral("10032009") + QStringLiteral("31122009") +
            amount("0123456789,12") + longName.left(50) + QStringLiteral("0") +
            QStringLiteral("11222333000144") + seq(4),
        trailer(5)};
    // Column widths: 25 for "10" and the codes, then 2 sub-element, 6 commitment, 8 contract, 2
    // modality, 1, 200 object, 24 dates, 13 value, 50 name, 1 type, 14 document and 6 sequence,
    // which add up to 352.
    for (const QString& r : expected)
        ASSERT_EQ(r.size(), 352) << r.toStdString();
    EXPECT_EQ(records(), expected);
    // The check of the court's layout stops the contract codes whose first four characters
    // hold the "/" of the number.
    const QString digits = QStringLiteral("; o leiaute pede dígitos");
    EXPECT_EQ(
        layoutProblems(f.inst.readOutput("CON0309.TXT"), "CON0309.TXT"),
        QStringList({"tipo-do-campo 1 CONTRATO: colunas 34 a 41 trazem \"00001/20\"" + digits,
                     "tipo-do-campo 2 CONTRATO: colunas 34 a 41 trazem \"000012/2\"" + digits,
                     "tipo-do-campo 3 CONTRATO: colunas 34 a 41 trazem \"00007/20\"" + digits}));
    // Log sequences follow the records: record 1 has sub-element "00" and a creditor without type,
    // record 3 lacks the publication and end dates, and record 4 has creditor type 3. The
    // over-long object and name are cut without a log line.
    EXPECT_EQ(readLog(f, kConLog), logBytes({{"10", 1, 4, "DESDIS", "DESDOBRO"},
                                             {"10", 1, 4, "DESFOR", "CODTIP"},
                                             {"10", 3, 1, "CONTRATOS", "DTPUBL"},
                                             {"10", 3, 1, "CONTRATOS", "VIGENF"},
                                             {"10", 4, 4, "DESFOR", "CODTIP"}}));
    // One line count of five: the four records and the trailer.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"5");
    EXPECT_EQ(f.observer.progress.last(), u"p1 5/5");
}

INSTANTIATE_TEST_SUITE_P(Separators, ConWholeFile, ::testing::Values(',', '.'));

// Further entries of the commitment that name the contract leave its value as it is.
TEST_F(ConTest, ReinforcementAndCancellationDoNotMultiplyTheValue) {
    contract({.valcon = "100.00"});
    entry(10, "45", "12/2009");
    entry(10, "45", "12/2009", "30.00");
    entry(10, "45", "12/2009", "-10.00");
    // The 100.00 contract stays 0000000100,00 at offset 268, although its commitment has three
    // entries of 100, 30 and -10.
    const QStringList l = records();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].mid(268, 13), u"0000000100,00");
}

// A commitment charged to two cards of one classification (two sources) is one record.
TEST_F(ConTest, SecondCardOfTheClassificationCountsTheContractOnce) {
    card(11, "3.3.90.30.01", "02");
    contract({.valcon = "100.00"});
    entry(10, "45", "12/2009");
    entry(11, "45", "12/2009");
    const QStringList l = records();
    // One record plus the trailer.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].mid(268, 13), u"0000000100,00");
}

// Two rows of one contract are summed, each once.
TEST_F(ConTest, RowsOfOneContractAreSummedOnce) {
    contract({.valcon = "100.00"});
    contract({.valcon = "50.00"});
    entry(10, "45", "12/2009");
    entry(10, "45", "12/2009", "1.00");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 2);
    // Two CONTRATOS rows of code 12/2009, worth 100.00 and 50.00, give 150,00 although the
    // commitment has two entries.
    EXPECT_EQ(l[0].mid(268, 13), u"0000000150,00");
}

TEST_F(ConTest, TwoCommitmentsOfOneAppropriationAreTwoRecords) {
    contract({.valcon = "100.00"});
    entry(10, "45", "12/2009");
    entry(10, "46", "12/2009");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 3);
    // Only the commitment number at offset 27 differs; each record carries the whole 100,00 value.
    EXPECT_EQ(l[0].mid(27, 6) + l[0].mid(268, 13), u"0000450000000100,00");
    EXPECT_EQ(l[1].mid(27, 6) + l[1].mid(268, 13), u"0000460000000100,00");
    EXPECT_EQ(l[2], trailer(3));
}

// An over-long object is cut: the dates, the value and the contractor keep their columns.
TEST_F(ConTest, LongObjectKeepsTheColumnsAfterIt) {
    contract({.objeto = QString(250, u'X')});
    entry(10, "45", "12/2009");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].size(), 352);
    // Of the 250 X, only 200 reach the object field, and the dates still start at offset 244.
    EXPECT_EQ(l[0].mid(44, 200), QString(200, u'X'));
    EXPECT_EQ(l[0].mid(244, 24), u"060320091003200931122009");
    EXPECT_EQ(readLog(f, kConLog), QByteArray());
}

// Missing dates keep their eight columns as blanks, after their log lines.
TEST_F(ConTest, MissingDatesAreBlanks) {
    contract({.dtpubl = QString(), .vigeni = QString(), .vigenf = QString()});
    entry(10, "45", "12/2009");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].size(), 352);
    // Offset 244 holds 24 blanks for the three dates, and the value still follows at 268.
    EXPECT_EQ(l[0].mid(244, 37), blanks(24) + QStringLiteral("0001500000,00"));
    EXPECT_EQ(readLog(f, kConLog), logBytes({{"10", 1, 1, "CONTRATOS", "DTPUBL"},
                                             {"10", 1, 1, "CONTRATOS", "VIGENI"},
                                             {"10", 1, 1, "CONTRATOS", "VIGENF"}}));
}

struct ModalityCase {
    const char* modali;  // nullptr: null
    const char* code;
};

class ConModality : public ConTest, public ::testing::WithParamInterface<ModalityCase> {};

TEST_P(ConModality, FirstMatchOfTheTable) {
    const ModalityCase& p = GetParam();
    // A null pointer is passed as a null QString, which the writer maps to "10".
    contract({.modali = p.modali ? QString::fromUtf8(p.modali) : QString()});
    entry(10, "45", "12/2009");
    // Offset 41 holds the two-column modality code. "PREGAO - DISPENSA" gets "10" because an
    // earlier table entry already matches it; LEILÃO and lower-case pregao match none and give
    // "00".
    EXPECT_EQ(records().at(0).mid(41, 2), QString::fromLatin1(p.code));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConModality,
    ::testing::Values(
        ModalityCase{"DISPENSA DE LICITAÇÃO", "10"}, ModalityCase{"MAT / SERV - CONVITE", "03"},
        ModalityCase{"OBRA CONVITE", "04"}, ModalityCase{"MAT / SERV - TOMADA DE PREÇOS", "05"},
        ModalityCase{"OBRA TOMADA DE PRECOS", "06"}, ModalityCase{"MAT / SERV CONCORRENCIA", "07"},
        ModalityCase{"OBRA CONCORRENCIA", "08"}, ModalityCase{"INEXIGIBILIDADE", "11"},
        ModalityCase{"PREGAO PRESENCIAL", "13"}, ModalityCase{"OUTROS", "14"},
        ModalityCase{"PREGAO - DISPENSA", "10"}, ModalityCase{nullptr, "10"},
        ModalityCase{"LEILÃO", "00"}, ModalityCase{"pregao", "00"}));

struct CreditorCase {
    const char* codtip;  // nullptr: null
    const char* insmf;
    const char* tipo;
    const char* cpfCnpj;
    std::vector<LogLine> log;
};

class ConCreditor : public ConTest, public ::testing::WithParamInterface<CreditorCase> {};

TEST_P(ConCreditor, TypeAndDocument) {
    const CreditorCase& p = GetParam();
    // A null pointer inserts a null codtip, a case kept apart from the unknown type "3".
    creditor("9", "FORNECEDOR", p.codtip ? QString::fromLatin1(p.codtip) : QString(),
             QString::fromLatin1(p.insmf));
    contract({.codif = "9"});
    entry(10, "45", "12/2009");
    const QString r = records().at(0);
    // The type is "2" for codtip 1 and "1" for codtip 2; any other or null codtip gives "0" and
    // logs code 4 on DESFOR CODTIP. The document keeps only its digits, left-aligned in 14
    // columns, so an 11-digit CPF ends in three blanks and "./-" gives 14 blanks with an
    // empty-field log.
    EXPECT_EQ(r.mid(331, 1), QString::fromLatin1(p.tipo));
    EXPECT_EQ(r.mid(332), QString::fromLatin1(p.cpfCnpj) + seq(1));
    EXPECT_EQ(readLog(f, kConLog), logBytes(p.log));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConCreditor,
    ::testing::Values(
        CreditorCase{"1", "123.456.789-01", "2", "12345678901   ", {}},
        CreditorCase{"2", "12.345.678/0001-90", "1", "12345678000190", {}},
        CreditorCase{
            "3", "12345678000190", "0", "12345678000190", {{"10", 1, 4, "DESFOR", "CODTIP"}}},
        CreditorCase{
            nullptr, "12345678000190", "0", "12345678000190", {{"10", 1, 4, "DESFOR", "CODTIP"}}},
        CreditorCase{"2", "./-", "1", "              ", {{"10", 1, 1, "DESFOR", "INSMF"}}}));

}  // namespace
