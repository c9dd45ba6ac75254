#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "gui/MaintenanceMenu.h"
#include "gui/QtTranslations.h"
#include "gui/TFPackage.h"
#include "gui/TFrmPrincipal.h"
#include "gui/WindowGrab.h"
#include "settings/VoldSettings.h"

// vold-tcmgo [--ini ARQUIVO] [--grab IMAGEM.png [--grab-janela NOME] [--gerar --orgao CODIGO
//            --mes MM --saida PASTA [--arquivo NOME]]] [design]
//   --ini          the settings file to read instead of "Vold.ini" beside the executable
//   --grab         saves a picture of the window once it has connected, then ends (layout checks)
//   --grab-janela  the picture is of that window instead (WindowGrab::names())
//   --gerar        first runs "Gerar" for that entity, month and folder, answering No to packing
//   --arquivo      with --grab-janela erros: the list line whose error viewer is opened
//   design         shows the package information window first
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VOLD 8 - TCM-GO"));
    const QtTranslations portuguese;
    QString ini = defaultSettingsPath();
    QString grab;
    WindowGrab::Request request;
    QStringList positional;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        QString* value = args[i] == u"--ini"           ? &ini
                         : args[i] == u"--grab"        ? &grab
                         : args[i] == u"--grab-janela" ? &request.window
                         : args[i] == u"--orgao"       ? &request.orgao
                         : args[i] == u"--mes"         ? &request.mes
                         : args[i] == u"--saida"       ? &request.saida
                         : args[i] == u"--arquivo"     ? &request.arquivo
                                                       : nullptr;
        if (value && i + 1 < args.size()) {
            *value = args[i + 1];
            ++i;
        } else if (args[i] == u"--gerar") {
            request.gerar = true;
        } else {
            positional << args[i];
        }
    }
    const QString invalid = WindowGrab::validate(request);
    if (!invalid.isEmpty() || (grab.isEmpty() && (request.gerar || !request.window.isEmpty()))) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(invalid.isEmpty() ? QStringLiteral("--grab-janela e --gerar "
                                                                   "precisam de --grab IMAGEM.png")
                                                  : invalid));
        return 2;
    }
    if (positional.value(0) == u"design") {
        QApplication::setApplicationDisplayName(QStringLiteral("ZELKA8"));
        TFPackage package;
        package.exec();
    }
    TFrmPrincipal window(ini);
    // The parameter menu, in its order: entity types, entity-power relation, organ file,
    // municipality file.
    window.setMaintenanceAction(0, [&window] { openTipoWindow(&window, window.conexao()); });
    window.setMaintenanceAction(1, [&window] { openRelacWindow(&window, window.conexao()); });
    window.setMaintenanceAction(
        2, [&window, ini] { openParamOrgaoWindow(&window, window.conexao(), ini); });
    window.setMaintenanceAction(3,
                                [&window, ini] { openIdeWindow(&window, window.conexao(), ini); });
    window.showMaximized();
    if (!grab.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, grab, request, ini] {
            const WindowGrab::Result shot = WindowGrab::take(window, request, ini);
            if (!shot.error.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(shot.error));
                QCoreApplication::exit(1);
                return;
            }
            const bool saved = shot.image.save(grab);
            std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(grab));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
