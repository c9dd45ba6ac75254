/*
 * Takes a picture of the main window or of a window it opens by name, optionally after driving a
 * generation run through the main window's own controls. take validates the request and requires a
 * connection unless only the plain main window is asked for. It then runs when asked, and either
 * grabs the main window or hands over to grabOpened. Windows opened here are parented to the main
 * window and left open. Failures come back as an operator-worded Result::error instead of an
 * image.
 */
#include "gui/WindowGrab.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>

#include "app/EntityList.h"
#include "gui/ReportViewer.h"
#include "gui/TFrmErros.h"
#include "gui/TFrmIde.h"
#include "gui/TFrmParamOrgao.h"
#include "gui/TFrmPesPoder.h"
#include "gui/TFrmPrincipal.h"
#include "gui/TFrmRelac.h"
#include "gui/TFrmTipo.h"
#include "output/EnvironmentError.h"
#include "settings/Conexao.h"

namespace {

const QString kErros = QStringLiteral("erros");
const QString kResumo = QStringLiteral("resumo");

// Lets the window lay itself out and paint before its picture is taken.
QImage picture(QWidget* window) {
    // Showing and raising the window, then processing events three times, lets layout and painting
    // settle before grab renders it.
    window->show();
    window->raise();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return window->grab().toImage();
}

// A line is viewable when the layout check found something in its file or its state is
// FileState::Errors. With a name given, only the first exact match in column 0 counts, and it is
// rejected when not viewable. Otherwise the order is first blocking finding, then any finding,
// then any error log. For lines A (errors only), B (check 1) and C (check 2), C is chosen.
QTreeWidgetItem* viewerLine(QTreeWidget* list, const QString& arquivo) {
    auto viewable = [](QTreeWidgetItem* it) {
        return it->data(0, TFrmPrincipal::kCheckRole).toInt() > 0 ||
               it->data(0, TFrmPrincipal::kStateRole).toInt() == int(FileState::Errors);
    };
    if (!arquivo.isEmpty()) {
        const QList<QTreeWidgetItem*> found = list->findItems(arquivo, Qt::MatchExactly, 0);
        return found.isEmpty() || !viewable(found.first()) ? nullptr : found.first();
    }
    auto first = [list](auto wanted) -> QTreeWidgetItem* {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (wanted(list->topLevelItem(i)))
                return list->topLevelItem(i);
        return nullptr;
    };
    if (QTreeWidgetItem* item = first([](QTreeWidgetItem* it) {
            return it->data(0, TFrmPrincipal::kCheckRole).toInt() == 2;
        }))
        return item;
    if (QTreeWidgetItem* item = first(
            [](QTreeWidgetItem* it) { return it->data(0, TFrmPrincipal::kCheckRole).toInt() > 0; }))
        return item;
    return first(viewable);
}

}  // namespace

QStringList WindowGrab::names() {
    return {QStringLiteral("parametros-orgao"),
            QStringLiteral("parametros-munic"),
            QStringLiteral("tipo"),
            QStringLiteral("relacionamento"),
            QStringLiteral("pesquisa-poder"),
            kErros,
            kResumo};
}

QString WindowGrab::validate(const Request& request) {
    // The checks run in order, and only the first problem found is returned.
    if (!request.window.isEmpty() && !names().contains(request.window))
        return QStringLiteral("janela desconhecida: \"%1\" (as janelas são: %2)")
            .arg(request.window, names().join(QStringLiteral(", ")));
    if (request.gerar) {
        if (request.orgao.isEmpty() || request.mes.isEmpty() || request.saida.isEmpty())
            return QStringLiteral("--gerar precisa de --orgao CODIGO, --mes MM e --saida PASTA");
        bool ok = false;
        // toInt parses the month, so "07" gives 7, while "13", "0" or "x" are rejected.
        const int mes = request.mes.toInt(&ok);
        if (!ok || mes < 1 || mes > 12)
            return QStringLiteral("mês inválido: \"%1\" (de 1 a 12)").arg(request.mes);
    } else if (!request.orgao.isEmpty() || !request.mes.isEmpty() || !request.saida.isEmpty()) {
        return QStringLiteral("--orgao, --mes e --saida só valem com --gerar");
    }
    if (request.window == kErros && !request.gerar)
        return QStringLiteral(
            "a janela \"erros\" mostra o log de um arquivo gerado: use-a com --gerar");
    if (request.window == kResumo && !request.gerar)
        return QStringLiteral(
            "a janela \"resumo\" mostra o resumo da entrega de uma geração: use-a com --gerar");
    if (!request.arquivo.isEmpty() && request.window != kErros)
        return QStringLiteral("--arquivo só vale com a janela \"erros\"");
    return QString();
}

WindowGrab::Result WindowGrab::take(TFrmPrincipal& main, const Request& request,
                                    const QString& iniPath) {
    Result result;
    result.error = validate(request);
    if (!result.error.isEmpty())
        return result;
    // Only a grab of the main window without a run may go ahead when the database is not
    // connected.
    const bool plain = request.window.isEmpty() && !request.gerar;
    if (!plain && !main.conexao().isConnected()) {
        result.error = QStringLiteral("a janela principal não se conectou à base de dados");
        return result;
    }
    if (request.gerar) {
        // A failed run stops the request before any picture is taken.
        result.error = runFromWindow(main, request);
        if (!result.error.isEmpty())
            return result;
    }
    if (request.window.isEmpty()) {
        result.image = picture(&main);
        result.windowClass = QString::fromLatin1(main.metaObject()->className());
        return result;
    }
    return grabOpened(main, request, iniPath);
}

