/*
 * Drives the organ window and the municipality window against a fresh installation, and reads back
 * the files they write through DataPacket::load. Each test opens a window over the program's
 * connection and calls start. It then moves the window from browsing into editing with alterar,
 * changes cells with setCell or typed keys, and ends with confirmar or cancelar, checking the
 * buttons, the recorded messages and the file's bytes. SetUp seeds two entities and one CADCLI
 * row. setCell finds a model column by mapping its header text through fields_, so it can only
 * reach the fields listed there.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "WindowFixture.h"
#include "gui/DataGrid.h"
#include "gui/GridDelegate.h"
#include "gui/TFrmIde.h"
#include "gui/TFrmParamOrgao.h"
#include "params/ParamFiles.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"

namespace {

// The name carries accents, an apostrophe, an ampersand and angle brackets, and the first test
// expects it back from the saved file exactly as it was set.
const QString kGestor = QStringLiteral("JOÃO D'ÁVILA & FILHOS <LTDA>");

class ParamWindowsTest : public WindowFixture {
protected:
    // The base fixture's SetUp must run first, so that messages are recorded before any window can
    // raise one.
    void SetUp() override {
        WindowFixture::SetUp();
        EntityTables tables(inst);
        // These two entities become the organ file's two seeded rows, and the first test reads
        // their CODPODER back as 1 and 2.
        tables.entity({.empresa = "1",
                       .nome = "PREFEITURA MUNICIPAL DE SÃO JOÃO",
                       .codaudesp = "1",
                       .cgc = "01234567000189"});
        tables.entity({.empresa = "2",
                       .nome = "CÂMARA MUNICIPAL",
                       .tipo = EntityTables::kFourMonth,
                       .codaudesp = "2"});
        // This CADCLI row is the municipality window's first row, and its CGC is cnpj_. Tests that
        // need a second row insert it themselves before connecting.
        inst.exec(
            "INSERT INTO CADCLI (CLNT1, CGC, PREN, CPFPRE, CONN, CPFCON) VALUES "
            "('SÃO JOÃO', ?, 'JOSÉ DA SILVA', '12345678901', 'MARIA', '98765432100')",
            {cnpj_});
    }
    QString orgaoPath() const { return inst.dataFolder() + ParamFiles::kOrgaoFile; }
    QString municPath() const { return inst.dataFolder() + ParamFiles::kMunicFile; }
    // Edits through the model's setData in EditRole, as the grid's editor does, so the window's
    // field checks run. A refused value fails the test through EXPECT_TRUE. A field with no
    // matching column records a failure and writes nothing.
    void setCell(ParamFileWindow& w, int row, const QString& field, const QString& text) {
        DataPacketModel* m = w.model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (columnField(w, c) == field) {
                EXPECT_TRUE(m->setData(m->index(row, c), text, Qt::EditRole))
                    << field.toStdString();
                return;
            }
        }
        ADD_FAILURE() << "no column " << field.toStdString();
    }
    // The field behind a grid column, found through what the column shows.
    QString columnField(ParamFileWindow& w, int column) {
        // A header missing from fields_ gives an empty string, which no field name equals.
        return fields_.value(
            w.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    // Keyed by the exact column title, so a renamed header makes setCell report that no column
    // exists.
    QHash<QString, QString> fields_ = {
        {"Nome Gestor", "NOMEGESTOR"},  {"CPF Gestor", "CPFGESTOR"},
        {"Tipo do Orgão", "TIPOORGAO"}, {"CNPJ", "CNPJ"},
        {"Cód.Munic.", "CODMUNIC"},     {"Prefeito", "NOMEPREFEITO"}};
    // The formatted CNPJ stored in CADCLI.CGC. The municipality test expects it unchanged in row 0
    // after a refused edit.
    QString cnpj_ = QStringLiteral("01.234.567/0001-89");
};

TEST_F(ParamWindowsTest, OrganWindowSeedsOnFirstOpeningAndKeepsWhatWasConfirmed) {
    Conexao& c = connect();
    // The file must be absent so that start has to seed it.
    ASSERT_FALSE(QFile::exists(orgaoPath()));
    {
        TFrmParamOrgao w(nullptr, c.database(), inst.iniPath());
        ASSERT_TRUE(w.start());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Paramêtros do Arquivo Orgao.txt"));
        ASSERT_TRUE(QFile::exists(orgaoPath()));
        // Seeded rows leave their fields empty, so value() returns no value rather than an empty
        // string.
        const DataPacket seeded = DataPacket::load(orgaoPath());
        ASSERT_EQ(seeded.rowCount(), 2);
        EXPECT_FALSE(seeded.value(0, "NOMEGESTOR").has_value());
        EXPECT_FALSE(seeded.value(1, "CNPJORGAO").has_value());

        // Seventeen columns, the key kept out of sight.
        ASSERT_EQ(w.model()->columnCount(), 17);
        EXPECT_EQ(w.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("Cód.Org."));
        EXPECT_EQ(w.model()->headerData(16, Qt::Horizontal, Qt::DisplayRole), "CPF");
        // CODPODER is a field of the file (it is read back below) but is not among the seventeen
        // visible headers.
        for (int col = 0; col < 17; ++col)
            EXPECT_NE(w.model()->headerData(col, Qt::Horizontal, Qt::DisplayRole), "CODPODER");

        auto* alterar = child<QPushButton>(&w, "alterar");
        auto* confirmar = child<QPushButton>(&w, "confirmar");
        auto* cancelar = child<QPushButton>(&w, "cancelar");
        EXPECT_EQ(cancelar->text(), "Cancela&r");
        EXPECT_FALSE(confirmar->isEnabled());
        EXPECT_FALSE(cancelar->isEnabled());
        // Browsing edits nothing.
        EXPECT_FALSE(w.model()->flags(w.model()->index(0, 5)) & Qt::ItemIsEditable);

        // alterar is the only way into editing. Before it, the flags above keep every cell
        // read-only.
        alterar->click();
        EXPECT_TRUE(w.isEditing());
        EXPECT_FALSE(alterar->isEnabled());
        setCell(w, 1, "NOMEGESTOR", kGestor);
        // Typing "01" into the integer TIPOORGAO field is read back from the file as "1".
        setCell(w, 0, "TIPOORGAO", "01");
        confirmar->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Arquivo Salvo com Sucesso!");
        EXPECT_EQ(messages[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages[0].icon, Dialogs::Icon::Warning);
        EXPECT_FALSE(w.isEditing());
        EXPECT_TRUE(alterar->isEnabled());
        EXPECT_FALSE(confirmar->isEnabled());
    }
    // This is read after the window has been destroyed, so what is checked is what confirmar
    // wrote, not what the model held in memory.
    const DataPacket saved = DataPacket::load(orgaoPath());
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.text(1, "NOMEGESTOR"), kGestor);
    EXPECT_EQ(saved.text(0, "TIPOORGAO"), "1");
    EXPECT_EQ(saved.text(0, "CODPODER"), "1");
    EXPECT_EQ(saved.text(1, "CODPODER"), "2");
    // Row 0's gestor was never set and stays absent, so an edit touches only its own row.
    EXPECT_FALSE(saved.value(0, "NOMEGESTOR").has_value());

    // Reopening does not seed again; a cancelled edit is lost and the file stays.
    const QByteArray before = readBytes(orgaoPath());
    // The file now exists, so this start loads it instead of seeding it again.
    TFrmParamOrgao w(nullptr, c.database(), inst.iniPath());
    ASSERT_TRUE(w.start());
    w.alterar();
    setCell(w, 1, "NOMEGESTOR", "OUTRO");
    setCell(w, 1, "CPFGESTOR", "11122233344");
    child<QPushButton>(&w, "cancelar")->click();
    EXPECT_FALSE(w.isEditing());
    EXPECT_EQ(w.model()->packet().text(1, "NOMEGESTOR"), kGestor);
    EXPECT_FALSE(w.model()->packet().value(1, "CPFGESTOR").has_value());
    // A byte comparison shows that neither the second start nor the cancel wrote the file.
    EXPECT_EQ(readBytes(orgaoPath()), before);
}

TEST_F(ParamWindowsTest, DownOnTheLastRowWhileEditingAddsNoRow) {
    // A second client gives the municipality grid two rows, so row 1 is the last row.
    inst.exec("INSERT INTO CADCLI (CLNT1, CGC) VALUES ('SEGUNDO', '1')");
    Conexao& c = connect();
    TFrmIde w(nullptr, c.database(), inst.iniPath());
    ASSERT_TRUE(w.start());
    w.show();
    w.activateWindow();
    // Key clicks reach the grid only once the window is active, so the test stops here if it never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.model()->rowCount(), 2);
    w.alterar();
    DataGrid* grid = w.grid();
    grid->setFocus();
    grid->setCurrentIndex(w.model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Down);
    // Two Down presses on the last row: neither one appends a row or moves the current index.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Typing edits the cell of the last row; Enter keeps it there.
    QTest::keyClick(grid, '5');
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, "208");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the editor's commit and close finish before the next key reaches the grid.
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(w.model()->rowCount(), 2);
    ASSERT_TRUE(w.confirmar());
    const DataPacket saved = DataPacket::load(municPath());
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.text(1, "CODMUNIC"), "5208");
    // Only the edited cell changed, so row 0's CODMUNIC is still absent.
    EXPECT_FALSE(saved.value(0, "CODMUNIC").has_value());
}

TEST_F(ParamWindowsTest, MunicipalityWindowRequiresTheCnpj) {
    // This client has no CGC, so row 1 starts with an empty CNPJ.
    inst.exec("INSERT INTO CADCLI (CLNT1, CGC) VALUES ('SEM CNPJ', NULL)");
    Conexao& c = connect();
    TFrmIde w(nullptr, c.database(), inst.iniPath());
    ASSERT_TRUE(w.start());
    EXPECT_EQ(child<QPushButton>(&w, "cancelar")->text(), "&Cancelar");
    // A snapshot of the seeded file, used to prove that the refused confirmar leaves it untouched.
    const QByteArray seeded = readBytes(municPath());
    w.alterar();

    // Emptying it is refused with the message, the value stays.
    setCell(w, 0, "CODMUNIC", "5208");
    // CNPJ is addressed by its column index here, not through fields_.
    const int cnpjColumn = 2;
    EXPECT_FALSE(w.model()->setData(w.model()->index(0, cnpjColumn), "", Qt::EditRole));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(messages[0].text, "O campo 'CNPJ' precisa ter um valor.");
    EXPECT_EQ(w.model()->packet().text(0, "CNPJ"), cnpj_);

    // An edited row still without one is not saved.
    setCell(w, 1, "NOMEPREFEITO", "PREFEITO");
    // The required-field check also runs at confirmar, over a row whose CNPJ was never typed into,
    // and not only in setData.
    EXPECT_FALSE(w.confirmar());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "O campo 'CNPJ' precisa ter um valor.");
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(readBytes(municPath()), seeded);

    // With row 1's CNPJ filled in, the pending edits save together, including row 0's CODMUNIC
    // from before the refusal.
    setCell(w, 1, "CNPJ", "98765432000100");
    ASSERT_TRUE(w.confirmar());
    const DataPacket saved = DataPacket::load(municPath());
    EXPECT_EQ(saved.text(0, "CODMUNIC"), "5208");
    EXPECT_EQ(saved.text(1, "CNPJ"), "98765432000100");

    // Esc is "&Cancelar" here, and drops an edit not yet saved.
    w.alterar();
    setCell(w, 0, "CODMUNIC", "9999");
    // The key goes to the window, not the grid, and acts as the cancel button, restoring the last
    // saved value.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isEditing());
    EXPECT_EQ(w.model()->packet().text(0, "CODMUNIC"), "5208");
}

TEST_F(ParamWindowsTest, TypedTextIsCheckedAgainstTheField) {
    Conexao& c = connect();
    TFrmParamOrgao w(nullptr, c.database(), inst.iniPath());
    ASSERT_TRUE(w.start());
    w.alterar();
    const QModelIndex tipo = w.model()->index(0, 3);  // "Tipo do Orgão", an integer
    // Each refusal records one message, hence the count of two below.
    EXPECT_FALSE(w.model()->setData(tipo, "1A", Qt::EditRole));
    const QModelIndex cpf = w.model()->index(0, 1);  // "CPF Gestor", 11 characters
    EXPECT_FALSE(w.model()->setData(cpf, "123456789012", Qt::EditRole));
    EXPECT_EQ(messages.size(), 2u);
    // The refused texts leave the seeded values in place: TIPOORGAO "1" and no CPFGESTOR.
    EXPECT_EQ(w.model()->packet().text(0, "TIPOORGAO"), "1");
    EXPECT_FALSE(w.model()->packet().value(0, "CPFGESTOR").has_value());
    // Both cells give their editor the same limit of 11 characters through MaxLengthRole, even
    // though one of them is an integer field.
    EXPECT_EQ(tipo.data(GridDelegate::MaxLengthRole).toInt(), 11);
    EXPECT_EQ(cpf.data(GridDelegate::MaxLengthRole).toInt(), 11);
}

TEST_F(ParamWindowsTest, ASaveThatFailsShowsTheErrorAndKeepsTheEdits) {
    Conexao& c = connect();
    TFrmParamOrgao w(nullptr, c.database(), inst.iniPath());
    ASSERT_TRUE(w.start());
    w.alterar();
    setCell(w, 0, "NOMEGESTOR", "GESTOR");
    // The file's place is taken by a folder that cannot be replaced.
    ASSERT_TRUE(QFile::remove(orgaoPath()));
    // Creating a child entry makes the directory at the file's path non-empty.
    ASSERT_TRUE(QDir().mkpath(orgaoPath() + "/ocupado"));
    // A failed write reports an error that names the file. The window stays in editing with
    // confirmar enabled, so nothing typed is lost.
    EXPECT_FALSE(w.confirmar());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(messages[0].text.contains(ParamFiles::kOrgaoFile))
        << messages[0].text.toStdString();
    EXPECT_TRUE(w.isEditing());
    EXPECT_TRUE(child<QPushButton>(&w, "confirmar")->isEnabled());
    EXPECT_EQ(w.model()->packet().text(0, "NOMEGESTOR"), "GESTOR");

    // Once the place is free again the same edits are saved.
    ASSERT_TRUE(QDir(orgaoPath()).removeRecursively());
    EXPECT_TRUE(w.confirmar());
    EXPECT_EQ(DataPacket::load(orgaoPath()).text(0, "NOMEGESTOR"), "GESTOR");
}

TEST_F(ParamWindowsTest, ASeedThatFailsCreatesNoFile) {
    // Entity 1's CGC is made one character longer than before. start then fails with a single
    // error message and writes no file.
    inst.exec("UPDATE TABEMPRESA SET CGC = '012345678000189' WHERE EMPRESA = 1");
    Conexao& c = connect();
    TFrmParamOrgao w(nullptr, c.database(), inst.iniPath());
    EXPECT_FALSE(w.start());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Dialogs::Icon::Error);
    EXPECT_FALSE(QFile::exists(orgaoPath()));
}

// At the usual 1366x768 a column narrower than its title or its cells hides what the operator
// must check ("PREFEITURA ...", "gradouro do Ges").
TEST_F(ParamWindowsTest, BothWindowsSizeTheirColumnsToTheirContent) {
    // Both windows use the same connection in turn. Each one is destroyed at the end of its block
    // before the next one opens.
    Conexao& c = connect();
    {
        TFrmParamOrgao w(nullptr, c.database(), inst.iniPath());
        ASSERT_TRUE(w.start());
        expectColumnsFit(w.grid());
    }
    {
        TFrmIde w(nullptr, c.database(), inst.iniPath());
        ASSERT_TRUE(w.start());
        expectColumnsFit(w.grid());
    }
    // Sizing the columns must not raise any message.
    EXPECT_TRUE(messages.empty());
}

}  // namespace
