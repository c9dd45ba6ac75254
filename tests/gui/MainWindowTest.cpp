/*
 * Tests the main window TFrmPrincipal on a TestInstallation. It covers its controls and captions,
 * the seven checks before a run, and a whole run writing files into the output folder and listing
 * them. It also covers failing runs, packing into a zip, the error-log viewer TFrmErros and the
 * layout check's findings. The fixture replaces the window's dialogs with lambdas: messages and
 * questions are recorded, questions are answered in order from the answers queue, openFile is
 * recorded and answered by editorOpens, and terminate is counted. The database must be prepared
 * before open(), which closes the installation's database and builds the window from the ini path.
 * gerar() then clicks Gerar and spins an event loop until runEnded.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>

#include "app/DeliveryCheck.h"
#include "app/Generators.h"
#include "app/LogNames.h"
#include "gui/StateImages.h"
#include "gui/TFrmErros.h"
#include "gui/TFrmPrincipal.h"
#include "output/EnvironmentError.h"
#include "output/FileLayout.h"
#include "output/NumberFormat.h"
#include "output/OutputFile.h"
#include "output/Win1252.h"
#include "params/DataPacket.h"
#include "params/ParamFiles.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"
#include "support/WriteFault.h"
#include "support/ZipReader.h"

namespace {

// Lines of a file as the list counts them: CR LF lines, a last line without one included; an
// empty file shows 1.
QString lineCount(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return QStringLiteral("1");
    // Counts LF bytes and adds one for an unterminated last line: "A\r\nB" gives 2, and
    // "A\r\nB\r\n" gives 2 as well.
    return QString::number(bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1));
}

class MainWindowTest : public ::testing::Test {
protected:
    TestInstallation inst;
    std::unique_ptr<TFrmPrincipal> w;
    // Every message the window showed, in order; tests clear it between steps.
    std::vector<OperatorMessage> messages;
    // questions and questionDefaults grow together, so index i of each describes the same
    // question.
    std::vector<OperatorMessage> questions;
    std::vector<bool> questionDefaults;
    std::vector<bool> buttonsAtQuestion;  // gerar and fechar both enabled when asked
    // Replies queued for questions, consumed from the front; a question with none queued fails the
    // test and is answered no.
    std::deque<bool> answers;
    // Paths handed to openFile, in order.
    QStringList opened;
    bool editorOpens = true;  // whether the desktop has an application for a log
    // How many times the window asked to end the program.
    int terminated = 0;

    // A null tipo or codaudesp leaves that column unset, which is what makes entity 2 fail the
    // type and relation checks in the checks test.
    void addEntity(const char* empresa, const char* nome, const char* tipo, const char* codaudesp) {
        EntityTables(inst).entity(
            {.empresa = QString::fromUtf8(empresa),
             .nome = QString::fromUtf8(nome),
             .tipo = tipo ? QString::fromUtf8(tipo) : QString(),
             .codaudesp = codaudesp ? QString::fromUtf8(codaudesp) : QString()});
    }

    // Builds a new window on each call, replacing any earlier one. The hooks are installed before
    // show(), and processEvents lets anything the window posts on showing run before the test goes
    // on.
    void open() {
        inst.closeDatabase();
        w = std::make_unique<TFrmPrincipal>(inst.iniPath());
        TFrmPrincipal::Dialogs& d = w->dialogs();
        d.message = [this](const OperatorMessage& m) { messages.push_back(m); };
        d.question = [this](const OperatorMessage& q, bool defaultYes) {
            questions.push_back(q);
            questionDefaults.push_back(defaultYes);
            // Records whether both buttons were enabled at the moment of asking, since the run is
            // expected to give them back before the pack question.
            buttonsAtQuestion.push_back(button("gerar")->isEnabled() &&
                                        button("fechar")->isEnabled());
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << q.text.toStdString();
                return false;
            }
            const bool a = answers.front();
            answers.pop_front();
            return a;
        };
        d.openFile = [this](const QString& path) {
            opened << path;
            return editorOpens;
        };
        d.terminate = [this] { ++terminated; };
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }

    // Finds a named child anywhere under the window; a missing name adds a failure naming it and
    // returns null.
    template <typename T>
    T* child(const char* name) {
        T* c = w->findChild<T*>(QString::fromUtf8(name));
        if (!c)
            ADD_FAILURE() << "no " << name;
        return c;
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    QTreeWidget* list() { return child<QTreeWidget>("lstArqs"); }

    // Selects by exact item text; fails the test at once when the lookup does not list the name.
    void chooseEntity(const QString& nome) {
        auto* combo = child<QComboBox>("DBLookupComboBox1");
        const int i = combo->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        combo->setCurrentIndex(i);
    }

    // Presses "Gerar" and waits for the run to end, the window's events flowing meanwhile.
    void gerar() {
        QEventLoop loop;
        bool ended = false;
        // The run ends asynchronously, and runEnded quits the local loop. The 120000 ms
        // single-shot bounds the wait if the signal never arrives.
        QObject::connect(w.get(), &TFrmPrincipal::runEnded, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        button("gerar")->click();
        // A run already over when click() returns needs no loop. The assertion accepts either the
        // signal or a window no longer running.
        if (w->isRunning())
            loop.exec();
        ASSERT_TRUE(ended || !w->isRunning()) << "the run did not end";
        // Flushes events posted at the run's end before the test looks at the window.
        QApplication::processEvents();
    }

    // One entity ready for a whole run into the installation's output folder.
    void readyForRun() {
        addEntity("1", "PREFEITURA MUNICIPAL DE GOIÁS", "1", "7");
        // The municipality complete: the planning file's first record has every field.
        inst.exec(
            QStringLiteral("INSERT INTO CADCLI (CLNT1, CGC, PREN, CPFPRE, CONN, CPFCON) "
                           "VALUES ('GOIÁS', '01234567000195', 'JOSÉ DA SILVA', "
                           "'11144477735', 'MARIA', '52998224725')"));
        inst.seedParamFiles();
        // Loads the seeded municipality parameter file, fills five columns of record 0 and writes
        // it back, so the run has values for them.
        DataPacket munic = DataPacket::load(inst.dataFolder() + ParamFiles::kMunicFile);
        const char* values[][2] = {{"CODMUNIC", "5208"},
                                   {"PRESIDENTECAMARA", "SEBASTIÃO LIMA"},
                                   {"CPFPRESIDENTECAMARA", "39053344705"},
                                   {"CRCCONTADOR", "GO012345"},
                                   {"UFCRCCONTADOR", "GO"}};
        for (const auto& [column, value] : values)
            munic.setValue(0, QString::fromUtf8(column), QString::fromUtf8(value));
        inst.writeMunicFile(munic);
        open();
        chooseEntity(QStringLiteral("PREFEITURA MUNICIPAL DE GOIÁS"));
        child<QLineEdit>("edtLocal")->setText(inst.outputFolder());
        // Index 11 is the last month, DEZEMBRO; the run's file names then carry 12, the month
        // forCaption is given below.
        child<QComboBox>("mes_ref")->setCurrentIndex(11);
    }

    // First top-level line whose column 0 equals the caption exactly, or null when the list has
    // none.
    QTreeWidgetItem* line(const QString& caption) {
        const QList<QTreeWidgetItem*> found = list()->findItems(caption, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Replaces a file's error log with these lines.
    void writeLog(const QString& nomeLog, const QList<QString>& lines) {
        // The log lands at the output folder plus the name LogNames gives nomeLog; Truncate drops
        // any earlier content, and each line is Win1252-encoded with CR LF.
        QFile f(inst.outputFolder() + LogNames::logFileName(nomeLog));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : lines)
            f.write(Win1252::encode(l) + "\r\n");
    }

    // The record the viewer shows (the line under the ruler's two) and the columns it marks
    // there, 1-based position and width; {0, 0} when it marks none.
    struct Marked {
        QString record;
        int pos = 0;
        int width = 0;
        QString text;
    };
    // Takes block 2 of edtRegistro, the record under the two ruler lines, and keeps the last extra
    // selection that starts in that block. pos counts from the block's start, 1-based: a selection
    // from record.position() + 15 of length 50 gives pos 16 and width 50. Without the pane, or
    // with no selection in the record, pos and width stay 0.
    static Marked marked(TFrmErros* viewer) {
        auto* pane = viewer->findChild<QPlainTextEdit*>(QStringLiteral("edtRegistro"));
        Marked m;
        if (!pane)
            return m;
        const QTextBlock record = pane->document()->findBlockByNumber(2);
        m.record = record.text();
        for (const QTextEdit::ExtraSelection& sel : pane->extraSelections()) {
            if (pane->document()->findBlock(sel.cursor.selectionStart()) != record)
                continue;
            m.pos = sel.cursor.selectionStart() - record.position() + 1;
            m.width = sel.cursor.selectionEnd() - sel.cursor.selectionStart();
            m.text = sel.cursor.selectedText();
        }
        return m;
    }
};

// Checks the object names, captions, defaults and fixed column widths the window sets up. The
// maintenance menu's four items must all be disabled at start, and no message may be raised.
TEST_F(MainWindowTest, EveryControlCarriesItsNameAndCaption) {
    addEntity("1", "PREFEITURA", "1", "7");
    open();
    const struct {
        const char* name;
        const char* text;
    } captions[] = {
        {"GroupBox7", "Orgão"},
        {"GroupBox1", "Os arquivos serão gerados em"},
        {"GroupBox4", "Mês de Referencia"},
        {"GroupBox9", "Arquivos:"},
        {"GroupBox2", "Lista de Arquivos Gerados"},
        {"GroupBox3", ""},
    };
    for (const auto& c : captions)
        EXPECT_EQ(child<QGroupBox>(c.name)->title(), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(child<QCheckBox>("Cbppa")->text(), QStringLiteral("PPA, LDO e LOA"));
    EXPECT_EQ(child<QCheckBox>("CbBalancete")->text(), QStringLiteral("Balancete "));
    EXPECT_TRUE(child<QCheckBox>("Cbppa")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CbBalancete")->isChecked());
    EXPECT_EQ(button("gerar")->text(), QStringLiteral("Gerar"));
    EXPECT_EQ(button("fechar")->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(button("RzMenuButton1")->text(), QStringLiteral("Paramêtros"));
    EXPECT_NE(child<QToolButton>("RzRapidFireButton1"), nullptr);
    EXPECT_TRUE(child<QLineEdit>("edtLocal")->text().isEmpty());
    EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("Arquivo Atual"));
    EXPECT_EQ(
        child<QLabel>("Label2")->text(),
        QStringLiteral("Progresso Geral de Criação dos Arquivos de Envio ao Tribunal de Contas"));
    EXPECT_EQ(child<QLabel>("Label6")->text(),
              QStringLiteral("Tribunal de Contas dos Municípios de Goiás"));
    EXPECT_EQ(child<QLabel>("Label7")->text(),
              QStringLiteral("VOLD - Sistema de Contabilidade Pública - VERSÃO EXPORTAÇÃO QUELP "));
    EXPECT_EQ(child<QLabel>("Exerc")->text(), QStringLiteral("Exerc.: 2009"));
    for (const char* p : {"p1", "p2"}) {
        EXPECT_EQ(child<QProgressBar>(p)->maximum(), 100);
        EXPECT_EQ(child<QProgressBar>(p)->value(), 0);
    }

    auto* month = child<QComboBox>("mes_ref");
    EXPECT_FALSE(month->isEditable());
    ASSERT_EQ(month->count(), 12);
    EXPECT_EQ(month->currentIndex(), 0);
    EXPECT_EQ(month->itemText(0), QStringLiteral("JANEIRO"));
    EXPECT_EQ(month->itemText(2), QStringLiteral("MARÇO"));
    EXPECT_EQ(month->itemText(11), QStringLiteral("DEZEMBRO"));

    auto* lookup = child<QComboBox>("DBLookupComboBox1");
    ASSERT_EQ(lookup->count(), 1);
    EXPECT_EQ(lookup->itemText(0), QStringLiteral("PREFEITURA"));
    EXPECT_EQ(lookup->currentIndex(), -1);  // no entity chosen at start

    QTreeWidget* l = list();
    ASSERT_EQ(l->columnCount(), 4);
    const char* headers[] = {"Arquivo Gerado", "Linhas", "Data", "Tamanho"};
    const int widths[] = {405, 50, 80, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l->headerItem()->text(i), QString::fromUtf8(headers[i]));
        EXPECT_EQ(l->columnWidth(i), widths[i]);
    }

    auto* menu = child<QMenu>("PopupMenu1");
    const char* items[][2] = {
        {"teste1", "Tipo de Entidade"},
        {"RelacentreEmpresaePoder1", "Relac. entre Empresa e Poder"},
        {"ParamtrosdoArquivoOrgaotxt1", "Paramêtros do Arquivo Orgao.txt"},
        {"IdentificaodoMunicpio1", "Parâmetros Identificação do Município (PPA)"}};
    ASSERT_EQ(menu->actions().size(), 4);
    for (int i = 0; i < 4; ++i) {
        QAction* a = menu->actions()[i];
        EXPECT_EQ(a->objectName(), QString::fromUtf8(items[i][0]));
        EXPECT_EQ(a->text(), QString::fromUtf8(items[i][1]));
        EXPECT_FALSE(a->isEnabled()) << items[i][0];
    }
    EXPECT_TRUE(messages.empty());
}

// captionFor looks for the suite's executable in the given folder. Without it the caption is the
// form's name; with it the caption starts with a fixed prefix and the rest is left unchecked.
TEST_F(MainWindowTest, CaptionCarriesTheDateOfTheSuitesExecutableWhenItIsThere) {
    QTemporaryDir dir;
    EXPECT_EQ(TFrmPrincipal::captionFor(dir.path()), QStringLiteral("FrmPrincipal"));
    QFile exe(dir.filePath(QStringLiteral("zelka8.exe")));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    EXPECT_TRUE(TFrmPrincipal::captionFor(dir.path())
                    .startsWith(QStringLiteral("VOLD 8.0 - MODULO TCM - GO - Atualizado dia ")));
}

// Each step removes the cause the previous check reported and runs again, so run i must fail
// exactly at check i+1 with its warning. The first failure also moves focus to the entity lookup;
// later ones leave focus where it is. Every failure must leave both buttons enabled, the list
// empty, the output folder empty and no question asked.
TEST_F(MainWindowTest, TheSevenChecksReportInTheirOrderAndLeaveTheWindowAsItWas) {
    addEntity("1", "PREFEITURA", "1", "7");
    addEntity("2", "CÂMARA", nullptr, nullptr);
    open();
    const QString munic = inst.dataFolder() + ParamFiles::kMunicFile;
    auto* lookup = child<QComboBox>("DBLookupComboBox1");

    const std::vector<std::pair<QString, std::function<void()>>> steps = {
        {QStringLiteral("Orgão Obrigatório!"), [] {}},
        {QStringLiteral("Selecione a Pasta onde os Arquivos serão Gerados!"),
         [&] { chooseEntity(QStringLiteral("PREFEITURA")); }},
        {QStringLiteral("Selecione os Arquivos que serão Gerados!"),
         [&] {
             child<QLineEdit>("edtLocal")->setText(inst.outputFolder());
             child<QCheckBox>("Cbppa")->setChecked(false);
             child<QCheckBox>("CbBalancete")->setChecked(false);
         }},
        {QStringLiteral("Tipo das Entidades não Definidos!"),
         [&] { child<QCheckBox>("CbBalancete")->setChecked(true); }},
        {QStringLiteral("Relacionamento entre Entidade e Orgão não Definidos!"),
         [&] {
             // Each direct database change is followed by closeDatabase, as open() does before the
             // window reads.
             inst.exec(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2 WHERE EMPRESA = 2"));
             inst.closeDatabase();
         }},
        {QStringLiteral("Arquivo de Paramêtro do Arquivo Orgao.txt não encontrado!"),
         [&] {
             inst.exec(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 8 WHERE EMPRESA = 2"));
             inst.closeDatabase();
         }},
        {QStringLiteral("Arquivo de Paramêtro do PPA não encontrado!"),
         [&] {
             // Seeding the parameter files satisfies check 6, and removing the municipality file
             // then trips check 7.
             inst.seedParamFiles();
             inst.closeDatabase();
             ASSERT_TRUE(QFile::remove(munic));
         }},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first.toStdString());
        steps[i].second();
        messages.clear();
        gerar();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, steps[i].first);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
        ASSERT_TRUE(w->lastResult().has_value());
        EXPECT_EQ(w->lastResult()->failedCheck, int(i) + 1);
        if (i == 0) {
            EXPECT_EQ(QApplication::focusWidget(), lookup);
            button("gerar")->setFocus();  // the later checks do not move it
        }
        EXPECT_TRUE(button("gerar")->isEnabled());
        EXPECT_TRUE(button("fechar")->isEnabled());
        EXPECT_EQ(list()->topLevelItemCount(), 0);
        EXPECT_TRUE(QDir(inst.outputFolder()).isEmpty());
    }
    EXPECT_TRUE(questions.empty());
}

// A complete run. While lines are being added, both buttons must be disabled and the cursor busy.
// At the end one question, default no and answered no, asks whether to pack, with both buttons
// enabled again. Every .txt in the output folder has a list line with its line count, today's
// date, its size in Kb, and an Ok or Errors state depending on whether its error log exists.
TEST_F(MainWindowTest, AWholeRunFillsTheListFileByFileAndAsksWhetherToPack) {
    readyForRun();
    std::vector<bool> buttonsWhileWriting;
    // Fires for each line added to the list and records true if anything is off: a button still
    // enabled or a cursor other than busy.
    QObject::connect(list()->model(), &QAbstractItemModel::rowsInserted, w.get(), [&] {
        buttonsWhileWriting.push_back(button("gerar")->isEnabled() ||
                                      button("fechar")->isEnabled() ||
                                      w->cursor().shape() != Qt::BusyCursor);
    });
    answers.push_back(false);
    const QString title = w->windowTitle();

    gerar();

    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();
    ASSERT_TRUE(w->lastCheck().has_value());
    // lastCheck is the end-of-run layout check; here it must find nothing blocking, and its text
    // is printed otherwise.
    EXPECT_EQ(w->lastCheck()->blocking(), 0) << w->lastCheck()->text().toStdString();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(questions[0].text,
              QStringLiteral("Arquivos Gerados Com Sucesso!\rDeseja compacta-los?"));
    EXPECT_EQ(questions[0].icon, MessageIcon::None);
    EXPECT_FALSE(questionDefaults[0]);
    EXPECT_TRUE(buttonsAtQuestion[0]);
    ASSERT_FALSE(buttonsWhileWriting.empty());
    for (bool enabled : buttonsWhileWriting)
        EXPECT_FALSE(enabled);

    // Only .txt files are list lines; the .dat error logs sharing the folder are left out.
    const QStringList files = QDir(inst.outputFolder()).entryList(QDir::Files, QDir::Name);
    QStringList generated;
    for (const QString& f : files) {
        if (f.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            generated << f;
    }
    ASSERT_EQ(list()->topLevelItemCount(), generated.size());
    const QString today = NumberFormat::shortDate(QDate::currentDate());
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list()->topLevelItem(i);
        const QString name = item->text(0);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(generated.contains(name));
        const QByteArray bytes = inst.readOutput(name);
        EXPECT_EQ(item->text(1), lineCount(bytes));
        EXPECT_EQ(item->text(2), today);
        EXPECT_EQ(item->text(3),
                  QString::number(OutputFile::sizeInKb(inst.outputFolder() + name)) + " Kb");
        // forCaption maps a caption and the run's month and year to its log name; the line shows
        // Errors exactly when that log file exists.
        const auto match = LogNames::forCaption(name, QStringLiteral("12"), QStringLiteral("2009"));
        ASSERT_TRUE(match.has_value());
        const bool hasLog =
            QFile::exists(inst.outputFolder() + LogNames::logFileName(match->nomeLog));
        EXPECT_EQ(item->data(0, TFrmPrincipal::kStateRole).toInt(),
                  int(hasLog ? FileState::Errors : FileState::Ok));
    }
    // The ARC file has one line, rounds to 0 Kb and has no log.
    QTreeWidgetItem* arc = line(QStringLiteral("ARC1209.TXT"));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->text(1), QStringLiteral("1"));
    EXPECT_EQ(arc->text(3), QStringLiteral("0 Kb"));
    EXPECT_EQ(arc->data(0, TFrmPrincipal::kStateRole).toInt(), int(FileState::Ok));

    // One step of 18 per balance generator.
    EXPECT_EQ(child<QProgressBar>("p2")->maximum(), 18);
    EXPECT_EQ(child<QProgressBar>("p2")->value(), int(balanceGenerators().size()));
    EXPECT_TRUE(button("gerar")->isEnabled());
    EXPECT_TRUE(button("fechar")->isEnabled());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);  // the busy cursor is gone
    // Declining the question leaves no archive, and the title stays what it was before the run.
    EXPECT_FALSE(inst.outputExists(QStringLiteral("PREST1209.ZIP")));
    EXPECT_EQ(w->windowTitle(), title);
}

// Calls the list slots directly. onFileStarted adds a line in the Filling state with empty
// columns. onFileCompleted fills that same line from FileListLine, state included, instead of
// adding a second one.
TEST_F(MainWindowTest, AListLineShowsTheHourglassUntilItsFileIsClosed) {
    addEntity("1", "PREFEITURA", "1", "7");
    open();
    w->onFileStarted(QStringLiteral("DSP1209.TXT"));
    QTreeWidgetItem* item = line(QStringLiteral("DSP1209.TXT"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data(0, TFrmPrincipal::kStateRole).toInt(), int(FileState::Filling));
    EXPECT_TRUE(item->text(1).isEmpty());
    FileListLine done;
    done.name = QStringLiteral("DSP1209.TXT");
    done.lines = QStringLiteral("7");
    done.date = QStringLiteral("07042009");
    done.size = QStringLiteral("2 Kb");
    done.state = FileState::Errors;
    w->onFileCompleted(done);
    EXPECT_EQ(item->text(1), QStringLiteral("7"));
    EXPECT_EQ(item->text(2), QStringLiteral("07042009"));
    EXPECT_EQ(item->text(3), QStringLiteral("2 Kb"));
    EXPECT_EQ(item->data(0, TFrmPrincipal::kStateRole).toInt(), int(FileState::Errors));
}

// A missing output folder makes the run fail with one error message naming the path, no question
// and no lastResult. Both buttons, the parameters button and the normal cursor come back. A second
// run into the real folder then succeeds.
TEST_F(MainWindowTest, ARunEndingInAnErrorShowsItAndGivesTheButtonsBack) {
    readyForRun();
    const QString missing = inst.root() + QStringLiteral("nao-existe/");
    child<QLineEdit>("edtLocal")->setText(missing);

    gerar();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages[0].text.contains(missing)) << messages[0].text.toStdString();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(w->lastResult().has_value());
    EXPECT_TRUE(button("gerar")->isEnabled());
    EXPECT_TRUE(button("fechar")->isEnabled());
    EXPECT_TRUE(button("RzMenuButton1")->isEnabled());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

    // The operator mends the folder and runs again.
    messages.clear();
    child<QLineEdit>("edtLocal")->setText(inst.outputFolder());
    answers.push_back(false);
    gerar();
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(line(QStringLiteral("ARC1209.TXT")), nullptr);
}

TEST_F(MainWindowTest, ARunFailingPartWayMarksTheFailedFileAndTheRunInTheList) {
    readyForRun();
    {
        WriteFault fault(QStringLiteral("REC1209.txt"), 0);
        gerar();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("REC1209.txt")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(questions.empty()) << "a failed run offers no archive";

    // The files before it stand complete; the failed one says so; the run's end says so.
    for (const char* done : {"PPALOA2009.txt", "IDE.TXT", "ORGAO.TXT"}) {
        QTreeWidgetItem* item = line(QString::fromLatin1(done));
        ASSERT_NE(item, nullptr) << done;
        EXPECT_NE(item->data(0, TFrmPrincipal::kStateRole).toInt(), int(FileState::Filling));
        EXPECT_FALSE(item->text(1).isEmpty());
    }
    QTreeWidgetItem* failed = line(QStringLiteral("REC1209.txt"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->data(0, TFrmPrincipal::kStateRole).toInt(), int(FileState::DataProblem));
    EXPECT_EQ(failed->text(1), QStringLiteral("FALHOU"));
    EXPECT_FALSE(inst.outputExists(QStringLiteral("REC1209.txt")));
    EXPECT_EQ(line(QStringLiteral("ARC1209.TXT")), nullptr);
    const int last = list()->topLevelItemCount() - 1;
    EXPECT_EQ(list()->topLevelItem(last)->text(0), QStringLiteral("GERAÇÃO INTERROMPIDA"));
    EXPECT_TRUE(button("gerar")->isEnabled());
    EXPECT_TRUE(button("fechar")->isEnabled());
}

// Answering yes packs the files into PREST1209.ZIP, whose entries match the files byte for byte
// and the list name for name, and one success message follows. The title then shows the output
// folder's native path. A second run finds the archive and asks to replace it; answering no keeps
// its bytes and shows no message.
TEST_F(MainWindowTest, PackingAtTheEndOfARunAndDecliningToReplaceTheArchive) {
    readyForRun();
    answers = {true};
    gerar();

    const QString archive = inst.outputFolder() + QStringLiteral("PREST1209.ZIP");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Arquivo Zip Gerado com Sucesso!"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(w->windowTitle(), QDir::toNativeSeparators(QDir(inst.outputFolder()).absolutePath()));
    QStringList names;
    for (const ZipEntry& e : readZip(archive)) {
        names << e.name;
        EXPECT_EQ(e.content, inst.readOutput(e.name));
    }
    QStringList listed;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        listed << list()->topLevelItem(i)->text(0);
    names.sort();
    listed.sort();
    EXPECT_EQ(names, listed);

    const QByteArray before = readBytes(archive);
    messages.clear();
    questions.clear();
    answers = {true, false};  // pack, but keep the existing archive
    gerar();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].text, QStringLiteral("Substituir Arquivo Existente: ") + archive + u'?');
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readBytes(archive), before);
    EXPECT_TRUE(button("gerar")->isEnabled());
}

// Double-click acts on the selected line: with none selected nothing happens. With ARC selected
// and no log, a warning appears; once the log exists, its path goes to openFile.
TEST_F(MainWindowTest, DoubleClickOpensTheLinesLogAndTheViewerShowsTheRecordInError) {
    readyForRun();
    answers.push_back(false);
    gerar();
    QTreeWidgetItem* arc = line(QStringLiteral("ARC1209.TXT"));
    ASSERT_NE(arc, nullptr);
    // The month of the last run names the files, whatever the month list shows now.
    child<QComboBox>("mes_ref")->setCurrentIndex(0);

    list()->clearSelection();
    w->lstArqsDblClick();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(opened.isEmpty());

    arc->setSelected(true);
    w->lstArqsDblClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Arquivo de Log não Encontrado!"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);

    const QString log = inst.outputFolder() + QStringLiteral("log_erro_BC_ARCMMAA.dat");
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Win1252::encode(OutputFile::logLine("99", 1, "TABEMPRESA", "NOME", 4)) + "\r\n");
        f.write(Win1252::encode(OutputFile::logLine("99", 5, "TABEMPRESA", "*.*", 2)) + "\r\n");
    }
    w->lstArqsDblClick();
    EXPECT_EQ(opened, QStringList{log});

    // The viewer parses both log lines. For the first error it shows the record of sequence 1,
    // which ends with 99, 244 spaces and 000001; an error whose sequence no record carries shows
    // an empty record.
    TFrmErros* viewer = w->openErrorViewer(arc);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->entries().size(), 2u);
    EXPECT_EQ(viewer->entries()[0].field, QStringLiteral("NOME"));
    EXPECT_TRUE(viewer->recordText().endsWith(QStringLiteral("99") + QString(244, u' ') +
                                              QStringLiteral("000001")));
    viewer->selectError(1);  // no record carries sequence 5
    EXPECT_TRUE(viewer->recordText().isEmpty());
    viewer->close();
}

// After a run the layout check marks the lines of the files it found something in, and the error
// viewer lists its findings after the log's lines, each with the record of its line.
TEST_F(MainWindowTest, TheLayoutCheckMarksItsFilesAndTheViewerShowsItsFindings) {
    // A bank account whose number keeps its dot: letters in a field of digits for the court.
    inst.exec(QStringLiteral(
        "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, SALDO, "
        "DTLAN) VALUES (1, '001', '1234', '12.345-6', '11120100', 'RECURSOS PRÓPRIOS', 10, 20, "
        "'2009-01-01')"));
    readyForRun();
    answers.push_back(false);
    gerar();
    // The account's dotted number is a blocking finding in CTB1209.TXT, so the pack question
    // becomes a warning naming the count and the file.
    ASSERT_TRUE(w->lastCheck().has_value());
    // Nothing is said to be a success: the question names the problem and its file.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(questions[0].text.contains(QStringLiteral("Com Sucesso")));
    EXPECT_TRUE(questions[0].text.contains(QStringLiteral("1 problema(s) bloqueante(s)")))
        << questions[0].text.toStdString();
    EXPECT_TRUE(questions[0].text.contains(QStringLiteral("CTB1209.TXT")));

    QTreeWidgetItem* ctb = line(QStringLiteral("CTB1209.TXT"));
    QTreeWidgetItem* arc = line(QStringLiteral("ARC1209.TXT"));
    QTreeWidgetItem* orgao = line(QStringLiteral("ORGAO.TXT"));
    ASSERT_TRUE(ctb && arc && orgao);
    // kCheckRole is 2 where the check found a blocking problem and 1 where it found only warnings,
    // and it holds no value where it found nothing. A line's icon then carries the matching badge
    // over its state picture.
    EXPECT_EQ(ctb->data(0, TFrmPrincipal::kCheckRole).toInt(), 2);
    EXPECT_EQ(ctb->toolTip(0),
              QStringLiteral("Verificação do leiaute: 1 bloqueante(s), 0 aviso(s)"));
    const auto state = FileState(ctb->data(0, TFrmPrincipal::kStateRole).toInt());
    EXPECT_EQ(ctb->icon(0).pixmap(16).toImage(), StateImages::checkedPixmap(state, true).toImage());
    // The organ file's identity numbers are empty here: zeros, a warning.
    EXPECT_EQ(orgao->data(0, TFrmPrincipal::kCheckRole).toInt(), 1);
    EXPECT_FALSE(arc->data(0, TFrmPrincipal::kCheckRole).isValid());
    EXPECT_EQ(arc->icon(0).pixmap(16).toImage(), StateImages::pixmap(FileState::Ok).toImage());

    TFrmErros* viewer = w->openErrorViewer(ctb);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->findings().size(), 1u);
    const Finding& f = viewer->findings()[0];
    EXPECT_EQ(f.rule, QStringLiteral("tipo-do-campo"));
    EXPECT_EQ(f.field, QStringLiteral("CONTA"));
    EXPECT_EQ(f.line, 1);
    // findingRow maps a finding to its row in the viewer's list, where findings follow the log's
    // lines.
    viewer->selectError(viewer->findingRow(0));
    EXPECT_TRUE(viewer->recordText().endsWith(QStringLiteral("\n") + f.record));
    // In the record the account number appears zero-padded with its dot kept.
    EXPECT_TRUE(f.record.contains(QStringLiteral("0000012.3456")));
    // The account's columns are marked: they hold the number with its dot.
    const Marked m = marked(viewer);
    ASSERT_GT(m.width, 0);
    EXPECT_TRUE(m.text.contains(QStringLiteral("12.3456"))) << m.text.toStdString();
    ASSERT_NE(viewer->markedField(), nullptr);
    EXPECT_EQ(QLatin1String(viewer->markedField()->name), QStringLiteral("CONTA"));
    viewer->close();

    // A file the check found nothing in and without a log has nothing to show.
    EXPECT_EQ(w->openErrorViewer(arc), nullptr);
}

// The box says what the command line says: the message, and under it why (the settings, the
// path tried, the database's own reason).
TEST_F(MainWindowTest, AnUnreachableDatabaseIsReportedWithItsReasonAndEndsTheProgram) {
    const QString notFound =
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString exercicio;
        QStringList detail;
    };
    // Three ways the database cannot be reached: the ini names a year whose database file is
    // absent, there is no ini, or the ini's year is empty. Each must give one error whose text is
    // the fixed sentence, two CR and the detail. Each must also call terminate once, show the year
    // or nothing after the Exerc label, and leave the lookup empty.
    const Case cases[] = {
        {"a year whose database is not there",
         [&] {
             inst.writeIni(QStringLiteral("[VOLD]\r\nAno=2010\r\nCaminho_Base_Dados=%1dados/\r\n")
                               .arg(inst.root()));
         },
         QStringLiteral("2010"),
         {QStringLiteral("VOLD2010.FDB")}},
        {"no settings file",
         [&] { ASSERT_TRUE(QFile::remove(inst.iniPath())); },
         QString(),
         {QStringLiteral("Arquivo de configuração não encontrado: ") + inst.iniPath()}},
        {"settings without a year",
         [&] { inst.writeIni(QStringLiteral("[VOLD]\r\nAno=\r\n")); },
         QString(),
         {inst.iniPath(), QStringLiteral("não informa o ano")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        terminated = 0;
        c.prepare();
        open();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Erro na Base de Dados"));
        EXPECT_TRUE(messages[0].text.startsWith(notFound + QStringLiteral("\r\r")))
            << messages[0].text.toStdString();
        // Skips the sentence and the two CR that separate it from the detail.
        const QString detail = messages[0].text.mid(notFound.size() + 2);
        for (const QString& part : c.detail)
            EXPECT_TRUE(detail.contains(part)) << detail.toStdString();
        EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(terminated, 1);
        EXPECT_EQ(child<QLabel>("Exerc")->text(), QStringLiteral("Exerc.: ") + c.exercicio);
        EXPECT_EQ(child<QComboBox>("DBLookupComboBox1")->count(), 0);
        // The window goes before the next case changes the settings.
        w.reset();
    }
}

// setMaintenanceAction replaces what item 0 runs. Here it adds a second entity directly; when it
// returns, the window reads the entities again, so the lookup lists two and keeps PREFEITURA
// chosen.
TEST_F(MainWindowTest, AMaintenanceItemOpensItsWindowAndTheEntitiesAreReadAgain) {
    addEntity("1", "PREFEITURA", "1", "7");
    open();
    chooseEntity(QStringLiteral("PREFEITURA"));
    auto* item = child<QMenu>("PopupMenu1")->actions()[0];
    int opens = 0;
    w->setMaintenanceAction(0, [&] {
        ++opens;
        addEntity("2", "CÂMARA", "2", "8");
        inst.closeDatabase();
    });
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(child<QMenu>("PopupMenu1")->actions()[1]->isEnabled());
    item->trigger();
    EXPECT_EQ(opens, 1);
    auto* lookup = child<QComboBox>("DBLookupComboBox1");
    EXPECT_EQ(lookup->count(), 2);
    EXPECT_EQ(lookup->currentText(), QStringLiteral("PREFEITURA"));  // the choice is kept
}

// The check of the run's files runs on the run's thread; meanwhile the window answers and says
// that it is checking.
TEST_F(MainWindowTest, TheEndOfRunCheckRunsOffTheWindowsThreadWhileTheWindowSaysSo) {
    readyForRun();
    auto* status = child<QLabel>("StsVerificacao");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible());
    QThread* checkThread = nullptr;
    QString folderChecked;
    QString shownWhileChecking;
    bool visibleWhileChecking = false;
    // The hook runs on the run's thread. Its BlockingQueuedConnection call returns only once the
    // window's thread processes it, and it would deadlock if the hook ran on that thread. It
    // records the status label's text and visibility while the check is under way.
    w->setFolderCheck([&](const QString& folder) {
        checkThread = QThread::currentThread();
        folderChecked = folder;
        // Only a window whose thread is free answers this.
        QMetaObject::invokeMethod(
            w.get(),
            [&] {
                shownWhileChecking = status->text();
                visibleWhileChecking = status->isVisible();
            },
            Qt::BlockingQueuedConnection);
        // The real check's report is returned, so the run goes on as usual.
        return DeliveryCheck::check(folder);
    });
    answers.push_back(false);
    gerar();

    ASSERT_NE(checkThread, nullptr) << "the run did not check its files";
    EXPECT_NE(checkThread, w->thread());
    EXPECT_EQ(QDir(folderChecked), QDir(inst.outputFolder()));
    EXPECT_EQ(shownWhileChecking, TFrmPrincipal::kChecking);
    EXPECT_EQ(shownWhileChecking, QStringLiteral("Verificando os arquivos gerados..."));
    EXPECT_TRUE(visibleWhileChecking);
    // The label is hidden again once the check is over.
    EXPECT_FALSE(status->isVisible());
    ASSERT_TRUE(w->lastCheck().has_value());
    EXPECT_EQ(w->lastCheck()->folder, DeliveryCheck::check(inst.outputFolder()).folder);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

// A check that cannot read the folder says so instead of offering the files as a success.
TEST_F(MainWindowTest, ACheckThatCannotReadTheFolderEndsTheRunWithItsReason) {
    readyForRun();
    // The hook throws EnvironmentError instead of returning a report. The run must show its text
    // as one error, ask nothing, hide the status label and give both buttons back.
    w->setFolderCheck([](const QString& folder) -> DeliveryCheck::Report {
        throw EnvironmentError(QStringLiteral("Não foi possível ler a pasta ") + folder);
    });
    gerar();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Não foi possível ler a pasta ")));
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(child<QLabel>("StsVerificacao")->isVisible());
    EXPECT_TRUE(button("gerar")->isEnabled());
    EXPECT_TRUE(button("fechar")->isEnabled());
}

// The part of `changed` that differs from `plain`, as a rectangle.
QRect differingArea(const QImage& plain, const QImage& changed) {
    // Unites a 1x1 rectangle per differing pixel into their bounding box, which stays empty when
    // the images match; changed must be at least as large as plain.
    QRect area;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != changed.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// Pixels of the picture mostly of one colour: red (blocking) or orange (warnings).
int pixelsOf(const QImage& image, bool red) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Skips pixels that are mostly transparent, not red enough or too blue. Of the rest,
            // green below 80 counts as red and green from 100 to 190 as orange. For example
            // (255,0,0) is red, (255,140,0) is orange and (255,90,0) is neither.
            if (c.alpha() < 200 || c.red() < 180 || c.blue() > 90)
                continue;
            if (red ? c.green() < 80 : (c.green() >= 100 && c.green() <= 190))
                ++n;
        }
    return n;
}

// For each state and badge kind, the area the badge changes must reach the lower right corner and
// span at least a third of the 16 px picture each way; 6 px passes (18 >= 16) and 5 px fails (15).
// The badge's own colour must add pixels over at least a fifth of that area, and the other colour
// may grow by at most 2. The legend then pairs six captions with their pictures.
TEST_F(MainWindowTest, TheChecksBadgeIsLargeEnoughToTellAndTheLegendExplainsIt) {
    for (FileState state : {FileState::Ok, FileState::Errors}) {
        for (bool blocking : {true, false}) {
            // The trace value 10 * state + blocking tells the four cases apart.
            SCOPED_TRACE(int(state) * 10 + int(blocking));
            const int size = 16;
            const QImage plain = StateImages::pixmap(state, size).toImage();
            const QImage badged = StateImages::checkedPixmap(state, blocking, size).toImage();
            const QRect area = differingArea(plain, badged);
            // At least a third of the picture each way, in its lower right corner.
            EXPECT_GE(area.width() * 3, size) << area.width();
            EXPECT_GE(area.height() * 3, size) << area.height();
            EXPECT_EQ(area.right(), size - 1);
            EXPECT_EQ(area.bottom(), size - 1);
            // Its own colour fills a good part of it, and not the other badge's.
            const int own = pixelsOf(badged, blocking) - pixelsOf(plain, blocking);
            EXPECT_GE(own * 5, area.width() * area.height()) << own;
            EXPECT_LE(pixelsOf(badged, !blocking), pixelsOf(plain, !blocking) + 2);
        }
    }

    addEntity("1", "PREFEITURA", "1", "7");
    open();
    auto* legend = child<QGroupBox>("GroupBox3");
    ASSERT_NE(legend, nullptr);
    QStringList texts;
    for (QLabel* l : legend->findChildren<QLabel*>()) {
        if (!l->text().isEmpty())
            texts << l->text();
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("Arquivo Gerado com Sucesso"),
                                  QStringLiteral("Arquivo Criado com Erros"),
                                  QStringLiteral("Arquivo sendo Preenchido"),
                                  QStringLiteral("Problemas ao Recuperar os Dados"),
                                  QStringLiteral("Verificação: Problemas Bloqueantes"),
                                  QStringLiteral("Verificação: Avisos")}));
    const struct {
        const char* name;
        QPixmap picture;
    } pictures[] = {
        {"imgLegenda1", StateImages::pixmap(FileState::Ok)},
        {"imgLegenda0", StateImages::pixmap(FileState::Errors)},
        {"imgLegenda3", StateImages::pixmap(FileState::Filling)},
        {"imgLegenda2", StateImages::pixmap(FileState::DataProblem)},
        {"imgLegendaBloqueante", StateImages::badge(true)},
        {"imgLegendaAviso", StateImages::badge(false)},
    };
    for (const auto& p : pictures) {
        auto* label = child<QLabel>(p.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pixmap().toImage(), p.picture.toImage()) << p.name;
    }
    // The legend's badges are the ones the list shows.
    EXPECT_GT(pixelsOf(StateImages::badge(true).toImage(), true), 40);
    EXPECT_GT(pixelsOf(StateImages::badge(false).toImage(), false), 40);
}

// Where the desktop has no application for the log, the double-click shows it in the built-in
// viewer instead of doing nothing visible.
TEST_F(MainWindowTest, DoubleClickShowsTheLogInTheBuiltInViewerWhenNoApplicationOpensIt) {
    readyForRun();
    answers.push_back(false);
    gerar();
    QTreeWidgetItem* arc = line(QStringLiteral("ARC1209.TXT"));
    ASSERT_NE(arc, nullptr);
    writeLog(QStringLiteral("BC_ARCMMAA"), {OutputFile::logLine("99", 1, "TABEMPRESA", "NOME", 4),
                                            OutputFile::logLine("99", 1, "TABEMPRESA", "*.*", 2)});
    const QString log = inst.outputFolder() + QStringLiteral("log_erro_BC_ARCMMAA.dat");

    // openFile now reports that no application took the log. The window must still pass the path,
    // then show one TFrmErros child holding the log's two entries, with no message raised.
    editorOpens = false;
    arc->setSelected(true);
    w->lstArqsDblClick();
    EXPECT_EQ(opened, QStringList{log});
    EXPECT_TRUE(messages.empty());
    QList<TFrmErros*> viewers = w->findChildren<TFrmErros*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers[0]->isVisible());
    EXPECT_EQ(viewers[0]->entries().size(), 2u);
    EXPECT_EQ(viewers[0]->entries()[0].field, QStringLiteral("NOME"));
    viewers[0]->close();
    // Closing and delivering deferred deletes removes the viewer, so the findChildren check below
    // sees only viewers opened later.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Where an application opens it, the viewer stays closed.
    editorOpens = true;
    w->lstArqsDblClick();
    // The line is still selected, so the second double-click passes the same path again and opens
    // no viewer.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(w->findChildren<TFrmErros*>().isEmpty());
}

// A log line's field and a finding's field are marked in the record at the columns the file's
// layout gives them, scrolled into view and named with position and width.
TEST_F(MainWindowTest, TheViewerMarksTheColumnsOfTheFieldAnErrorNames) {
    readyForRun();
    answers.push_back(false);
    gerar();
    QTreeWidgetItem* orgao = line(QStringLiteral("ORGAO.TXT"));
    ASSERT_NE(orgao, nullptr);
    // The first CR LF line of ORGAO.TXT, decoded from Win1252, is the record every case compares
    // against; it starts with 10, the code the log lines carry.
    const QString record = Win1252::decode(inst.readOutput(QStringLiteral("ORGAO.TXT")))
                               .section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_EQ(record.left(2), QStringLiteral("10"));
    const struct {
        const char* field;
        int pos;  // 0: the layout has no such field, nothing is marked
        int width;
    } cases[] = {
        {"NOME", 16, 50}, {"SETORLOGRAGESTOR", 177, 20}, {"CPFGESTOR", 5, 11},
        {"*.*", 0, 0},    {"CAMPO_QUE_NAO_HA", 0, 0},
    };
    QList<QString> lines;
    for (const auto& c : cases)
        lines << OutputFile::logLine("10", 1, "PARAM_ORGAO_TCMGO", c.field, 1);
    writeLog(QStringLiteral("ORGAO"), lines);

    TFrmErros* viewer = w->openErrorViewer(orgao);
    ASSERT_NE(viewer, nullptr);
    viewer->resize(420, 400);  // narrower than the record
    QApplication::processEvents();
    auto* pane = viewer->findChild<QPlainTextEdit*>(QStringLiteral("edtRegistro"));
    auto* label = viewer->findChild<QLabel*>(QStringLiteral("lblRegistro"));
    ASSERT_TRUE(pane && label);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.field);
        viewer->selectError(row);
        QApplication::processEvents();
        const Marked m = marked(viewer);
        EXPECT_EQ(m.record, record);
        if (c.pos == 0) {
            EXPECT_EQ(m.width, 0);
            EXPECT_EQ(viewer->markedField(), nullptr);
            EXPECT_FALSE(label->text().contains(QStringLiteral("posição")));
            continue;
        }
        EXPECT_EQ(m.pos, c.pos);
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.text, record.mid(c.pos - 1, c.width));
        // The label names the field with its position and width, for example "campo NOME: posição
        // 16, tamanho 50".
        EXPECT_TRUE(label->text().contains(QStringLiteral("campo %1: posição %2, tamanho %3")
                                               .arg(QString::fromLatin1(c.field))
                                               .arg(c.pos)
                                               .arg(c.width)))
            << label->text().toStdString();
        // The field's first column is in sight.
        QTextCursor at(pane->document()->findBlockByNumber(2));
        at.setPosition(at.position() + c.pos - 1);
        const QRect shown = pane->cursorRect(at);
        EXPECT_TRUE(pane->viewport()->rect().contains(shown.center()))
            << shown.x() << " of " << pane->viewport()->width();
    }
    viewer->close();
}

}  // namespace
