/*
 * Exercises WindowGrab, which opens a named window of the program, or runs a generation, and
 * returns that window's picture and class or an error. WindowGrabTest seeds one entity with
 * codaudesp 7 and opens TFrmPrincipal over it. Each of its tests calls WindowGrab::take and
 * compares the image with the opened window's own grab, or compares the error text.
 * GrabOptionsTest instead starts the built program as a separate process with --grab options. It
 * checks the exit code, the standard error and the picture file saved.
 */
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTreeWidget>
#include <memory>

#include "WindowFixture.h"
#include "gui/ReportViewer.h"
#include "gui/TFrmErros.h"
#include "gui/TFrmPrincipal.h"
#include "gui/WindowGrab.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"

namespace {

class WindowGrabTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        EntityTables tables(inst);
        // codaudesp 7 is the code that run() passes as orgao, so a request for 99 matches no
        // entity.
        tables.entity({.empresa = "1", .nome = "PREFEITURA MUNICIPAL DE GOIÁS", .codaudesp = "7"});
        tables.power("07", "PREFEITURA");
    }

    // The program's main window over the installation, connected as on first show.
    TFrmPrincipal& open() {
        // The main window opens its own connection on show. If that fails, the assertion below
        // prints whatever messages it gave.
        inst.closeDatabase();
        main = std::make_unique<TFrmPrincipal>(inst.iniPath());
        main->dialogs().message = [this](const OperatorMessage& m) { said << m.text; };
        main->dialogs().terminate = [] {};
        main->show();
        QApplication::processEvents();
        EXPECT_TRUE(main->conexao().isConnected()) << said.join(u'\n').toStdString();
        return *main;
    }

    // Lists the dialogs still parented to the main window, so tests compare the list before and
    // after a take.
    QList<QDialog*> openWindows() const { return main->findChildren<QDialog*>(); }

    // A December generation into the installation's output folder, which is why file names such as
    // EMP1209.TXT and RESUMO1209.html follow from it.
    WindowGrab::Request run(const QString& window) const {
        WindowGrab::Request r;
        r.window = window;
        r.gerar = true;
        r.orgao = QStringLiteral("7");
        r.mes = QStringLiteral("12");
        r.saida = inst.outputFolder();
        return r;
    }

    std::unique_ptr<TFrmPrincipal> main;
    QStringList said;
};

TEST_F(WindowGrabTest, EachNameGrabsItsOwnWindow) {
    // Parameter files are seeded first. Without them a run stops at its checks, as the last
    // WindowGrabTest shows.
    inst.seedParamFiles();
    const struct {
        const char* name;
        const char* windowClass;
    } cases[] = {
        {"parametros-orgao", "TFrmParamOrgao"},
        {"parametros-munic", "TFrmIde"},
        {"tipo", "TFrmTipo"},
        {"relacionamento", "TFrmRelac"},
        {"pesquisa-poder", "TFrmPesPoder"},
    };
    TFrmPrincipal& w = open();
    QStringList tested;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        tested << name;
        // Dialogs already open are subtracted below, so exactly one new dialog must remain.
        const QList<QDialog*> before = openWindows();
        WindowGrab::Request r;
        r.window = name;
        const WindowGrab::Result shot = WindowGrab::take(w, r, inst.iniPath());
        ASSERT_TRUE(shot.error.isEmpty()) << c.name << ": " << shot.error.toStdString();
        EXPECT_EQ(shot.windowClass, QString::fromUtf8(c.windowClass)) << c.name;

        // The picture is the new window's, not the main window's nor another one's.
        QList<QDialog*> opened = openWindows();
        for (QDialog* d : before)
            opened.removeAll(d);
        ASSERT_EQ(opened.size(), 1) << c.name;
        QDialog* window = opened.first();
        EXPECT_STREQ(window->metaObject()->className(), c.windowClass);
        EXPECT_TRUE(window->isVisible()) << c.name;
        ASSERT_FALSE(shot.image.isNull()) << c.name;
        EXPECT_EQ(shot.image, window->grab().toImage()) << c.name;
        // A different size from the main window rules out a grab of the main window.
        EXPECT_NE(shot.image.size(), w.grab().toImage().size()) << c.name;
        window->close();
    }
    // These need a run: see the tests below.
    tested << QStringLiteral("erros") << QStringLiteral("resumo");
    // names() must list every window in this order, with the two that need a run at the end.
    EXPECT_EQ(WindowGrab::names(), tested);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
}

