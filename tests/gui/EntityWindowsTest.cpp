/*
 * Drives the entity maintenance windows, TFrmTipo for the entity type, TFrmRelac for the
 * entity-to-power link and TFrmPesPoder for the power search, against a database seeded by
 * WindowFixture and EntityTables. Each test builds a window on the connection from connect(),
 * calls start() to load its grid, and edits through the model as an in-place editor would. It then
 * reads results back through a separate read-only transaction, so only committed values count.
 * Edits live in the model until confirmar(). The tests check that one confirmation writes every
 * row or none, and that it refuses rows changed or held elsewhere. A failed confirmation must
 * leave the window editing with its edits intact. Messages the windows raise are collected in the
 * fixture's messages list.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "gui/DataGrid.h"
#include "gui/TFrmPesPoder.h"
#include "gui/TFrmRelac.h"
#include "gui/TFrmTipo.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"

namespace {

// Seeds entities 1, 2 and 3 with empty type and power code. Every test therefore starts with grid
// rows 0, 1 and 2 holding entities 1, 2 and 3, and with nothing stored in the edited columns.
class EntityWindowsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        for (const char* e : {"1", "2", "3"})
            EntityTables(inst).entity({.empresa = e,
                                       .nome = QStringLiteral("ENTIDADE ") + e,
                                       .tipo = QString(),
                                       .codaudesp = QString()});
    }
    // Read back through the test's own attachment, not the window's.
    QString stored(const QString& column, const QString& empresa) {
        // A read-only transaction sees only committed data, which is why a value typed into the
        // window's model reads back as empty until confirmar() succeeds.
        Transaction t = inst.db().begin(TransactionMode::ReadOnly);
        return t.first("SELECT " + column + " FROM TABEMPRESA WHERE EMPRESA = ?", {empresa})
            ->text(column);
    }
    // Moves the grid's current index to the edited column of the row; the type menu and the power
    // search act on the current row.
    static void select(EntityColumnWindow& w, int row) {
        w.grid()->setCurrentIndex(w.model()->index(row, EntityTableModel::EditedColumn));
    }
    // Selects the row first and then sets the text with EditRole. The EXPECT turns a refused value
    // into a test failure, so callers pass only values the model accepts.
    static void type(EntityColumnWindow& w, int row, const QString& text) {
        select(w, row);
        EXPECT_TRUE(w.model()->setData(w.model()->index(row, EntityTableModel::EditedColumn), text,
                                       Qt::EditRole));
    }
    // Display text of the edited column; the model shows integers without leading zeros, so "02"
    // typed reads back as "2".
    static QString shown(EntityColumnWindow& w, int row) {
        return w.model()->index(row, EntityTableModel::EditedColumn).data().toString();
    }
    // Menu actions are named "tipo" followed by the two-digit code, so item(w, "05") finds the
    // action tipo05.
    static QAction* item(TFrmTipo& w, const QString& value) {
        return child<QAction>(w.menu(), "tipo" + value);
    }
};

// The type menu holds 11 codes, 01 first and 99 last. Its actions change the current row only
// while editing: before Alterar and after a confirmation they leave the model as it was, even
// though the button itself stays enabled after confirming.
TEST_F(EntityWindowsTest, TypeMenuActsOnlyWhileEditing) {
    Conexao& c = connect();
    TFrmTipo w(nullptr, c.database());
    ASSERT_TRUE(w.start());
    ASSERT_EQ(w.menu()->actions().size(), 11);
    EXPECT_EQ(w.menu()->actions().first()->text(),
              QStringLiteral("0&1 - Administração Direta Prefeitura (Executivo)"));
    EXPECT_EQ(w.menu()->actions().last()->text(), QStringLiteral("99 - &Outros"));
    EXPECT_FALSE(w.tipoButton()->isEnabled());
    // Column 2 is the edited column; before Alterar not even it is editable.
    EXPECT_FALSE(w.model()->flags(w.model()->index(0, 2)) & Qt::ItemIsEditable);

    item(w, "01")->trigger();
    EXPECT_EQ(shown(w, 0), "");

    child<QPushButton>(&w, "alterar")->click();
    EXPECT_TRUE(w.tipoButton()->isEnabled());
    // Alterar opens only the edited column; the key column 0 stays read-only.
    EXPECT_FALSE(w.model()->flags(w.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(w.model()->flags(w.model()->index(0, 2)) & Qt::ItemIsEditable);
    // Without a select the current row is row 0, and the action stores its code as an integer, so
    // 01 shows as 1.
    item(w, "01")->trigger();
    EXPECT_EQ(shown(w, 0), "1");
    select(w, 2);
    item(w, "99")->trigger();
    EXPECT_EQ(shown(w, 2), "99");
    // Nothing reaches the database before the confirmation.
    EXPECT_EQ(stored("TIPO", "1"), "");

    // Row 1, entity 2, was never given a value, so after the confirmation only entities 1 and 3
    // hold a type.
    ASSERT_TRUE(w.confirmar());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(stored("TIPO", "1"), "1");
    EXPECT_EQ(stored("TIPO", "2"), "");
    EXPECT_EQ(stored("TIPO", "3"), "99");
    // The button stays, its items change nothing any more.
    EXPECT_TRUE(w.tipoButton()->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "confirmar")->isEnabled());
    item(w, "05")->trigger();
    EXPECT_EQ(shown(w, 2), "99");
}

// A CHECK constraint makes the value 100 on entity 2 fail in the middle of the writes. The test
// expects one error message naming the constraint and the entity, and nothing stored for any row.
// The window must stay editing with its edits kept and the current row on the refused one. A
// corrected value then confirms all three rows.
TEST_F(EntityWindowsTest, ConfirmationWritesEveryRowInOneTransaction) {
    // The database refuses one of the values.
    inst.exec("ALTER TABLE TABEMPRESA ADD CONSTRAINT CK_TIPO CHECK (TIPO IS NULL OR TIPO <= 99)");
    Conexao& c = connect();
    TFrmTipo w(nullptr, c.database());
    ASSERT_TRUE(w.start());
    w.alterar();
    type(w, 0, "02");
    type(w, 1, "100");
    type(w, 2, "5");
    EXPECT_FALSE(w.confirmar());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(messages[0].text.contains("CK_TIPO")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("Entidade 2")) << messages[0].text.toStdString();
    // Rolled back as a whole, still editing, every edit still there.
    for (const char* e : {"1", "2", "3"})
        EXPECT_EQ(stored("TIPO", e), "") << e;
    EXPECT_TRUE(w.isEditing());
    EXPECT_TRUE(child<QPushButton>(&w, "confirmar")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "alterar")->isEnabled());
    EXPECT_EQ(shown(w, 0), "2");
    // Row 1 holds the value the database refused, so the grid points the operator at it.
    EXPECT_EQ(w.grid()->currentIndex().row(), 1);

    type(w, 1, "10");
    ASSERT_TRUE(w.confirmar());
    // The count stays at the earlier one message: the successful confirmation adds none.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(stored("TIPO", "1"), "2");
    EXPECT_EQ(stored("TIPO", "2"), "10");
    EXPECT_EQ(stored("TIPO", "3"), "5");
}

// Entity 3's type changes in the database after start() has read it. confirmar() must see that the
// row no longer holds what the window read, name entity 3, and write neither entity 1's nor entity
// 3's new value.
TEST_F(EntityWindowsTest, ARowChangedElsewhereSinceReadingIsNotOverwritten) {
    Conexao& c = connect();
    TFrmTipo w(nullptr, c.database());
    ASSERT_TRUE(w.start());
    // The update goes through the installation's own connection after the grid is loaded.
    inst.exec("UPDATE TABEMPRESA SET TIPO = 4 WHERE EMPRESA = 3");
    w.alterar();
    type(w, 0, "1");
    type(w, 2, "9");
    EXPECT_FALSE(w.confirmar());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Entidade 3")) << messages[0].text.toStdString();
    EXPECT_EQ(stored("TIPO", "1"), "");
    EXPECT_EQ(stored("TIPO", "3"), "4");
    EXPECT_TRUE(w.isEditing());
}

// A second attachment holds an uncommitted update on entity 2, so the window's write on that row
// meets a lock. With a lock timeout of 1, the confirmation must give up well inside the 30000 ms
// bound and name entity 2 as in use. It must also undo the write already made on entity 1. Once
// the holder rolls back, the same edits confirm.
TEST_F(EntityWindowsTest, ARowHeldByAnotherConnectionEndsInAMessageInsteadOfAWait) {
    Conexao& c = connect();
    TFrmTipo w(nullptr, c.database());
    ASSERT_TRUE(w.start());
    w.setLockTimeout(1);
    // Another station changed entity 2 and has not committed.
    Database other = Database::attach(inst.databasePath());
    Transaction holder = other.begin(TransactionMode::ReadWrite);
    holder.execute("UPDATE TABEMPRESA SET NOME = 'OUTRA ESTAÇÃO' WHERE EMPRESA = 2");

    w.alterar();
    type(w, 0, "1");
    type(w, 1, "2");
    type(w, 2, "3");
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(w.confirmar());
    EXPECT_LT(waited.elapsed(), 30000) << "the confirmation waited for the other station";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Entidade 2")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("em uso por outro usuário"))
        << messages[0].text.toStdString();
    // The holder lets go only after the failed confirmation; the read-backs then show whether any
    // partial write survived.
    holder.rollback();
    for (const char* e : {"1", "2", "3"})
        EXPECT_EQ(stored("TIPO", e), "") << e << ": the confirmation was not undone as a whole";
    EXPECT_TRUE(w.isEditing());

    // Once the other station lets go, the same confirmation goes through.
    ASSERT_TRUE(w.confirmar());
    EXPECT_EQ(stored("TIPO", "1"), "1");
    EXPECT_EQ(stored("TIPO", "2"), "2");
    EXPECT_EQ(stored("TIPO", "3"), "3");
}

// Cancel leaves the window out of editing with the type button disabled. Row 0, which was left
// before the cancel, still shows 3, while row 1, the current row at the cancel, loses its 7.
// Neither value reaches the database, not even when the window is destroyed at the end of the
// block.
TEST_F(EntityWindowsTest, CancelAndCloseWriteNothing) {
    Conexao& c = connect();
    {
        TFrmTipo w(nullptr, c.database());
        ASSERT_TRUE(w.start());
        w.alterar();
        type(w, 0, "3");
        select(w, 1);  // leaving the row keeps its edit
        type(w, 1, "7");
        // A non-integer text is refused by setData with exactly one message, and the 7 typed just
        // before stays in the cell.
        EXPECT_FALSE(w.model()->setData(w.model()->index(1, 2), "7A", Qt::EditRole));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("'7A' não é um valor inteiro válido."));
        child<QPushButton>(&w, "cancelar")->click();
        EXPECT_FALSE(w.isEditing());
        EXPECT_FALSE(w.tipoButton()->isEnabled());
        EXPECT_EQ(shown(w, 0), "3");
        EXPECT_EQ(shown(w, 1), "");
        // Esc does not close the window over its edits.
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
    }
    for (const char* e : {"1", "2", "3"})
        EXPECT_EQ(stored("TIPO", e), "") << e;
}

// Adds powers 01 to 04. Their names let CAM match two of them by containing and one by starting,
// and one name holds an apostrophe.
class PowerSearchTest : public EntityWindowsTest {
protected:
    void SetUp() override {
        EntityWindowsTest::SetUp();
        EntityTables tables(inst);
        tables.power("01", "CAMARA MUNICIPAL");
        tables.power("02", "PREFEITURA DE CAMPESTRE");
        tables.power("03", "FUNDO D'AGUA");
        tables.power("04", "SAUDE");
    }
    // Codes from column 0 of the result model, top to bottom, in the order the search returned
    // them.
    static QStringList listed(TFrmPesPoder& s) {
        QStringList codes;
        for (int r = 0; r < s.model()->rowCount(); ++r)
            codes << s.model()->item(r, 0)->text();
        return codes;
    }
};

TEST_F(PowerSearchTest, SearchesByNameContainingOrStarting) {
    Conexao& c = connect();
    TFrmPesPoder s(nullptr, c.database());
    s.start();
    // The first list is ordered by name, not by code: CAMARA, FUNDO, PREFEITURA, SAUDE.
    EXPECT_EQ(listed(s), QStringList({"01", "03", "02", "04"}));
    auto* r1 = child<QRadioButton>(&s, "r1");
    auto* r2 = child<QRadioButton>(&s, "r2");
    EXPECT_TRUE(r1->isChecked());
    auto* confirmar = child<QPushButton>(&s, "confirmar");
    // Each case sets the text and the mode (r1 for containing, r2 for starting) and clicks
    // Pesquisa. A blank text lists every power, an apostrophe is matched as a plain character, and
    // text shaped like SQL finds nothing. confirmar is enabled only while something is listed.
    struct Case {
        const char* text;
        bool starts;
        QStringList found;
    } cases[] = {
        {"CAM", false, {"01", "02"}},
        {"CAM", true, {"01"}},
        {"  ", false, {"01", "03", "02", "04"}},
        {"D'A", false, {"03"}},
        {"D'", true, {}},
        {"' OR ''='", false, {}},
        {"XYZ", false, {}},
    };
    for (const Case& k : cases) {
        s.edit()->setText(QString::fromUtf8(k.text));
        (k.starts ? r2 : r1)->setChecked(true);
        child<QPushButton>(&s, "Pesquisa")->click();
        EXPECT_EQ(listed(s), k.found) << k.text << (k.starts ? " starting" : " containing");
        EXPECT_EQ(confirmar->isEnabled(), !k.found.isEmpty()) << k.text;
    }
    EXPECT_TRUE(messages.empty());

    // Typed text turns to capitals; Enter searches.
    s.edit()->clear();
    r1->setChecked(true);
    QTest::keyClicks(s.edit(), "saude");
    EXPECT_EQ(s.edit()->text(), "SAUDE");
    QTest::keyClick(s.edit(), Qt::Key_Return);
    EXPECT_EQ(listed(s), QStringList({"04"}));
}

// TFrmRelac opens the power search from F1 on the grid or from its search button, but only while
// editing. answer() queues a zero-delay timer that finds the modal search window once it is up,
// types the text, searches and confirms. The chosen power's code goes into the current row only
// and is stored only at confirmar().
TEST_F(PowerSearchTest, ChosenPowerGoesIntoTheCurrentRowOnly) {
    Conexao& c = connect();
    TFrmRelac w(nullptr, c.database());
    ASSERT_TRUE(w.start());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int searches = 0;
    // Answers the search window once it is up.
    auto answer = [&](const QString& text) {
        // The timer fires inside the modal window's own event loop, where it is the active modal
        // widget. The text is captured by value because answer's argument is gone by then.
        QTimer::singleShot(0, [&, text] {
            auto* s = qobject_cast<TFrmPesPoder*>(QApplication::activeModalWidget());
            ASSERT_NE(s, nullptr);
            ++searches;
            s->edit()->setText(text);
            s->pesquisar();
            child<QPushButton>(s, "confirmar")->click();
        });
    };

    // F1 before "&Alterar" opens nothing.
    QTest::keyClick(w.grid(), Qt::Key_F1);
    EXPECT_EQ(searches, 0);
    // Until Alterar the search button is disabled as well.
    EXPECT_FALSE(w.pesquisaButton()->isEnabled());

    w.alterar();
    select(w, 1);
    answer("SAU");
    QTest::keyClick(w.grid(), Qt::Key_F1);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(shown(w, 0), "");
    // SAU finds only power 04, which lands as 4 in row 1, the current row; other rows and the
    // database are untouched.
    EXPECT_EQ(shown(w, 1), "4");
    EXPECT_EQ(shown(w, 2), "");
    EXPECT_EQ(stored("CODAUDESP", "2"), "");

    select(w, 0);
    answer("CAMARA");
    w.pesquisaButton()->click();
    EXPECT_EQ(shown(w, 0), "1");
    ASSERT_TRUE(w.confirmar());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(stored("CODAUDESP", "1"), "1");
    EXPECT_EQ(stored("CODAUDESP", "2"), "4");
    EXPECT_EQ(stored("CODAUDESP", "3"), "");

    // After the confirmation the column is read-only again: a chosen power is refused, loudly.
    EXPECT_TRUE(w.pesquisaButton()->isEnabled());
    select(w, 2);
    answer("FUNDO");
    // The button still opens the search after the confirmation, but the model refuses the chosen
    // code. Row 2 stays empty and one error message is raised.
    w.pesquisaButton()->click();
    EXPECT_EQ(shown(w, 2), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Dialogs::Icon::Error);
}

// A long entity name and a long power name force content-sized columns to widen. expectColumnsFit
// then checks the grid of each of the three windows, and no message may be raised.
TEST_F(PowerSearchTest, EveryGridSizesItsColumnsToTheirContent) {
    EntityTables(inst).entity({.empresa = "4",
                               .nome = "FUNDO MUNICIPAL DE PREVIDÊNCIA DOS SERVIDORES DE SÃO JOÃO",
                               .tipo = QString(),
                               .codaudesp = QString()});
    EntityTables(inst).power("05", "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES MUNICIPAIS");
    Conexao& c = connect();
    {
        TFrmTipo w(nullptr, c.database());
        ASSERT_TRUE(w.start());
        expectColumnsFit(w.grid());
    }
    {
        TFrmRelac w(nullptr, c.database());
        ASSERT_TRUE(w.start());
        expectColumnsFit(w.grid());
    }
    TFrmPesPoder s(nullptr, c.database());
    s.start();
    expectColumnsFit(s.grid());
    EXPECT_TRUE(messages.empty());
}

}  // namespace
