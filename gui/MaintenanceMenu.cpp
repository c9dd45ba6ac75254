/*
 * Opens each maintenance window through one template. The template first gets the database from
 * the connection; if that throws an EnvironmentError, it shows the message and gives up. Otherwise
 * it builds the window on the stack and shows it modally only when start succeeds, so the window
 * is destroyed when runModal returns.
 */
#include "gui/MaintenanceMenu.h"

#include "db/DbError.h"
#include "gui/Dialogs.h"
#include "gui/TFrmIde.h"
#include "gui/TFrmParamOrgao.h"
#include "gui/TFrmRelac.h"
#include "gui/TFrmTipo.h"
#include "settings/Conexao.h"

namespace {

template <typename Window, typename... Args>
void runModal(QWidget* parent, Conexao& conexao, Args&&... args) {
    Database* database = nullptr;
    try {
        database = &conexao.database();
    } catch (const EnvironmentError& e) {
        Dialogs::error(parent, e.message());
        return;
    }
    // Extra arguments, such as the ini path for TFrmParamOrgao and TFrmIde, go straight to the
    // window's constructor.
    Window window(parent, *database, std::forward<Args>(args)...);
    if (window.start())
        window.exec();
}

}  // namespace

void openTipoWindow(QWidget* parent, Conexao& conexao) {
    runModal<TFrmTipo>(parent, conexao);
}

void openRelacWindow(QWidget* parent, Conexao& conexao) {
    runModal<TFrmRelac>(parent, conexao);
}

void openParamOrgaoWindow(QWidget* parent, Conexao& conexao, const QString& iniPath) {
    runModal<TFrmParamOrgao>(parent, conexao, iniPath);
}

void openIdeWindow(QWidget* parent, Conexao& conexao, const QString& iniPath) {
    runModal<TFrmIde>(parent, conexao, iniPath);
}
