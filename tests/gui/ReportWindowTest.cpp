#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <memory>

#include "app/Continuity.h"
#include "app/Reconciliation.h"
#include "gui/ReportViewer.h"
#include "gui/TFrmErros.h"
#include "gui/TFrmPrincipal.h"
#include "support/DemoFixture.h"
#include "support/QtPrinters.h"

namespace {

// The window over a demo installation of its own: the prefecture (court code 2) has a year of
// entries, so its deliveries carry amounts from one month to the next.
class ReportWindowTest : public DemoFixture {
protected:
    void open() {
        w = std::make_unique<TFrmPrincipal>(paths_.settingsFile);
        TFrmPrincipal::Dialogs& d = w->dialogs();
        d.message = [this](const OperatorMessage& m) { messages << m.text; };
        // Every question of these runs is the packing question: No.
        d.question = [this](const OperatorMessage& q, bool) {
            questions << q.text;
            return false;
        };
        d.openFile = [this](const QString& path) {
            opened << path;
            return browserOpens;
        };
        d.terminate = [] {};
        w->show();
        QApplication::processEvents();
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
        ASSERT_NE(combo, nullptr);
        int prefecture = -1;
        for (size_t i = 0; i < w->entities().size(); ++i)
            if (w->entities()[i].text(QStringLiteral("CODAUDESP")) == u"2")
                prefecture = int(i);
        ASSERT_GE(prefecture, 0);
        combo->setCurrentIndex(prefecture);
    }

    // "Gerar" for the month into the folder, balance files only, waiting for the run's end.
    void gerar(int month, const QString& to, bool balancete = true) {
        ASSERT_TRUE(QDir().mkpath(to));
        w->findChild<QLineEdit*>(QStringLiteral("edtLocal"))->setText(to);
        w->findChild<QComboBox*>(QStringLiteral("mes_ref"))->setCurrentIndex(month - 1);
        w->findChild<QCheckBox*>(QStringLiteral("Cbppa"))->setChecked(!balancete);
        w->findChild<QCheckBox*>(QStringLiteral("CbBalancete"))->setChecked(balancete);
        QEventLoop loop;
        bool ended = false;
        QObject::connect(w.get(), &TFrmPrincipal::runEnded, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);
        w->gerarClick();
        if (w->isRunning())
            loop.exec();
        ASSERT_TRUE(ended || !w->isRunning()) << "the run did not end";
        QApplication::processEvents();
        ASSERT_TRUE(w->lastResult().has_value()) << messages.join(u'\n').toStdString();
        ASSERT_EQ(w->lastResult()->outcome, GenerationRun::Outcome::Completed);
    }

