/*
 * Builds the database and parameter-file state for a planning export test, plus the exact
 * fixed-width file and log that export is expected to produce from it. The Layout helpers compose
 * the records. Each line is a 344-character body of left-justified text, zero-padded numbers and
 * blank filler, followed by its sequence number and CRLF, encoded as Latin-1. insertAll runs
 * insertMunicipality first, then adds the budget laws, powers, units, programs, actions, expense
 * allocations and revenues. expectedFile mirrors those rows record by record and takes the run
 * date as its only input.
 */
#include "planning/PlanningFixture.h"

#include <QFile>

#include "params/DataPacket.h"
#include "params/ParamFiles.h"
#include "support/EntityTables.h"
#include "support/TestInstallation.h"

namespace Layout {

// Truncates first and then pads, so the result is always exactly width characters:
// text("GO012345", 11) gives the code followed by three spaces, and a longer value loses its tail.
QString text(const QString& value, int width) {
    return value.left(width).leftJustified(width, u' ');
}

QString zeros(const QString& value, int width) {
    return value.rightJustified(width, u'0');
}

QString blanks(int width) {
    return QString(width, u' ');
}

// The sequence number follows the fixed part without padding, so every body must already be 344
// characters wide for the number to start where typesAndNumbers reads it.
QByteArray line(const QString& fixedPart, int number) {
    // Every character of these fixtures lies in Latin-1, where Windows-1252 agrees with it.
    return (fixedPart + QString::number(number)).toLatin1() + "\r\n";
}

// A record carrying only its two-character type and blank filler; 2 + 342 keeps the sequence
// number at offset 344, like the "99" trailer that expectedFile builds by hand.
QByteArray placeholder(const QString& recordType, int number) {
    return line(recordType + blanks(342), number);
}

QByteArray logLine(const QString& recordType, int sequence, int code, const QString& table,
                   const QString& field) {
    // Indexed by code minus one, so code must be 1 to 4; every character of these texts fits in
    // Latin-1, so toLatin1 below keeps them intact.
    static const char* const descriptions[] = {"Campo Vazio", "Tabela Vazia",
                                               "Registro não Encontrado",
                                               "Informação do Registro Inválida"};
    // The chained single-argument arg calls fill %1 to %3 in turn, and the last call fills %4 to
    // %6 at once; record 20, sequence 14, code 1 on PPAPROG.OBJET gives the line expectedLog
    // returns.
    return (QStringLiteral("Registro:%1 Sequência:%2 Erro:%3 Descrição do Erro: %4(Arquivo:%5, "
                           "Campo:%6)")
                .arg(recordType)
                .arg(sequence)
                .arg(code)
                .arg(QString::fromUtf8(descriptions[code - 1]), table, field))
               .toLatin1() +
           "\r\n";
}

// Reduces a file to "type/number" pairs such as "20/14", giving a view of record order without the
// record bodies.
QStringList typesAndNumbers(const QByteArray& file) {
    QStringList result;
    for (const QByteArray& l : file.split('\n')) {
        if (l.isEmpty())
            continue;
        // Splitting on '\n' leaves each CRLF's '\r' on its line, and the final CRLF leaves an
        // empty piece that the check above skips.
        const QByteArray body = l.endsWith('\r') ? l.chopped(1) : l;
        // Bytes 0-1 are the record type and everything from byte 344 on is the sequence number; a
        // line shorter than that yields an empty number.
        result << QString::fromLatin1(body.left(2) + '/' + body.mid(344));
    }
    return result;
}

}  // namespace Layout

