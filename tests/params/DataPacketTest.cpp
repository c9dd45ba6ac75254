/*
 * Tests DataPacket, which reads and writes the XML packets used as parameter files, and
 * ParamFiles, which seeds those files from the entity tables. Parsing takes the field definitions
 * from METADATA and one row per ROW element. An absent attribute is a null value, and field names
 * match whatever their case. Serializing writes Windows-1252 without RowState and reads back the
 * same values. Faults in parsing, loading or saving raise a ParamFileError whose message names the
 * file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "params/DataPacket.h"
#include "params/ParamFiles.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

// A packet as the suite's data layer writes it: Windows-1252 bytes, RowState attributes, a change
// log, names in mixed case.
const QByteArray kSuitePacket =
    "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CODPODER\" fieldtype=\"i4\"/><FIELD attrname=\"NomeGestor\" "
    "fieldtype=\"string\" WIDTH=\"45\"/><FIELD attrname=\"CPFGESTOR\" fieldtype=\"string\" "
    "WIDTH=\"11\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4\" LCID=\"1046\"/></METADATA>"
    "<ROWDATA><ROW RowState=\"4\" CODPODER=\"1\" NomeGestor=\"Jos\xE9 da Concei\xE7\xE3o &amp; "
    "&quot;Filho&quot;\"/><ROW RowState=\"4\" CODPODER=\"2\" CPFGESTOR=\"12345678901\"/>"
    "</ROWDATA></DATAPACKET>";

TEST(DataPacket, ReadsWhatTheSuiteWrites) {
    // The second argument is the name that error messages carry, as the broken-input test shows.
    const DataPacket p = DataPacket::parse(kSuitePacket, "PARAM_ORGAO_TCMGO.XML");
    ASSERT_EQ(p.rowCount(), 2);
    ASSERT_EQ(p.fields().size(), 3u);
    EXPECT_EQ(p.fields()[1].width, 45);
    // Lookup ignores case (nomegestor finds NomeGestor), and the &amp; and &quot; entities come
    // back as an ampersand and quotes.
    EXPECT_EQ(p.text(0, "nomegestor"), QStringLiteral("José da Conceição & \"Filho\""));
    // Row 0 has no CPFGESTOR attribute, so its value is absent, not an empty string.
    EXPECT_FALSE(p.value(0, "CPFGESTOR").has_value());
    EXPECT_EQ(p.text(1, "cpfgestor"), "12345678901");
    // findOrgaoRow returns the index of the row whose CODPODER matches, here row 1 for code 2, and
    // -1 when no row has the code.
    EXPECT_EQ(ParamFiles::findOrgaoRow(p, "2"), 1);
    EXPECT_EQ(ParamFiles::findOrgaoRow(p, "9"), -1);
}

TEST(DataPacket, WritesWindows1252ThatReadsBackTheSame) {
    DataPacket p = DataPacket::parse(kSuitePacket, "x");
    // The new value mixes markup characters, which must be escaped, with a character Windows-1252
    // has no byte for; both survive the round trip.
    p.setValue(1, "NOMEGESTOR", QStringLiteral("Ana <Lúcia> & \u4E2D"));
    const QByteArray bytes = p.serialize();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    EXPECT_TRUE(bytes.contains("Concei\xE7\xE3o")) << bytes.toStdString();
    // RowState attributes from the input are not written back.
    EXPECT_FALSE(bytes.contains("RowState"));
    const DataPacket back = DataPacket::parse(bytes, "x");
    EXPECT_EQ(back.text(0, "NOMEGESTOR"), p.text(0, "NOMEGESTOR"));
    EXPECT_EQ(back.text(1, "NOMEGESTOR"), QStringLiteral("Ana <Lúcia> & \u4E2D"));
    // A null stays null through serialize and parse.
    EXPECT_FALSE(back.value(0, "CPFGESTOR").has_value());
}

TEST(DataPacket, AFileThatCannotBeParsedNamesTheFileAndTheFault) {
    // Truncated markup, another root element, no bytes at all, and a packet with empty METADATA:
    // each must throw rather than give a packet.
    const char* broken[] = {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\"", "<OTHER/>", "",
                            "<DATAPACKET><METADATA/></DATAPACKET>"};
    for (const char* b : broken) {
        try {
            DataPacket::parse(QByteArray(b), "/dados/PARAM_MUNIC_TCMGO.XML");
            ADD_FAILURE() << b;
        } catch (const ParamFileError& e) {
            EXPECT_TRUE(e.message().contains("/dados/PARAM_MUNIC_TCMGO.XML")) << b;
        }
    }
    // Loading a path that cannot be opened raises the same error type.
    EXPECT_THROW(DataPacket::load("/nonexistent/PARAM_MUNIC_TCMGO.XML"), ParamFileError);
}

TEST(DataPacket, AColumnDeclaredAfterTheRowsIsNullInThem) {
    // Found by fuzzing: the rows were shorter than the columns and reading them overran.
    const DataPacket p = DataPacket::parse(
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>"
        "</METADATA><ROWDATA><ROW A=\"1\"/><ROW/></ROWDATA><METADATA><FIELDS>"
        "<FIELD attrname=\"B\" fieldtype=\"string\" WIDTH=\"2\"/></FIELDS></METADATA>"
        "</DATAPACKET>",
        "x");
    ASSERT_EQ(p.rowCount(), 2);
    // The later METADATA adds B to the fields, so there are two columns even though each ROW was
    // read when only A existed.
    ASSERT_EQ(p.fields().size(), 2u);
    EXPECT_EQ(p.text(0, "A"), "1");
    EXPECT_FALSE(p.value(0, "B").has_value());
    EXPECT_FALSE(p.value(1, "B").has_value());
    // Rows that lack the later column still serialize to a packet that parses back with both rows.
    EXPECT_EQ(DataPacket::parse(p.serialize(), "x").rowCount(), 2);
}

TEST(DataPacket, SavingReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/PARAM_ORGAO_TCMGO.XML");
    DataPacket p = DataPacket::parse(kSuitePacket, path);
    p.save(path);
    p.setValue(0, "CPFGESTOR", QStringLiteral("99999999999"));
    p.save(path);
    EXPECT_EQ(DataPacket::load(path).text(0, "CPFGESTOR"), "99999999999");
    // Only the target file remains in the folder, so saving leaves no extra file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"PARAM_ORGAO_TCMGO.XML"}));

    // A file that cannot be written is an error that names it.
    const QString elsewhere = dir.path() + QStringLiteral("/missing/PARAM_ORGAO_TCMGO.XML");
    try {
        // The parent folder does not exist, so the save fails and the message must carry the
        // target path.
        p.save(elsewhere);
        FAIL();
    } catch (const ParamFileError& e) {
        EXPECT_TRUE(e.message().contains(elsewhere)) << e.message().toStdString();
    }
    // The failed save elsewhere leaves the earlier file readable, with its last saved value.
    EXPECT_EQ(DataPacket::load(path).text(0, "CPFGESTOR"), "99999999999");
}

TEST(ParamFiles, SeedsOneRowPerEntityWithNullsAbsent) {
    TestInstallation inst;
    EntityTables tables(inst);
    tables.entity({.empresa = "1",
                   .nome = "PREFEITURA DE GOIÂNIA",
                   .codaudesp = "7",
                   .cgc = "01234567000189"});
    // The second entity has no cgc, which becomes a null CNPJORGAO in row 1.
    tables.entity(
        {.empresa = "2", .nome = "CÂMARA", .tipo = EntityTables::kFourMonth, .codaudesp = "8"});
    inst.exec(QStringLiteral("INSERT INTO CADCLI (CLNT1, CGC, PREN, CPFPRE, CONN, CPFCON) VALUES "
                             "(?, ?, ?, ?, ?, ?)"),
              {"GOIÂNIA", "01.234.567/0001-89", "PREFEITO", "123.456.789-01", "CONTADOR", ""});
    // Seeding writes the organ file with one row per entity and the municipality file from the
    // CADCLI row.
    inst.seedParamFiles();

    const DataPacket orgao = DataPacket::load(inst.dataFolder() + ParamFiles::kOrgaoFile);
    ASSERT_EQ(orgao.rowCount(), 2);
    // The organ file is written with 18 declared columns, with types and widths, even though many
    // of its values here are null.
    ASSERT_EQ(orgao.fields().size(), 18u);
    EXPECT_EQ(orgao.fields()[0].name, "CODPODER");
    EXPECT_EQ(orgao.fields()[0].type, "i4");
    EXPECT_EQ(orgao.fields()[2].type, "string");
    EXPECT_EQ(orgao.fields()[2].width, 11);
    EXPECT_EQ(orgao.text(0, "descorgao"), QStringLiteral("PREFEITURA DE GOIÂNIA"));
    EXPECT_EQ(orgao.text(0, "CNPJORGAO"), "01234567000189");
    EXPECT_FALSE(orgao.value(1, "CNPJORGAO").has_value());
    EXPECT_FALSE(orgao.value(0, "NOMEGESTOR").has_value());
    const QByteArray raw = readBytes(inst.dataFolder() + ParamFiles::kOrgaoFile);
    // A null column is left out of the row, not written empty, as the raw bytes show.
    EXPECT_FALSE(raw.contains("NOMEGESTOR=")) << "a null column has no attribute";
    EXPECT_TRUE(raw.contains("GOI\xC2NIA"));
    EXPECT_EQ(ParamFiles::findOrgaoRow(orgao, "8"), 1);

    const DataPacket munic = DataPacket::load(inst.dataFolder() + ParamFiles::kMunicFile);
    ASSERT_EQ(munic.rowCount(), 1);
    EXPECT_EQ(munic.text(0, "CNPJ"), "01.234.567/0001-89");
    // The municipality CNPJ keeps its punctuation, and its column is 18 wide to hold it.
    EXPECT_EQ(munic.fields()[munic.fieldIndex("CNPJ")].width, 18);
    EXPECT_EQ(munic.text(0, "CPFCONTADOR"), "");
    // An empty CPFCON is stored as a present empty value, unlike a null, which would be absent.
    EXPECT_TRUE(munic.value(0, "CPFCONTADOR").has_value());
}

TEST(ParamFiles, ACnpjTooLongForTheOrganFileStopsTheSeed) {
    TestInstallation inst;
    EntityTables(inst).entity(
        {.empresa = "1", .nome = "P", .codaudesp = "1", .cgc = "01.234.567/0001-89"});
    // The CNPJ given with punctuation is longer than the organ file's column allows, so seeding
    // throws and writes no organ file at all.
    EXPECT_ANY_THROW(inst.seedParamFiles());
    EXPECT_FALSE(QFile::exists(inst.dataFolder() + ParamFiles::kOrgaoFile));
}

}  // namespace
