/*
 * Sets up the shared ParamFileWindow for the organ parameter file, with its captions, file name
 * and seed from ParamFiles, and its column list. The escape, fixed-field and required-field
 * settings stay at Setup's defaults. The constructor only passes the setup to the base class and
 * names the window.
 */
#include "gui/TFrmParamOrgao.h"

#include "params/ParamFiles.h"

namespace {

// Seventeen columns in display order, each only a heading and the key it edits. Keys in the file
// that are not listed here are not shown.
ParamFileWindow::Setup setup() {
    ParamFileWindow::Setup s;
    s.caption = QStringLiteral("Paramêtros do Arquivo Orgao.txt");
    s.header = QStringLiteral("Relacionamento entre Entidade e Poder");
    s.fileName = ParamFiles::kOrgaoFile;
    s.seed = ParamFiles::seedOrgao;
    // The ampersand makes Alt+R the button's shortcut.
    s.cancelCaption = QStringLiteral("Cancela&r");
    // CODPODER, the key of the row, is kept as seeded and not shown.
    s.columns = {
        {QStringLiteral("Cód.Org."), QStringLiteral("CODORGAO")},
        {QStringLiteral("CPF Gestor"), QStringLiteral("CPFGESTOR")},
        {QStringLiteral("Descr. Orgão"), QStringLiteral("DESCORGAO")},
        {QStringLiteral("Tipo do Orgão"), QStringLiteral("TIPOORGAO")},
        {QStringLiteral("CNPJ Orgão"), QStringLiteral("CNPJORGAO")},
        {QStringLiteral("Nome Gestor"), QStringLiteral("NOMEGESTOR")},
        {QStringLiteral("Logradouro do Gestor"), QStringLiteral("LOGRARESGESTOR")},
        {QStringLiteral("Setor Logradouro Gestor"), QStringLiteral("SETORLOGRAGESTOR")},
        {QStringLiteral("Cidade Gestor"), QStringLiteral("CIDADELOGRAGESTOR")},
        {QStringLiteral("UF"), QStringLiteral("UFCIDADELOGRAGESTOR")},
        {QStringLiteral("CEP"), QStringLiteral("CEPLOGRAGESTOR")},
        {QStringLiteral("Nome Contador"), QStringLiteral("NOMECONTADOR")},
        {QStringLiteral("CPF Contador"), QStringLiteral("CPFCONTADOR")},
        {QStringLiteral("CRC Contador"), QStringLiteral("CRCCONTADOR")},
        {QStringLiteral("UF CRC Contador"), QStringLiteral("UFCRCCONTADOR")},
        {QStringLiteral("Nome Controle Interno"), QStringLiteral("NOMECONTROLEINTERNO")},
        {QStringLiteral("CPF"), QStringLiteral("CPFCONTROLEINTERNO")},
    };
    return s;
}

}  // namespace

// setup() runs as the base constructor's argument, so the window is built from it before this body
// sets the object name.
TFrmParamOrgao::TFrmParamOrgao(QWidget* parent, Database& database, const QString& iniPath)
    : ParamFileWindow(parent, database, iniPath, setup()) {
    setObjectName(QStringLiteral("FrmParamOrgao"));
}