TEST_F(WindowGrabTest, ARequestThatCannotBeTakenSaysWhy) {
    // Each case pairs a request with the start of the error it produces. "Tipo" fails only because
    // names are matched with their exact case.
    const struct {
        const char* window;
        bool gerar;
        const char *orgao, *mes, *saida, *arquivo;
        const char* says;
    } cases[] = {
        {"janela-x", false, "", "", "", "",
         "janela desconhecida: \"janela-x\" (as janelas são: parametros-orgao, parametros-munic, "
         "tipo, relacionamento, pesquisa-poder, erros, resumo)"},
        {"Tipo", false, "", "", "", "", "janela desconhecida: \"Tipo\""},
        {"erros", false, "", "", "", "",
         "a janela \"erros\" mostra o log de um arquivo gerado: use-a com --gerar"},
        {"resumo", false, "", "", "", "",
         "a janela \"resumo\" mostra o resumo da entrega de uma geração: use-a com --gerar"},
        {"", true, "7", "3", "", "", "--gerar precisa de --orgao CODIGO, --mes MM e --saida PASTA"},
        {"", true, "7", "13", "/tmp", "", "mês inválido: \"13\" (de 1 a 12)"},
        {"", true, "7", "x", "/tmp", "", "mês inválido: \"x\" (de 1 a 12)"},
        {"", false, "", "3", "", "", "--orgao, --mes e --saida só valem com --gerar"},
        {"tipo", false, "", "", "", "EMP1209.TXT", "--arquivo só vale com a janela \"erros\""},
    };
    TFrmPrincipal& w = open();
    for (const auto& c : cases) {
        WindowGrab::Request r;
        r.window = QString::fromUtf8(c.window);
        r.gerar = c.gerar;
        r.orgao = QString::fromUtf8(c.orgao);
        r.mes = QString::fromUtf8(c.mes);
        r.saida = QString::fromUtf8(c.saida);
        r.arquivo = QString::fromUtf8(c.arquivo);
        const QString says = QString::fromUtf8(c.says);
        EXPECT_TRUE(WindowGrab::validate(r).startsWith(says))
            << WindowGrab::validate(r).toStdString();
        const WindowGrab::Result shot = WindowGrab::take(w, r, inst.iniPath());
        // take must give the same reason that validate gives, and no picture.
        EXPECT_TRUE(shot.error.startsWith(says)) << shot.error.toStdString();
        EXPECT_TRUE(shot.image.isNull()) << c.says;
    }
    // No refused request opened a window or started a run.
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_FALSE(w.lastResult().has_value());  // no run was started
}

TEST_F(WindowGrabTest, AfterARunTheMainWindowShowsItsFiles) {
    inst.seedParamFiles();
    TFrmPrincipal& w = open();
    // An empty window name with gerar set grabs the main window after the run.
    const WindowGrab::Result shot = WindowGrab::take(w, run(QString()), inst.iniPath());
    ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
    EXPECT_EQ(shot.windowClass, QStringLiteral("TFrmPrincipal"));
    ASSERT_TRUE(w.lastResult().has_value());
    EXPECT_EQ(w.lastResult()->outcome, GenerationRun::Outcome::Completed);
    EXPECT_FALSE(w.lastResult()->packRequested);  // the packing question was answered No
    auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lstArqs"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 19);  // the planning file and the eighteen of December
    EXPECT_TRUE(inst.outputExists(QStringLiteral("EMP1209.TXT")));
    EXPECT_EQ(shot.image.size(), w.grab().toImage().size());  // its clock moves on: size only
}

TEST_F(WindowGrabTest, TheErrorViewerOpensOnAFileOfTheRun) {
    inst.seedParamFiles();
    TFrmPrincipal& w = open();
    WindowGrab::Request r = run(QStringLiteral("erros"));
    r.arquivo = QStringLiteral("IDE.TXT");
    const WindowGrab::Result shot = WindowGrab::take(w, r, inst.iniPath());
    ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
    EXPECT_EQ(shot.windowClass, QStringLiteral("TFrmErros"));
    const QList<TFrmErros*> viewers = w.findChildren<TFrmErros*>();
    ASSERT_EQ(viewers.size(), 1);
    // The seeded municipality file has no court code: IDE logs it; the viewer is that file's.
    ASSERT_FALSE(viewers.first()->entries().empty());
    EXPECT_TRUE(viewers.first()->windowTitle().contains(QStringLiteral("IDE.TXT")))
        << viewers.first()->windowTitle().toStdString();
    EXPECT_EQ(shot.image, viewers.first()->grab().toImage());
    viewers.first()->close();
    QApplication::processEvents();
    // Delivers pending deferred deletes, so a closed viewer that is scheduled for deletion is gone
    // before the count of one below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without a file named, the viewer opened is one with something to show.
    r.arquivo.clear();
    const WindowGrab::Result any = WindowGrab::take(w, r, inst.iniPath());
    ASSERT_TRUE(any.error.isEmpty()) << any.error.toStdString();
    const QList<TFrmErros*> now = w.findChildren<TFrmErros*>();
    ASSERT_EQ(now.size(), 1);
    // With no file named, take chooses a viewer that has log entries or findings.
    EXPECT_FALSE(now.first()->entries().empty() && now.first()->findings().empty());
    EXPECT_EQ(any.image, now.first()->grab().toImage());
}