namespace PlanningFixture {

using namespace Layout;

// Loads the municipality packet from the installation's data folder, writes each column/value pair
// into row 0 and saves it through writeMunicFile; an odd trailing entry has no value and the i + 1
// bound skips it.
void setMunic(TestInstallation& inst, const QStringList& columnsAndValues) {
    const QString path = inst.dataFolder() + ParamFiles::kMunicFile;
    DataPacket munic = DataPacket::load(path);
    for (int i = 0; i + 1 < columnsAndValues.size(); i += 2)
        munic.setValue(0, columnsAndValues[i], columnsAndValues[i + 1]);
    inst.writeMunicFile(munic);
}

// The CNPJ stored here both bare for entity 1 and punctuated in CADCLI appears in record 00 as
// digits only, and CADCLI's MEXER value "VOLD" reappears in record 01.
void insertMunicipality(TestInstallation& inst) {
    EntityTables tables(inst);
    tables.entity({.empresa = "1",
                   .nome = "PREFEITURA MUNICIPAL DE SÃO JOÃO",
                   .codaudesp = "1",
                   .cgc = "01234567000189"});
    tables.entity({.empresa = "2",
                   .nome = "CÂMARA MUNICIPAL DE SÃO JOÃO",
                   .tipo = EntityTables::kFourMonth,
                   .codaudesp = "2",
                   .cgc = "01234567000270"});
    // The suite stores the CNPJ and the CPFs with their punctuation.
    inst.exec(QStringLiteral("INSERT INTO CADCLI (CLNT1, CGC, PREN, CPFPRE, CONN, CPFCON, MEXER) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {"SÃO JOÃO D'ALIANÇA", "01.234.567/0001-89", "JOSÉ DA CONCEIÇÃO", "123.456.789-01",
               "MARIA APARECIDA GONÇALVES", "987.654.321-00", "VOLD"});
    // setMunic edits the packet it loads from the data folder, so the parameter files are seeded
    // first; CODMUNIC "52" appears as "0052" in record 00.
    inst.seedParamFiles();
    setMunic(inst, {"CODMUNIC", "52", "PRESIDENTECAMARA", "SEBASTIÃO RODRIGUES LIMA",
                    "CPFPRESIDENTECAMARA", "555.666.777-88", "CRCCONTADOR", "GO012345",
                    "UFCRCCONTADOR", "GO"});
}

// Adds the budget rows on top of insertMunicipality; PARAMORC's laws and dates feed record 01,
// where PERCE 7.5 is written as "007.50".
void insertAll(TestInstallation& inst) {
    insertMunicipality(inst);
    inst.exec(
        QStringLiteral("INSERT INTO PARAMORC (LEI_PPA, DTPUBLICACAO_PPA, LEI_LDO, "
                       "DTPUBLICACAO_LDO, LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES ('1234', "
                       "'2009-03-05', '1250', '2009-06-30', '1301', '2009-12-15', "
                       "'2009-12-18', 7.5)"));
    EntityTables tables(inst);
    // Power 02 is inserted before 01, yet expectedFile lists record 10 for power 01 first, so
    // powers are expected in code order.
    tables.power("02", "CÂMARA MUNICIPAL");
    tables.power("01", "PREFEITURA MUNICIPAL");
    // Unit "00" gets no record 11 in expectedFile; only units 0101 and 0201 appear.
    tables.unit("01", "00", "PREFEITURA MUNICIPAL");
    tables.unit("01", "01", "SECRETARIA DE ADMINISTRAÇÃO");
    tables.unit("02", "01", "CÂMARA MUNICIPAL - SEDE");

    // META03 is NULL and is written as twelve zeros; 1234.5 keeps its single decimal, as
    // "0000001234.5".
    inst.exec(
        QStringLiteral("INSERT INTO PPAPROG (CODIGO, CODDISCRI, DISCRI, OBJET, META01, "
                       "META02, META03, META04) VALUES (1, '0001', 'GESTÃO ADMINISTRATIVA', "
                       "'MANTER OS SERVIÇOS ADMINISTRATIVOS', 1000, 1234.5, NULL, "
                       "2000000.25)"));
    // The NULL objective of program 2 becomes "NC" in its record 20 and matches the empty-field
    // line in expectedLog.
    inst.exec(
        QStringLiteral("INSERT INTO PPAPROG (CODIGO, CODDISCRI, DISCRI, OBJET, META01, "
                       "META02, META03, META04) VALUES (2, '0002', 'EDUCAÇÃO BÁSICA', NULL, "
                       "500000, 0, 0, 0)"));
    const QString action = QStringLiteral(
        "INSERT INTO PPAACOES (CODIGO, CODLO, FUNSUBFUN, PROJATIV, PRODU, DESCRI, UNMED, META01, "
        "META02, META03, META04, VALOR01, VALOR02, VALOR03, VALOR04) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?)");
    // CODLO "0101" and FUNSUBFUN "04.122" split into 01, 01, 04 and 122 in the action key; the
    // null VALOR03 is written as zeros.
    inst.exec(action, {"1", "0101", "04.122", "2001", "SERVIÇO MANTIDO",
                       "MANUTENÇÃO DA SECRETARIA DE ADMINISTRAÇÃO", "UNIDADE", "12", "12", "12",
                       "12", "250000.5", "260000", QString(), "1234.5"});
    inst.exec(action, {"2", "0201", "12.361", "1002", "ESCOLA CONSTRUÍDA", "CONSTRUÇÃO DE ESCOLA",
                       "UNIDADE", "1", "1", "0", "0", "80000", "0", "0", "0"});
    // This action has no DESORC rows, so it gets a record 21 with no 22 or 23 records after it.
    inst.exec(action, {"2", "0201", "12.365", "2003", "ALUNO ATENDIDO", "TRANSPORTE ESCOLAR",
                       "ALUNO", "300", "320", "340", "360", "45000", "47000", "49000", "51000"});

    // Program 1's action: two elements, the first from two rows of source 01 and one of 02.
    const QString desorc = QStringLiteral(
        "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, "
        "FONGRUPO, DOTAC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    inst.exec(desorc, {"0001", "01", "01", "04", "122", "2001", "3.1.90.11.00", "01", "100000"});
    inst.exec(desorc, {"0001", "01", "01", "04", "122", "2001", "3.3.90.30.00", "01", "15000"});
    inst.exec(desorc, {"0001", "01", "01", "04", "122", "2001", "3.1.90.11.00", "02", "250.75"});
    inst.exec(desorc, {"0001", "01", "01", "04", "122", "2001", "3.1.90.11.00", "01", "50000"});
    // Program 2's first action, its source stored as "1"; the second action has no allocation.
    inst.exec(desorc, {"0002", "02", "01", "12", "361", "1002", "4.4.90.51.00", "1", "80000"});

    tables.heading("1112.02.00", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA");
    tables.heading("1722.01.01", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS");
    tables.heading("1325.01.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS");
    const QString recorc =
        QStringLiteral("INSERT INTO RECORC (PODER, CODRE, TOTOR) VALUES (?, ?, ?)");
    inst.exec(recorc, {"01", "1112.02.00", "150000"});
    inst.exec(recorc, {"01", "1722.01.01", "98765.43"});
    inst.exec(recorc, {"02", "1325.01.00", "-1200.5"});
    // A revenue code without a heading counts for its organ and the total, not for record 31.
    inst.exec(recorc, {"01", "1999.99.99", "500"});
}

// Holds 25 records numbered 1 to 25: headers 00 and 01, powers 10, units 11, each program 20
// followed by its actions 21, each action's elements 22 with their sources 23, revenue totals 30
// per power, revenue items 31, total 39 and trailer 99.
QByteArray expectedFile(const QDate& today) {
    const QString ppaDate = QStringLiteral("05032009");
    const QString ldoDate = QStringLiteral("30062009");
    QByteArray f;
    // Widths sum to 344: 2 + 4 + 50 + 14 + three name/CPF pairs of 45 + 11 + 11 + 2 + 93; the CPFs
    // lose their punctuation.
    f += line(
        QStringLiteral("00") + QStringLiteral("0052") +
            text(QStringLiteral("SÃO JOÃO D'ALIANÇA"), 50) + QStringLiteral("01234567000189") +
            text(QStringLiteral("JOSÉ DA CONCEIÇÃO"), 45) + QStringLiteral("12345678901") +
            text(QStringLiteral("SEBASTIÃO RODRIGUES LIMA"), 45) + QStringLiteral("55566677788") +
            text(QStringLiteral("MARIA APARECIDA GONÇALVES"), 45) + QStringLiteral("98765432100") +
            text(QStringLiteral("GO012345"), 11) + QStringLiteral("GO") + blanks(93),
        1);
    // The PPA and LDO publication dates each appear twice; the last date is the run date, which is
    // why expectedFile takes it as a parameter.
    f += line(QStringLiteral("01PPALOA    VOLD  ") + QStringLiteral("001234") + ppaDate + ppaDate +
                  QStringLiteral("001250") + ldoDate + ldoDate + QStringLiteral("001301") +
                  QStringLiteral("15122009") + QStringLiteral("18122009") +
                  QStringLiteral("007.50") + QStringLiteral("000.00") + QStringLiteral("000.00") +
                  QStringLiteral("000000") + QStringLiteral("00000000") +
                  QStringLiteral("00000000") + today.toString(QStringLiteral("ddMMyyyy")) +
                  blanks(212),
              2);
    f += line(QStringLiteral("1001") + text(QStringLiteral("PREFEITURA MUNICIPAL"), 50) +
                  QStringLiteral("01") + blanks(288),
              3);
    f += line(QStringLiteral("1002") + text(QStringLiteral("CÂMARA MUNICIPAL"), 50) +
                  QStringLiteral("02") + blanks(288),
              4);
    f += line(QStringLiteral("110101") + text(QStringLiteral("SECRETARIA DE ADMINISTRAÇÃO"), 50) +
                  blanks(288),
              5);
    f += line(QStringLiteral("110201") + text(QStringLiteral("CÂMARA MUNICIPAL - SEDE"), 50) +
                  blanks(288),
              6);

    // The name takes 50 characters, the objective 230, and the four targets 12 each, zero-padded:
    // 6 + 50 + 230 + 48 + 10 = 344.
    f += line(QStringLiteral("200001") + text(QStringLiteral("GESTÃO ADMINISTRATIVA"), 50) +
                  text(QStringLiteral("MANTER OS SERVIÇOS ADMINISTRATIVOS"), 230) +
                  QStringLiteral("000000001000") + QStringLiteral("0000001234.5") +
                  QStringLiteral("000000000000") + QStringLiteral("002000000.25") + blanks(10),
              7);
    // The 17-character action key holds program, power and organ from CODLO, function,
    // subfunction, then PROJATIV 2001 split as 2 and 001.
    const QString action1 = QStringLiteral("0001") + QStringLiteral("01") + QStringLiteral("01") +
                            QStringLiteral("04") + QStringLiteral("122") + QStringLiteral("2") +
                            QStringLiteral("001");
    // The four targets take four digits each and the four values 12 each: 20 + 200 + 30 + 15 + 16
    // + 48 + 15 = 344.
    f += line(QStringLiteral("21") + action1 + QStringLiteral("1") +
                  text(QStringLiteral("MANUTENÇÃO DA SECRETARIA DE ADMINISTRAÇÃO"), 200) +
                  text(QStringLiteral("SERVIÇO MANTIDO"), 30) +
                  text(QStringLiteral("UNIDADE"), 15) + QStringLiteral("0012001200120012") +
                  QStringLiteral("0000250000.5") + QStringLiteral("000000260000") +
                  QStringLiteral("000000000000") + QStringLiteral("0000001234.5") + blanks(15),
              8);
    // Element 319011 totals 100000 + 250.75 + 50000 = 150250.75 across both sources; the two
    // records 23 below split it into 150000 from source 01 and 250.75 from 02.
    f += line(QStringLiteral("22") + action1 + QStringLiteral("319011") +
                  QStringLiteral("000150250.75") + blanks(307),
              9);
    f += line(QStringLiteral("23") + action1 + QStringLiteral("319011") + QStringLiteral("01") +
                  QStringLiteral("000000150000") + blanks(305),
              10);
    f += line(QStringLiteral("23") + action1 + QStringLiteral("319011") + QStringLiteral("02") +
                  QStringLiteral("000000250.75") + blanks(305),
              11);
    // Element 339030 comes after 319011, and its single source 01 repeats the 15000 total.
    f += line(QStringLiteral("22") + action1 + QStringLiteral("339030") +
                  QStringLiteral("000000015000") + blanks(307),
              12);
    f += line(QStringLiteral("23") + action1 + QStringLiteral("339030") + QStringLiteral("01") +
                  QStringLiteral("000000015000") + blanks(305),
              13);

    // The empty objective is written as "NC" plus 228 blanks, filling the 230-character field.
    f += line(QStringLiteral("200002") + text(QStringLiteral("EDUCAÇÃO BÁSICA"), 50) +
                  QStringLiteral("NC") + blanks(228) + QStringLiteral("000000500000") +
                  QStringLiteral("000000000000") + QStringLiteral("000000000000") +
                  QStringLiteral("000000000000") + blanks(10),
              14);
    const QString action2 = QStringLiteral("0002") + QStringLiteral("0201") +
                            QStringLiteral("12361") + QStringLiteral("1002");
    f += line(QStringLiteral("21") + action2 + QStringLiteral("1") +
                  text(QStringLiteral("CONSTRUÇÃO DE ESCOLA"), 200) +
                  text(QStringLiteral("ESCOLA CONSTRUÍDA"), 30) +
                  text(QStringLiteral("UNIDADE"), 15) + QStringLiteral("0001000100000000") +
                  QStringLiteral("000000080000") + QStringLiteral("000000000000") +
                  QStringLiteral("000000000000") + QStringLiteral("000000000000") + blanks(15),
              15);
    f += line(QStringLiteral("22") + action2 + QStringLiteral("449051") +
                  QStringLiteral("000000080000") + blanks(307),
              16);
    // The source stored as "1" is written as "01".
    f += line(QStringLiteral("23") + action2 + QStringLiteral("449051") + QStringLiteral("01") +
                  QStringLiteral("000000080000") + blanks(305),
              17);
    f += line(QStringLiteral("21") + QStringLiteral("0002020112365") + QStringLiteral("2003") +
                  QStringLiteral("1") + text(QStringLiteral("TRANSPORTE ESCOLAR"), 200) +
                  text(QStringLiteral("ALUNO ATENDIDO"), 30) + text(QStringLiteral("ALUNO"), 15) +
                  QStringLiteral("0300032003400360") + QStringLiteral("000000045000") +
                  QStringLiteral("000000047000") + QStringLiteral("000000049000") +
                  QStringLiteral("000000051000") + blanks(15),
              18);

    // Power 01 includes the 500 of revenue 1999.99.99, which has no record 31: 150000 + 98765.43 +
    // 500 = 249265.43.
    f += line(QStringLiteral("3001") + QStringLiteral("000249265.43") + blanks(328), 19);
    // A negative amount puts its sign first and zero-pads the rest, for 12 characters in all.
    f += line(QStringLiteral("3002") + QStringLiteral("-000001200.5") + blanks(328), 20);
    // Record 31 drops the dots from the revenue code, so 1112.02.00 becomes 11120200.
    f += line(
        QStringLiteral("3101") + QStringLiteral("11120200") +
            text(QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"), 100) +
            QStringLiteral("000000150000") + blanks(220),
        21);
    f += line(QStringLiteral("3101") + QStringLiteral("17220101") +
                  text(QStringLiteral("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS"), 100) +
                  QStringLiteral("000098765.43") + blanks(220),
              22);
    f += line(QStringLiteral("3102") + QStringLiteral("13250100") +
                  text(QStringLiteral("REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS"), 100) +
                  QStringLiteral("-000001200.5") + blanks(220),
              23);
    // The grand total over both powers is 249265.43 - 1200.5 = 248064.93.
    f += line(QStringLiteral("39") + QStringLiteral("000248064.93") + blanks(330), 24);
    f += line(QStringLiteral("99") + blanks(342), 25);
    return f;
}

// Program 2's record 20 is sequence 14 in expectedFile, and code 1 selects the first description.
QByteArray expectedLog() {
    return logLine(QStringLiteral("20"), 14, 1, QStringLiteral("PPAPROG"), QStringLiteral("OBJET"));
}

}  // namespace PlanningFixture