// Chooses the entity, folder and month in the window's own controls, presses "Gerar" and waits
// for the run to end; the final question is answered No, so nothing is packed.
QString WindowGrab::runFromWindow(TFrmPrincipal& main, const Request& request) {
    const std::vector<DbRow>& entities = main.entities();
    // The combo box is set to the same index as the match in entities(), so its items are taken to
    // follow that vector's order.
    int index = -1;
    for (size_t i = 0; i < entities.size(); ++i)
        if (entities[i].text(QStringLiteral("CODAUDESP")) == request.orgao) {
            index = int(i);
            break;
        }
    if (index < 0)
        return QStringLiteral("nenhuma entidade tem o código %1").arg(request.orgao);
    // The controls are looked up by object name, so renaming them in TFrmPrincipal breaks this
    // lookup.
    auto* lookup = main.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    auto* folder = main.findChild<QLineEdit*>(QStringLiteral("edtLocal"));
    auto* month = main.findChild<QComboBox*>(QStringLiteral("mes_ref"));
    if (!lookup || !folder || !month)
        return QStringLiteral("a janela principal não tem os controles da geração");
    QDir().mkpath(request.saida);
    lookup->setCurrentIndex(index);
    // The folder is written as an absolute path with native separators and a trailing separator.
    // For example, "out" becomes the absolute out folder followed by a separator.
    folder->setText(QDir::toNativeSeparators(QDir(request.saida).absolutePath()) +
                    QDir::separator());
    // The month list is zero-based, so "03" selects index 2.
    month->setCurrentIndex(request.mes.toInt() - 1);

    TFrmPrincipal::Dialogs& dialogs = main.dialogs();
    // The operator dialogs are swapped for the run: messages are collected to explain a failure,
    // and the final question is answered No. The originals are put back afterwards.
    const TFrmPrincipal::Dialogs kept = dialogs;
    QStringList said;
    dialogs.message = [&said](const OperatorMessage& m) { said << m.text; };
    dialogs.question = [](const OperatorMessage&, bool) { return false; };
    QEventLoop loop;
    // Connecting before gerarClick means a runEnded emitted during the run is not missed.
    QObject::connect(&main, &TFrmPrincipal::runEnded, &loop, &QEventLoop::quit);
    main.gerarClick();
    // The loop is entered only when the run is still under way, since a run that ended or never
    // started inside gerarClick would leave it waiting.
    if (main.isRunning())
        loop.exec();
    // Whatever is still queued for the window is handled before the dialogs are restored.
    QApplication::processEvents();
    dialogs = kept;

    const auto& ran = main.lastResult();
    // An empty result (a run that ended in an error) and any outcome other than Completed both
    // count as failure.
    if (!ran || ran->outcome != GenerationRun::Outcome::Completed)
        return QStringLiteral("a geração não se completou: %1")
            .arg(said.join(QStringLiteral("; ")));
    return QString();
}

WindowGrab::Result WindowGrab::grabOpened(TFrmPrincipal& main, const Request& request,
                                          const QString& iniPath) {
    const QString& name = request.window;
    Result result;
    QWidget* window = nullptr;
    if (name == kErros) {
        auto* list = main.findChild<QTreeWidget*>(QStringLiteral("lstArqs"));
        QTreeWidgetItem* item = list ? viewerLine(list, request.arquivo) : nullptr;
        TFrmErros* viewer = item ? main.openErrorViewer(item) : nullptr;
        if (!viewer) {
            result.error =
                request.arquivo.isEmpty()
                    ? QStringLiteral(
                          "nenhum arquivo da geração tem log de erros ou achados da verificação")
                    : QStringLiteral("o arquivo %1 não está na lista ou não tem log nem achados")
                          .arg(request.arquivo);
            return result;
        }
        // When the viewer has findings, its first finding is selected so the picture shows one.
        if (!viewer->findings().empty())
            viewer->selectError(viewer->findingRow(0));
        window = viewer;
    } else if (name == kResumo) {
        ReportViewer* viewer = main.openReportViewer();
        if (!viewer) {
            result.error = QStringLiteral("a geração não escreveu o resumo da entrega");
            return result;
        }
        window = viewer;
    } else {
        Database* database = nullptr;
        try {
            // database() may throw EnvironmentError, and its message becomes the request's error.
            database = &main.conexao().database();
        } catch (const EnvironmentError& e) {
            result.error = e.message();
            return result;
        }
        // Only the first four windows report whether start succeeded; the power search counts as
        // started regardless.
        bool started = true;
        if (name == u"parametros-orgao") {
            auto* w = new TFrmParamOrgao(&main, *database, iniPath);
            started = w->start();
            window = w;
        } else if (name == u"parametros-munic") {
            auto* w = new TFrmIde(&main, *database, iniPath);
            started = w->start();
            window = w;
        } else if (name == u"tipo") {
            auto* w = new TFrmTipo(&main, *database);
            started = w->start();
            window = w;
        } else if (name == u"relacionamento") {
            auto* w = new TFrmRelac(&main, *database);
            started = w->start();
            window = w;
        } else {
            auto* w = new TFrmPesPoder(&main, *database);
            w->start();
            window = w;
        }
        if (!started) {
            result.error = QStringLiteral("a janela \"%1\" não abriu").arg(name);
            return result;
        }
    }
    result.image = picture(window);
    result.windowClass = QString::fromLatin1(window->metaObject()->className());
    return result;
}