// The report viewer's picture is of the run's own report.
TEST_F(WindowGrabTest, TheReportViewerOpensOnTheRunsReport) {
    inst.seedParamFiles();
    TFrmPrincipal& w = open();
    const WindowGrab::Result shot =
        WindowGrab::take(w, run(QStringLiteral("resumo")), inst.iniPath());
    ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
    EXPECT_EQ(shot.windowClass, QStringLiteral("ReportViewer"));
    const QList<ReportViewer*> viewers = w.findChildren<ReportViewer*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers.first()->loaded());
    EXPECT_EQ(viewers.first()->reportPath(), w.lastReportPath());
    EXPECT_TRUE(w.lastReportPath().endsWith(QStringLiteral("RESUMO1209.html")))
        << w.lastReportPath().toStdString();
    EXPECT_EQ(shot.image, viewers.first()->grab().toImage());
}

TEST_F(WindowGrabTest, ARunThatCannotBeMadeIsAnErrorWithoutPicture) {
    inst.seedParamFiles();
    TFrmPrincipal& w = open();
    WindowGrab::Request unknown = run(QString());
    // 99 matches no entity, so take reports that and produces no picture.
    unknown.orgao = QStringLiteral("99");
    WindowGrab::Result shot = WindowGrab::take(w, unknown, inst.iniPath());
    EXPECT_EQ(shot.error, QStringLiteral("nenhuma entidade tem o código 99"));
    EXPECT_TRUE(shot.image.isNull());

    // A file the list does not hold has no viewer to show.
    WindowGrab::Request absent = run(QStringLiteral("erros"));
    absent.arquivo = QStringLiteral("XYZ1209.TXT");
    shot = WindowGrab::take(w, absent, inst.iniPath());
    EXPECT_EQ(shot.error,
              QStringLiteral("o arquivo XYZ1209.TXT não está na lista ou não tem log nem achados"));
    EXPECT_TRUE(shot.image.isNull());
    // The refused request left no error viewer behind.
    EXPECT_TRUE(w.findChildren<TFrmErros*>().isEmpty());
}

TEST_F(WindowGrabTest, ARunStoppedByItsChecksIsAnErrorThatSaysWhichCheck) {
    TFrmPrincipal& w = open();  // no parameter files in the data folder
    // The error keeps a fixed prefix followed by the failed check's own message.
    const WindowGrab::Result shot = WindowGrab::take(w, run(QString()), inst.iniPath());
    EXPECT_EQ(shot.error, QStringLiteral("a geração não se completou: Arquivo de Paramêtro do "
                                         "Arquivo Orgao.txt não encontrado!"));
    EXPECT_TRUE(shot.image.isNull());
}

}  // namespace

namespace {

// The window program itself, as scripts/screenshots runs it.
class GrabOptionsTest : public ::testing::Test {
protected:
    struct Outcome {
        int exitCode = -1;
        QString err;
    };

    // Runs the built executable on the offscreen platform with the installation's ini and waits up
    // to two minutes. Its standard error is returned for matching.
    Outcome program(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VOLD_TCMGO_EXE), QStringList{"--ini", inst.iniPath()} + args);
        EXPECT_TRUE(p.waitForFinished(120000)) << "the program did not end";
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QString picture(const char* name) const { return inst.root() + QString::fromUtf8(name); }

    TestInstallation inst;
};

// Each option set the program refuses ends with exit code 2, the reason on standard error and no
// picture file.
TEST_F(GrabOptionsTest, AnOptionItCannotTakeEndsWithTheReasonAndNoPicture) {
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--grab", "x.png", "--grab-janela", "janela-x"}, "janela desconhecida: \"janela-x\""},
        {{"--grab-janela", "tipo"}, "--grab-janela e --gerar precisam de --grab IMAGEM.png"},
        {{"--grab", "x.png", "--gerar", "--orgao", "2"},
         "--gerar precisa de --orgao CODIGO, --mes MM e --saida PASTA"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        // The x.png placeholder is replaced with a path inside the installation, so the absence
        // check looks where the program would have written.
        const qsizetype at = args.indexOf(QStringLiteral("x.png"));
        if (at >= 0)
            args[at] = picture("x.png");
        const Outcome o = program(args);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(picture("x.png")));
    }
}

TEST_F(GrabOptionsTest, TheNamedWindowIsSavedNotTheMainOne) {
    EntityTables(inst).entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "7"});
    // The test's database attachment is closed before the separate program opens the installation.
    inst.closeDatabase();
    Outcome o = program({"--grab", picture("principal.png")});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    o = program({"--grab", picture("tipo.png"), "--grab-janela", "tipo"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QImage main(picture("principal.png"));
    const QImage tipo(picture("tipo.png"));
    ASSERT_FALSE(main.isNull());
    ASSERT_FALSE(tipo.isNull());
    // The sizes differ, so the named window's picture is not the main window again.
    EXPECT_NE(tipo.size(), main.size());
    // The entity-type window over the same installation, drawn here, is the picture saved.
    TFrmPrincipal w(inst.iniPath());
    w.dialogs().terminate = [] {};
    w.show();
    QApplication::processEvents();
    WindowGrab::Request r;
    r.window = QStringLiteral("tipo");
    const WindowGrab::Result shot = WindowGrab::take(w, r, inst.iniPath());
    ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
    // Both images are converted to one format, so a format change from saving and loading a PNG
    // does not count as a difference.
    EXPECT_EQ(tipo.convertToFormat(QImage::Format_RGB32),
              shot.image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
