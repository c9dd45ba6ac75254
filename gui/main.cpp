#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "gui/MaintenanceMenu.h"
#include "gui/QtTranslations.h"
#include "gui/TFPackage.h"
#include "gui/TFrmPrincipal.h"
#include "settings/VoldSettings.h"

// vold-tcmgo [--ini ARQUIVO] [--grab IMAGEM.png] [design]
//   --ini   the settings file to read instead of "Vold.ini" beside the executable
//   --grab  saves a picture of the window once it has connected, then ends (layout checks)
//   design  shows the package information window first
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VOLD 8 - TCM-GO"));
    const QtTranslations portuguese;
    QString ini = defaultSettingsPath();
    QString grab;
    QStringList positional;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if ((args[i] == u"--ini" || args[i] == u"--grab") && i + 1 < args.size()) {
            (args[i] == u"--ini" ? ini : grab) = args[i + 1];
            ++i;
        } else {
            positional << args[i];
        }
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
        QTimer::singleShot(1500, &window, [&window, grab] {
            const bool saved = window.grab().save(grab);
            std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(grab));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