    QPushButton* reportButton() const {
        return w->findChild<QPushButton*>(QStringLiteral("resumo"));
    }
    QLineEdit* previousEdit() const {
        return w->findChild<QLineEdit*>(QStringLiteral("edtAnterior"));
    }
    QTreeWidgetItem* line(const QString& caption) const {
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lstArqs"));
        const QList<QTreeWidgetItem*> found = list->findItems(caption, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The findings of a rule in the last run's check.
    std::vector<Finding> findings(const char* rule) const {
        std::vector<Finding> out;
        for (const Finding& f : w->lastCheck()->findings)
            if (f.rule == QLatin1String(rule))
                out.push_back(f);
        return out;
    }

    std::unique_ptr<TFrmPrincipal> w;
    QStringList messages, questions, opened;
    bool browserOpens = true;
};

// The report of a run opens with one click, shows the delivery and prints through the same code
// the print dialog uses.
TEST_F(ReportWindowTest, TheReportOpensAfterARunAndPrints) {
    open();
    ASSERT_NE(reportButton(), nullptr);
    EXPECT_FALSE(reportButton()->isEnabled());
    EXPECT_EQ(w->openReportViewer(), nullptr);

    const QString out = folder(QStringLiteral("marco"));
    gerar(3, out);
    EXPECT_EQ(w->lastReportPath(), out + QStringLiteral("RESUMO0309.html"));
    ASSERT_TRUE(QFile::exists(w->lastReportPath()));
    EXPECT_TRUE(reportButton()->isEnabled());
    // No February delivery lies beside March's: the finding of the delivery as a whole, which no
    // file's line can show, is on the button.
    EXPECT_TRUE(reportButton()->toolTip().contains(
        QStringLiteral("[continuidade] continuidade não verificada: a entrega do período anterior "
                       "não foi encontrada")))
        << reportButton()->toolTip().toStdString();

    reportButton()->click();
    const QList<ReportViewer*> viewers = w->findChildren<ReportViewer*>();
    ASSERT_EQ(viewers.size(), 1);
    ReportViewer* viewer = viewers.first();
    EXPECT_TRUE(viewer->isVisible());
    ASSERT_TRUE(viewer->loaded());
    EXPECT_EQ(viewer->reportPath(), w->lastReportPath());
    const QString text = viewer->document()->toPlainText();
    for (const QString& shown :
         {w->entities()[0].text(QStringLiteral("NOME")).trimmed(), QStringLiteral("DSP0309.TXT"),
          QStringLiteral("EMP0309.TXT"), QStringLiteral("continuidade não verificada")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();

    const QString pdf = folder(QStringLiteral("impresso")) + QStringLiteral("resumo.pdf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).path()));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    viewer->print(printer);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/Type /Page\n") || bytes.contains("/Type /Page\r"))
        << "no page printed";
    // The report's text was drawn: far more than a blank document printed the same way, which
    // has its page number only.
    const QString blankPdf = folder(QStringLiteral("impresso")) + QStringLiteral("vazio.pdf");
    printer.setOutputFileName(blankPdf);
    QTextDocument().print(&printer);
    EXPECT_GT(bytes.size(), 2 * QFileInfo(blankPdf).size())
        << bytes.size() << " bytes, blank " << QFileInfo(blankPdf).size();

    viewer->openInBrowser();
    EXPECT_EQ(opened, QStringList{w->lastReportPath()});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // A desktop without a browser for it is told, not silent.
    browserOpens = false;
    viewer->openInBrowser();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Nenhum navegador abriu o Resumo da Entrega")))
        << messages[0].toStdString();
    messages.clear();
    viewer->close();
    QApplication::processEvents();

    // A run that writes no report (the planning file alone) leaves nothing to open: not the
    // report of the run before.
    gerar(3, folder(QStringLiteral("ppa")), false);
    EXPECT_TRUE(w->lastReportPath().isEmpty());
    EXPECT_FALSE(reportButton()->isEnabled());
    EXPECT_EQ(w->openReportViewer(), nullptr);
}

// The previous delivery the operator chooses is the one the continuity check compares with: an
// entry of February made after February's archive was sent breaks March's continuity by its
// value, the break is in DSP's error viewer, and the report names the archive chosen.
TEST_F(ReportWindowTest, TheChosenPreviousDeliveryReachesTheContinuityCheck) {
    const QString february = folder(QStringLiteral("fevereiro"));
    exportMonth(QStringLiteral("2"), 2, february, true);
    const QString archive = february + QStringLiteral("PREST0209.ZIP");
    ASSERT_TRUE(QFile::exists(archive));
    exec(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG) VALUES ((SELECT "
        "MAX(PKEMP) + 1 FROM DESPES), (SELECT FIRST 1 A.FICHA FROM DESDIS A INNER JOIN TABORGAO "
        "B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO INNER JOIN TABPROJATIV C ON C.PROJATIV = "
        "A.PROJATIV WHERE A.EMPRESA = 1 AND A.EXTRA = 'N' ORDER BY A.FICHA), 999, '2009-02-10', "
        "777.77, 0)"));
    // And a commitment of March on a card that does not exist: the reconciliation's finding.
    exec(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG) VALUES ((SELECT "
        "MAX(PKEMP) + 1 FROM DESPES), 99999, 998, '2009-03-11', 80.00, 0)"));
    open();
    ASSERT_NE(previousEdit(), nullptr);
    EXPECT_TRUE(previousEdit()->text().isEmpty());
    EXPECT_EQ(previousEdit()->placeholderText(), QStringLiteral("procurada na pasta de saída"));

    const struct {
        const char* name;
        bool choose;
    } cases[] = {{"found-beside-the-output", false}, {"chosen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->setPreviousDelivery(c.choose ? QDir::toNativeSeparators(archive) : QString());
        EXPECT_EQ(previousEdit()->text(), c.choose ? QDir::toNativeSeparators(archive) : QString());
        const QString out = folder(QString::fromLatin1(c.name));
        gerar(3, out);
        ASSERT_TRUE(w->lastCheck().has_value());
        const std::vector<Finding> continuity = findings(Continuity::kRule);
        ASSERT_FALSE(continuity.empty());
        if (!c.choose) {
            // Nothing of February lies in March's folder: not checked, and said so.
            ASSERT_EQ(continuity.size(), 1u);
            EXPECT_TRUE(continuity[0].file.isEmpty());
            EXPECT_TRUE(
                continuity[0].message.startsWith(QStringLiteral("continuidade não verificada")));
            continue;
        }
        for (const Finding& f : continuity) {
            EXPECT_EQ(f.file, QStringLiteral("DSP0309.TXT")) << f.message.toStdString();
            EXPECT_TRUE(f.message.contains(QStringLiteral("PREST0209.ZIP")));
            EXPECT_TRUE(f.message.contains(QStringLiteral("diferença 777,77")))
                << f.message.toStdString();
        }
        // The break is a warning on DSP's line and in its error viewer, record and all.
        QTreeWidgetItem* dsp = line(QStringLiteral("DSP0309.TXT"));
        ASSERT_NE(dsp, nullptr);
        EXPECT_GE(dsp->data(0, TFrmPrincipal::kCheckRole).toInt(), 1);
        TFrmErros* viewer = w->openErrorViewer(dsp);
        ASSERT_NE(viewer, nullptr);
        int shown = 0;
        for (const Finding& f : viewer->findings())
            if (f.rule == QLatin1String(Continuity::kRule)) {
                ++shown;
                EXPECT_FALSE(f.record.isEmpty()) << f.message.toStdString();
            }
        EXPECT_EQ(shown, int(continuity.size()));
        viewer->close();

        // The reconciliation's finding is in EMP's viewer like any other.
        const std::vector<Finding> reconciliation = findings(Reconciliation::kRule);
        ASSERT_FALSE(reconciliation.empty());
        bool card = false;
        for (const Finding& f : reconciliation)
            card = card || (f.file == u"EMP0309.TXT" && f.message.contains(u"ficha 99999"));
        EXPECT_TRUE(card);
        QTreeWidgetItem* emp = line(QStringLiteral("EMP0309.TXT"));
        ASSERT_NE(emp, nullptr);
        EXPECT_GE(emp->data(0, TFrmPrincipal::kCheckRole).toInt(), 1);
        TFrmErros* empViewer = w->openErrorViewer(emp);
        ASSERT_NE(empViewer, nullptr);
        bool inViewer = false;
        for (const Finding& f : empViewer->findings())
            inViewer = inViewer || (f.rule == QLatin1String(Reconciliation::kRule) &&
                                    f.message.contains(u"ficha 99999"));
        EXPECT_TRUE(inViewer);
        empViewer->close();

        ReportViewer* report = w->openReportViewer();
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(report->document()->toPlainText().contains(QStringLiteral("PREST0209.ZIP")));
        report->close();
        QApplication::processEvents();
    }
}

}  // namespace
