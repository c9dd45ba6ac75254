/*
 * The main window. It builds the header, the left band, the choices, the generated-file list with
 * its legend, the progress bars and the status bar, connects to the database the first time it is
 * shown, and runs a generation on a worker thread. gerarClick copies the operator's choices into a
 * RunChoices and the pending fields, then starts a thread that calls GenerationRun::gerarClick.
 * onRunDone is queued back to this thread when the run ends. running_ blocks closing, destruction,
 * a second run and the maintenance actions in between. The packer and the end-of-run check
 * installed in connectDatabase run on the worker thread and post their window work with queued
 * calls. List lines carry their state and check result in item roles that later methods read back.
 */
#include "gui/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/EndOfRunCheck.h"
#include "app/EntityList.h"
#include "app/Generators.h"
#include "app/LogNames.h"
#include "app/ZipPackager.h"
#include "gui/MarqueeLabel.h"
#include "gui/ReportViewer.h"
#include "gui/StateImages.h"
#include "gui/TFrmErros.h"
#include "gui/WindowObserver.h"
#include "output/EnvironmentError.h"
#include "settings/Conexao.h"

namespace {

// Shared by teal() for the header and the left band.
const QColor kTeal(0x00, 0x80, 0x80);
const QString kPublisherName = QStringLiteral("Quelp Informática");
const QString kPublisherUrl = QStringLiteral("http://www.quelp.com.br");

// Numbered after kStateRole so they cannot collide with it; onFileCompleted stores the file's and
// log's paths in them.
enum ItemRole { FilePathRole = TFrmPrincipal::kStateRole + 1, LogPathRole };

// Without autoFillBackground a plain QFrame would not paint the palette's Window colour.
QWidget* teal(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

// Created without a parent; the layout it is added to gives it one.
QGroupBox* group(const QString& name, const QString& caption) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(name);
    g->setStyleSheet(QStringLiteral("QGroupBox::title { color: #0000FF; }"));
    return g;
}

template <typename W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// None, and any value not listed, gives no icon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// An empty caption falls back to the application's display name.
QString boxCaption(const QString& caption) {
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

// The error's message and, a blank line under it, what lies behind it (why the database was
// not found: the settings, the path tried, the database's own reason).
QString withDetail(const EnvironmentError& e) {
    // "\r\r" becomes a blank line once boxText turns each "\r" into a line break.
    if (e.detail().isEmpty())
        return e.message();
    return e.message() + QStringLiteral("\r\r") + e.detail();
}

// The run's messages use "\r" for a line break, as the old message boxes did.
QString boxText(const QString& text) {
    // "\r\n" is replaced first so a CR-LF pair becomes one break, not two: "A\r\nB\rC" gives
    // "A\nB\nC".
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

}  // namespace

TFrmPrincipal::TFrmPrincipal(QString iniPath, QWidget* parent)
    : QMainWindow(parent),
      iniPath_(std::move(iniPath)),
      conexao_(std::make_unique<Conexao>(iniPath_)),
      observer_(std::make_unique<WindowObserver>(this)) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    // Every box is modal; the caller waits until the operator closes it.
    dialogs_.message = [this](const OperatorMessage& m) {
        QMessageBox box(boxIcon(m.icon), boxCaption(m.caption), boxText(m.text), QMessageBox::Ok,
                        this);
        box.exec();
    };
    // Only Yes gives true; No or closing the box counts as no.
    dialogs_.question = [this](const OperatorMessage& q, bool defaultYes) {
        QMessageBox box(boxIcon(q.icon), boxCaption(q.caption), boxText(q.text),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    // Without xdg-open, QDesktopServices gives the answer directly. With it, true is returned as
    // soon as the process is started, and a failure arrives later: a nonzero exit, or a failure to
    // start, calls openLog(nullptr, path). openLog then finds the list line whose log this is and
    // opens the built-in viewer, or warns when the path is the report's.
    dialogs_.openFile = [this](const QString& path) {
        // xdg-open starts whatever it finds and says only by its exit status that it found
        // nothing for the file.
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (xdgOpen.isEmpty())
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        auto* opener = new QProcess(this);
        // On other process errors, finished still follows and deletes the process. A failure to
        // start emits no finished, so that branch deletes it itself.
        connect(opener, &QProcess::finished, this, [this, opener, path](int code) {
            opener->deleteLater();
            if (code != 0)
                openLog(nullptr, path);
        });
        connect(opener, &QProcess::errorOccurred, this,
                [this, opener, path](QProcess::ProcessError error) {
                    if (error != QProcess::FailedToStart)
                        return;
                    opener->deleteLater();
                    openLog(nullptr, path);
                });
        opener->start(xdgOpen, {path});
        return true;
    };
    // Queued so the exit happens after the current handler, such as connectDatabase with its
    // message, has returned to the event loop.
    dialogs_.terminate = [] {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    };
    // The default layout check of a folder; endOfRunCheck hands it to the end-of-run check.
    folderCheck_ = [](const QString& folder) { return DeliveryCheck::check(folder); };
    setWindowTitle(captionFor(QCoreApplication::applicationDirPath()));
    buildWindow();
}

const QString TFrmPrincipal::kChecking = QStringLiteral("Verificando os arquivos gerados...");

// running_ is cleared only by onRunDone, which arrives as a queued call; processing events lets it
// arrive, in passes of at most 50 ms.
TFrmPrincipal::~TFrmPrincipal() {
    // The run's thread uses this window until it reports its end.
    while (running_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// When a certain executable exists next to this one, the title shows its modification date and
// time in the system locale; otherwise the title is the window's object name.
QString TFrmPrincipal::captionFor(const QString& executableFolder) {
    const QFileInfo zelka(QDir(executableFolder).filePath(QStringLiteral("zelka8.exe")));
    if (!zelka.exists())
        return QStringLiteral("FrmPrincipal");
    const QDateTime when = zelka.lastModified();
    const QLocale locale = QLocale::system();
    return QStringLiteral("VOLD 8.0 - MODULO TCM - GO - Atualizado dia ") +
           locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::LongFormat);
}

void TFrmPrincipal::buildWindow() {
    setFont(QFont(QStringLiteral("Verdana"), 8));
    resize(1032, 746);
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildHeader());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftBand());
    body->addWidget(buildClient(), 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    buildStatusBar();
}

QWidget* TFrmPrincipal::buildHeader() {
    auto* panel = teal(named(new QFrame, QStringLiteral("RzPanel1")));
    panel->setFixedHeight(81);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 6, 12, 6);
    auto* logo = named(new QLabel, QStringLiteral("Image2"));
    logo->setPixmap(StateImages::courtLogo(66));
    row->addWidget(logo);
    auto* titles = new QVBoxLayout;
    auto* title = named(new QLabel(QStringLiteral("Tribunal de Contas dos Municípios de Goiás")),
                        QStringLiteral("Label6"));
    QFont big(QStringLiteral("Verdana"), 12);
    big.setBold(true);
    title->setFont(big);
    auto* subtitle = named(
        new QLabel(
            QStringLiteral("VOLD - Sistema de Contabilidade Pública - VERSÃO EXPORTAÇÃO QUELP ")),
        QStringLiteral("Label7"));
    QFont bold(QStringLiteral("Verdana"), 8);
    bold.setBold(true);
    subtitle->setFont(bold);
    titles->addStretch();
    titles->addWidget(title);
    titles->addWidget(subtitle);
    titles->addStretch();
    row->addLayout(titles, 1);
    return panel;
}

// All three labels are filtered by this window, so a release of the mouse on any of them opens the
// publisher's site through eventFilter. Label5 shows the address from its "www" part on, without
// the scheme.
QWidget* TFrmPrincipal::buildLeftBand() {
    auto* panel = teal(named(new QFrame, QStringLiteral("RzPanel2")));
    panel->setFixedWidth(129);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(6, 12, 6, 12);
    Image1 = named(new QLabel, QStringLiteral("Image1"));
    Image1->setPixmap(StateImages::publisherLogo(96));
    Image1->setAlignment(Qt::AlignCenter);
    Label4 = named(new QLabel(kPublisherName), QStringLiteral("Label4"));
    Label5 = named(new QLabel(kPublisherUrl.mid(kPublisherUrl.indexOf(QStringLiteral("www")))),
                   QStringLiteral("Label5"));
    for (QLabel* l : {Image1, Label4, Label5}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        col->addWidget(l);
    }
    col->addStretch();
    return panel;
}

QWidget* TFrmPrincipal::buildClient() {
    auto* panel = named(new QFrame, QStringLiteral("RzPanel3"));
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(8, 8, 8, 0);

    // Entity and output folder.
    auto* row1 = new QHBoxLayout;
    auto* gEntity = group(QStringLiteral("GroupBox7"), QStringLiteral("Orgão"));
    DBLookupComboBox1 = named(new QComboBox, QStringLiteral("DBLookupComboBox1"));
    // Filled only by reloadEntities; the selected index maps to entities_.
    DBLookupComboBox1->setEditable(false);
    (new QHBoxLayout(gEntity))->addWidget(DBLookupComboBox1);
    auto* gFolder =
        group(QStringLiteral("GroupBox1"), QStringLiteral("Os arquivos serão gerados em"));
    edtLocal = named(new QLineEdit, QStringLiteral("edtLocal"));
    RzRapidFireButton1 = named(new QToolButton, QStringLiteral("RzRapidFireButton1"));
    RzRapidFireButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    RzRapidFireButton1->setToolTip(
        QStringLiteral("Selecione a Pasta onde os Arquivos Serão Gerados"));
    connect(RzRapidFireButton1, &QToolButton::clicked, this,
            &TFrmPrincipal::RzRapidFireButton1Click);
    auto* folderRows = new QVBoxLayout(gFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtLocal, 1);
    folderRow->addWidget(RzRapidFireButton1);
    folderRows->addLayout(folderRow);
    // The previous period's delivery the continuity check compares with: found by itself in the
    // output folder unless the operator names another.
    edtAnterior = named(new QLineEdit, QStringLiteral("edtAnterior"));
    edtAnterior->setPlaceholderText(QStringLiteral("procurada na pasta de saída"));
    edtAnterior->setClearButtonEnabled(true);
    edtAnterior->setToolTip(
        QStringLiteral("Entrega do período anterior (pasta ou arquivo PREST .ZIP) com que a "
                       "continuidade é conferida; vazio: procurada na pasta de saída"));
    btnAnterior = named(new QToolButton, QStringLiteral("btnAnterior"));
    btnAnterior->setText(QStringLiteral("Entrega anterior..."));
    // The menu opens on the first click, with no separate arrow.
    btnAnterior->setPopupMode(QToolButton::InstantPopup);
    auto* anteriorMenu = new QMenu(btnAnterior);
    connect(anteriorMenu->addAction(QStringLiteral("Arquivo compactado (.ZIP)...")),
            &QAction::triggered, this, [this] { chooseAnterior(true); });
    connect(anteriorMenu->addAction(QStringLiteral("Pasta...")), &QAction::triggered, this,
            [this] { chooseAnterior(false); });
    // Clearing the field means the previous delivery is searched for in the output folder.
    connect(anteriorMenu->addAction(QStringLiteral("Procurar na pasta de saída")),
            &QAction::triggered, edtAnterior, &QLineEdit::clear);
    btnAnterior->setMenu(anteriorMenu);
    auto* anteriorRow = new QHBoxLayout;
    anteriorRow->addWidget(edtAnterior, 1);
    anteriorRow->addWidget(btnAnterior);
    folderRows->addLayout(anteriorRow);
    row1->addWidget(gEntity, 1);
    row1->addWidget(gFolder, 1);
    col->addLayout(row1);

    // Month, file groups, parameters.
    auto* row2 = new QHBoxLayout;
    auto* gMonth = group(QStringLiteral("GroupBox4"), QStringLiteral("Mês de Referencia"));
    mes_ref = named(new QComboBox, QStringLiteral("mes_ref"));
    mes_ref->addItems({QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"),
                       QStringLiteral("MARÇO"), QStringLiteral("ABRIL"), QStringLiteral("MAIO"),
                       QStringLiteral("JUNHO"), QStringLiteral("JULHO"), QStringLiteral("AGOSTO"),
                       QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),
                       QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")});
    mes_ref->setCurrentIndex(0);
    (new QHBoxLayout(gMonth))->addWidget(mes_ref);
    auto* gFiles = group(QStringLiteral("GroupBox9"), QStringLiteral("Arquivos:"));
    Cbppa = named(new QCheckBox(QStringLiteral("PPA, LDO e LOA")), QStringLiteral("Cbppa"));
    CbBalancete = named(new QCheckBox(QStringLiteral("Balancete ")), QStringLiteral("CbBalancete"));
    Cbppa->setChecked(true);
    CbBalancete->setChecked(true);
    auto* filesRow = new QHBoxLayout(gFiles);
    filesRow->addWidget(Cbppa);
    filesRow->addWidget(CbBalancete);
    filesRow->addStretch();
    RzMenuButton1 =
        named(new QPushButton(QStringLiteral("Paramêtros")), QStringLiteral("RzMenuButton1"));
    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    // Object names and captions of the four maintenance actions. Each starts disabled until
    // setMaintenanceAction installs its opener, at the same index.
    const QString items[4][2] = {{QStringLiteral("teste1"), QStringLiteral("Tipo de Entidade")},
                                 {QStringLiteral("RelacentreEmpresaePoder1"),
                                  QStringLiteral("Relac. entre Empresa e Poder")},
                                 {QStringLiteral("ParamtrosdoArquivoOrgaotxt1"),
                                  QStringLiteral("Paramêtros do Arquivo Orgao.txt")},
                                 {QStringLiteral("IdentificaodoMunicpio1"),
                                  QStringLiteral("Parâmetros Identificação do Município (PPA)")}};
    for (int i = 0; i < 4; ++i) {
        maintenance_[i] = PopupMenu1->addAction(items[i][1]);
        maintenance_[i]->setObjectName(items[i][0]);
        maintenance_[i]->setEnabled(false);
        // Clicks are ignored during a run or when no opener is set. The entity list is reloaded
        // once the opener returns.
        connect(maintenance_[i], &QAction::triggered, this, [this, i] {
            if (running_ || !maintenanceOpen_[i])
                return;
            maintenanceOpen_[i]();
            reloadEntities();
        });
    }
    RzMenuButton1->setMenu(PopupMenu1);
    row2->addWidget(gMonth, 1);
    row2->addWidget(gFiles, 2);
    row2->addWidget(RzMenuButton1, 0, Qt::AlignBottom);
    col->addLayout(row2);

    // Generated files.
    auto* gList = group(QStringLiteral("GroupBox2"), QStringLiteral("Lista de Arquivos Gerados"));
    lstArqs = named(new QTreeWidget, QStringLiteral("lstArqs"));
    lstArqs->setColumnCount(4);
    lstArqs->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"),
                              QStringLiteral("Data"), QStringLiteral("Tamanho")});
    const int widths[] = {405, 50, 80, 100};
    for (int i = 0; i < 4; ++i)
        lstArqs->setColumnWidth(i, widths[i]);
    // With no stretch, the fixed widths above are kept.
    lstArqs->header()->setStretchLastSection(false);
    lstArqs->setRootIsDecorated(false);
    lstArqs->setItemsExpandable(false);
    lstArqs->setUniformRowHeights(true);
    lstArqs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstArqs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstArqs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstArqs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The double-clicked item is not passed on; lstArqsDblClick works on the selection.
    connect(lstArqs, &QTreeWidget::itemDoubleClicked, this, [this] { lstArqsDblClick(); });
    connect(lstArqs, &QTreeWidget::customContextMenuRequested, this, &TFrmPrincipal::showListMenu);
    (new QVBoxLayout(gList))->addWidget(lstArqs);
    col->addWidget(gList, 1);

    // Legend.
    auto* legend = named(new QGroupBox, QStringLiteral("GroupBox3"));
    auto* legendRow = new QHBoxLayout(legend);
    const std::pair<FileState, QString> entries[] = {
        {FileState::Ok, QStringLiteral("Arquivo Gerado com Sucesso")},
        {FileState::Errors, QStringLiteral("Arquivo Criado com Erros")},
        {FileState::Filling, QStringLiteral("Arquivo sendo Preenchido")},
        {FileState::DataProblem, QStringLiteral("Problemas ao Recuperar os Dados")}};
    auto addEntry = [legendRow](const QString& name, const QPixmap& pixmap, const QString& text) {
        auto* picture = named(new QLabel, name);
        picture->setPixmap(pixmap);
        legendRow->addWidget(picture);
        legendRow->addWidget(named(new QLabel(text), name + QStringLiteral("Texto")));
        legendRow->addSpacing(18);
    };
    // Each picture's object name ends in the state's integer value.
    for (const auto& [state, text] : entries)
        addEntry(QStringLiteral("imgLegenda%1").arg(int(state)), StateImages::pixmap(state), text);
    // The badges the end-of-run check puts on a file's picture.
    addEntry(QStringLiteral("imgLegendaBloqueante"), StateImages::badge(true),
             QStringLiteral("Verificação: Problemas Bloqueantes"));
    addEntry(QStringLiteral("imgLegendaAviso"), StateImages::badge(false),
             QStringLiteral("Verificação: Avisos"));
    legendRow->addStretch();
    col->addWidget(legend);

    // Progress.
    col->addWidget(named(new QLabel(QStringLiteral("Arquivo Atual")), QStringLiteral("Label1")));
    p1 = named(new QProgressBar, QStringLiteral("p1"));
    col->addWidget(p1);
    col->addWidget(named(
        new QLabel(QStringLiteral("Progresso Geral de Criação dos Arquivos de Envio ao Tribunal de "
                                  "Contas")),
        QStringLiteral("Label2")));
    p2 = named(new QProgressBar, QStringLiteral("p2"));
    col->addWidget(p2);
    // The range and value set here only hold until the first setProgress call.
    for (QProgressBar* p : {p1, p2}) {
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        p->setFixedHeight(18);
    }

    // Buttons.
    auto* strip = named(new QFrame, QStringLiteral("RzPanel4"));
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 6, 0, 6);
    resumo = named(new QPushButton(QStringLiteral("Resumo da Entrega")), QStringLiteral("resumo"));
    resumo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    resumo->setMinimumSize(90, 28);
    // Enabled by showReportState once a report path exists.
    resumo->setEnabled(false);
    connect(resumo, &QPushButton::clicked, this, [this] { openReportViewer(); });
    stripRow->addWidget(resumo);
    stripRow->addStretch();
    auto* buttons = named(new QFrame, QStringLiteral("Panel1"));
    auto* buttonsRow = new QHBoxLayout(buttons);
    buttonsRow->setContentsMargins(0, 0, 0, 0);
    gerar = named(new QPushButton(QStringLiteral("Gerar")), QStringLiteral("gerar"));
    fechar = named(new QPushButton(QStringLiteral("Fechar")), QStringLiteral("fechar"));
    gerar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    fechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QPushButton* b : {gerar, fechar}) {
        b->setMinimumSize(90, 28);
        buttonsRow->addWidget(b);
    }
    connect(gerar, &QPushButton::clicked, this, &TFrmPrincipal::gerarClick);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    stripRow->addWidget(buttons);
    col->addWidget(strip);
    return panel;
}

void TFrmPrincipal::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StsMain"));
    bar->setSizeGripEnabled(false);
    auto* marquee = new MarqueeLabel(
        QStringLiteral("Tribunal de Contas dos Municípios do Estado de Goiás"), 50);
    marquee->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    marquee->setMinimumWidth(330);
    Exerc = named(new QLabel(QStringLiteral("Exerc.: ")), QStringLiteral("Exerc"));
    Exerc->setMinimumWidth(90);
    StsVerificacao = named(new QLabel, QStringLiteral("StsVerificacao"));
    QFont checkingFont = StsVerificacao->font();
    checkingFont.setBold(true);
    StsVerificacao->setFont(checkingFont);
    StsVerificacao->setVisible(false);
    clockTime_ = named(new QLabel, QStringLiteral("RzClockStatus1"));
    clockTime_->setMinimumWidth(70);
    clockDate_ = named(new QLabel, QStringLiteral("RzClockStatus2"));
    clockDate_->setMinimumWidth(230);
    auto* publisher = named(new QLabel(kPublisherName), QStringLiteral("RzStatusPane1"));
    bar->addWidget(marquee);
    bar->addWidget(StsVerificacao);
    bar->addWidget(Exerc);
    bar->addWidget(clockTime_);
    bar->addWidget(clockDate_);
    bar->addWidget(publisher, 1);
    auto* tick = new QTimer(this);
    // The clock is refreshed every 100 ms, so the shown second is at most a tenth late. It is also
    // run once at once so the panes are never blank; "H" leaves the hour without a leading zero.
    auto refresh = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        clockTime_->setText(now.time().toString(QStringLiteral("H:mm:ss")));
        clockDate_->setText(QLocale::system().toString(now.date(), QLocale::LongFormat));
    };
    connect(tick, &QTimer::timeout, this, refresh);
    refresh();
    tick->start(100);
}

void TFrmPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // connectTried_ is set at the start of connectDatabase, so a later show never retries, even
    // after a failed connection.
    if (!connectTried_)
        connectDatabase();
}

void TFrmPrincipal::closeEvent(QCloseEvent* event) {
    // A run keeps the connection and its files open: it ends first.
    if (running_) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Only a mouse release on the three left-band labels is handled, and it is consumed so the label
// does not also get it.
bool TFrmPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Image1 || watched == Label4 || watched == Label5)) {
        Image1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmPrincipal::Image1Click() {
    QDesktopServices::openUrl(QUrl(kPublisherUrl));
}

void TFrmPrincipal::chooseAnterior(bool archive) {
    // The dialog starts at the chosen previous delivery, or at the output folder when none is set;
    // cancelling returns an empty string and leaves the field as it was.
    const QString start = edtAnterior->text().isEmpty() ? edtLocal->text() : edtAnterior->text();
    const QString caption = QStringLiteral("Selecione a Entrega do Período Anterior");
    const QString chosen =
        archive ? QFileDialog::getOpenFileName(
                      this, caption, start,
                      QStringLiteral("Entrega compactada (*.ZIP *.zip);;Todos os arquivos (*)"))
                : QFileDialog::getExistingDirectory(this, caption, start);
    if (!chosen.isEmpty())
        edtAnterior->setText(QDir::toNativeSeparators(chosen));
}

QString TFrmPrincipal::previousDelivery() const {
    // Trimmed, so a field of spaces counts as empty, meaning the search in the output folder.
    return edtAnterior->text().trimmed();
}

void TFrmPrincipal::setPreviousDelivery(const QString& path) {
    edtAnterior->setText(path);
}

void TFrmPrincipal::RzRapidFireButton1Click() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Selecione a Pasta onde os Arquivos Serão Gerados"), edtLocal->text());
    if (!folder.isEmpty())
        edtLocal->setText(QDir::toNativeSeparators(folder) + QDir::separator());
}

// The exercise pane is set in all three outcomes. A missing database shows its message and ends
// the program; any other environment error leaves the window open with no run_, so gerarClick
// later reports that nothing is connected. DatabaseNotFound is caught before EnvironmentError so
// its own caption and termination apply.
bool TFrmPrincipal::connectDatabase() {
    connectTried_ = true;
    try {
        conexao_->connect();
    } catch (const DatabaseNotFound& e) {
        Exerc->setText(conexao_->exercicioPane());
        dialogs_.message({DatabaseNotFound::kCaption, withDetail(e), MessageIcon::Error});
        dialogs_.terminate();
        return false;
    } catch (const EnvironmentError& e) {
        Exerc->setText(conexao_->exercicioPane());
        dialogs_.message({QString(), withDetail(e), MessageIcon::Error});
        return false;
    }
    Exerc->setText(conexao_->exercicioPane());
    // The run is created only after a connection and holds conexao_, observer_ and clock_ for its
    // whole life.
    run_ = std::make_unique<GenerationRun>(*conexao_, *observer_, clock_, runGenerators());
    // Runs on the run's thread, after the operator answered Yes to the final question.
    run_->setPacker([this](const RunContext& c) {
        // Packing itself runs here, on the run's thread; only the busy state and the new title are
        // posted to the window, and an empty caption leaves the title as it is.
        QMetaObject::invokeMethod(
            this, [this] { setBusy(true); }, Qt::QueuedConnection);
        ZipPackager packer(*observer_);
        const PackResult r = packer.Compacta(c);
        const QString caption = r.caption;
        QMetaObject::invokeMethod(
            this,
            [this, caption] {
                if (!caption.isEmpty())
                    setWindowTitle(caption);
            },
            Qt::QueuedConnection);
    });
    run_->setEndCheck([this](RunContext& c) { return endOfRunCheck(c); });
    reloadEntities();
    return true;
}

void TFrmPrincipal::reloadEntities() {
    // Skipped while disconnected or during a run, when the run's thread may be using the
    // connection.
    if (!conexao_->isConnected() || running_)
        return;
    QString chosen;
    // The selected entity is remembered by its EMPRESA key and chosen again after the reload; when
    // it is gone, or a load error leaves the list empty, index -1 leaves nothing selected.
    const int current = DBLookupComboBox1->currentIndex();
    if (current >= 0 && size_t(current) < entities_.size())
        chosen = entities_[size_t(current)].text(QStringLiteral("EMPRESA"));
    try {
        entities_ = EntityList::load(conexao_->database());
    } catch (const EnvironmentError& e) {
        entities_.clear();
        dialogs_.message({QString(), e.message(), MessageIcon::Error});
    }
    DBLookupComboBox1->clear();
    int keep = -1;
    for (size_t i = 0; i < entities_.size(); ++i) {
        DBLookupComboBox1->addItem(entities_[i].text(QStringLiteral("NOME")));
        if (!chosen.isEmpty() && entities_[i].text(QStringLiteral("EMPRESA")) == chosen)
            keep = int(i);
    }
    DBLookupComboBox1->setCurrentIndex(keep);
}

// Indexes 0 to 3 follow the menu's order; an empty function disables its action again.
void TFrmPrincipal::setMaintenanceAction(int index, std::function<void()> open) {
    if (index < 0 || index >= 4)
        return;
    maintenanceOpen_[index] = std::move(open);
    maintenance_[index]->setEnabled(bool(maintenanceOpen_[index]));
}

void TFrmPrincipal::setBusy(bool busy) {
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    gerar->setEnabled(!busy);
    fechar->setEnabled(!busy);
    // The maintenance windows use the connection and write what the run reads.
    RzMenuButton1->setEnabled(!busy);
}

// Everything the run needs is read from the widgets here, on the window's thread. The thread gets
// a copy of choices and the pending fields wait for onRunStarted.
void TFrmPrincipal::gerarClick() {
    if (running_)
        return;
    if (!run_) {
        dialogs_.message(
            {QString(), QStringLiteral("Base de dados não conectada"), MessageIcon::Error});
        return;
    }
    RunChoices choices;
    const int index = DBLookupComboBox1->currentIndex();
    // An entity without a CODAUDESP counts as none chosen: choices.entity stays unset.
    if (index >= 0 && size_t(index) < entities_.size() &&
        !entities_[size_t(index)].value(QStringLiteral("CODAUDESP")).isNull())
        choices.entity = entities_[size_t(index)];
    choices.outputFolder = edtLocal->text();
    // The month index is clamped to 0 when none is selected. pendingMes_ is the month in two
    // digits, so index 2 gives "03".
    choices.monthIndex = std::max(0, mes_ref->currentIndex());
    choices.ppa = Cbppa->isChecked();
    choices.balancete = CbBalancete->isChecked();
    pendingBalancete_ = choices.balancete;
    pendingMes_ = QStringLiteral("%1").arg(choices.monthIndex + 1, 2, 10, QChar(u'0'));
    pendingFolder_ = GenerationRun::asFolder(choices.outputFolder);
    // Read on the run's thread by endOfRunCheck, and set here before that thread starts.
    previousDelivery_ = QDir::fromNativeSeparators(previousDelivery());

    running_ = true;
    gerar->setEnabled(false);  // no second run while this one checks
    GenerationRun* run = run_.get();
    // The thread uses the run through a raw pointer; run_ lives as long as the window, and the
    // destructor waits for running_ to clear.
    QThread* thread = QThread::create([this, run, choices] {
        RunEnd end;
        try {
            end.result = run->gerarClick(choices);
        } catch (const EnvironmentError& e) {
            end.error = e.message();
        } catch (const std::exception& e) {
            // Other exceptions bring their what() text, decoded in the local 8-bit encoding, into
            // the same end message.
            end.error = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this, end] { onRunDone(end); }, Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("geracao"));
    // The thread deletes itself once it has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TFrmPrincipal::onRunDone(const RunEnd& end) {
    // The thread has left the run: its state may be read here.
    observer_->deliverProgress();
    // The check's own queued setChecking(false) may never come when the run stops early, so it is
    // repeated here.
    setBusy(false);
    gerar->setEnabled(true);
    running_ = false;
    setChecking(false);
    lastResult_ = end.result;
    if (!end.error.isEmpty())
        dialogs_.message({QStringLiteral("Erro"), end.error, MessageIcon::Error});
    else if (end.result && end.result->failedCheck == 1)
        DBLookupComboBox1->setFocus();
    emit runEnded();
}

// Runs on the run's thread: the window stays responsive and says that it is checking. The report
// reaches the window before the final question, which the run asks next.
EndCheck TFrmPrincipal::endOfRunCheck(RunContext& context) {
    // The report, the summary and the path are copied out of outcome so the queued lambda captures
    // copies. lastCheck_ and lastReportPath_ are only ever written on the window's thread.
    QMetaObject::invokeMethod(
        this, [this] { setChecking(true); }, Qt::QueuedConnection);
    EndOfRunCheck::Options options;
    options.layoutCheck = folderCheck_;
    options.previous = previousDelivery_;
    const EndOfRunCheck::Outcome outcome = EndOfRunCheck::run(context, options);
    const DeliveryCheck::Report report = outcome.report;
    const EndCheck check = outcome.summary;
    const QString reportPath = outcome.reportPath;
    QMetaObject::invokeMethod(
        this,
        [this, report, reportPath] {
            lastCheck_ = report;
            lastReportPath_ = reportPath;
            markCheckedFiles();
            showReportState(report);
            setChecking(false);
        },
        Qt::QueuedConnection);
    return check;
}

void TFrmPrincipal::setChecking(bool checking) {
    StsVerificacao->setText(checking ? kChecking : QString());
    StsVerificacao->setVisible(checking);
}

// Marks each line whose file the layout check found something in: its state picture gets the
// check's badge and its tooltip the count.
void TFrmPrincipal::markCheckedFiles() {
    // lastCheck_ is set by endOfRunCheck's queued lambda just before this call. A line gets
    // kCheckRole 2 when any finding is blocking and 1 for warnings only; lines with no findings
    // keep their picture and get no role. Three findings, one blocking, give the red badge, role 2
    // and "1 bloqueante(s), 2 aviso(s)".
    for (int i = 0; i < lstArqs->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstArqs->topLevelItem(i);
        const std::vector<Finding> found = lastCheck_->forFile(item->text(0));
        if (found.empty())
            continue;
        const int blocking = int(std::count_if(found.begin(), found.end(),
                                               [](const Finding& f) { return f.blocking(); }));
        const auto state = FileState(item->data(0, kStateRole).toInt());
        item->setIcon(0, StateImages::checkedIcon(state, blocking > 0));
        item->setData(0, kCheckRole, blocking > 0 ? 2 : 1);
        item->setToolTip(0, QStringLiteral("Verificação do leiaute: %1 bloqueante(s), %2 aviso(s)")
                                .arg(blocking)
                                .arg(int(found.size()) - blocking));
    }
}

// The report button, and what no file's line can show: the findings of the delivery as a whole
// (a file missing, continuity not checked) go in its tooltip, as they are in the report itself.
void TFrmPrincipal::showReportState(const DeliveryCheck::Report& report) {
    resumo->setEnabled(!lastReportPath_.isEmpty());
    QStringList whole;
    for (const Finding& f : report.findings)
        if (f.file.isEmpty())
            whole << QStringLiteral("%1 [%2] %3")
                         .arg(f.blocking() ? QStringLiteral("BLOQUEANTE") : QStringLiteral("AVISO"),
                              f.rule, f.message);
    // The tooltip is the "Abre" line, then one line per whole-delivery finding such as "AVISO
    // [rule] message", with a line break only between parts.
    QString tip = lastReportPath_.isEmpty()
                      ? QString()
                      : QStringLiteral("Abre %1").arg(QDir::toNativeSeparators(lastReportPath_));
    if (!whole.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + whole.join(u'\n');
    resumo->setToolTip(tip);
}

// Nothing opens without a report path, and a missing file only warns. When the desktop cannot
// start anything at once, the viewer's opener calls reportNotOpened; a later xdg-open failure
// reaches the same warning through openLog, which recognises lastReportPath_. The viewer deletes
// itself on close.
ReportViewer* TFrmPrincipal::openReportViewer() {
    if (lastReportPath_.isEmpty())
        return nullptr;
    if (!QFileInfo::exists(lastReportPath_)) {
        dialogs_.message({QStringLiteral("Erro"),
                          QStringLiteral("Resumo da Entrega não Encontrado!\r") +
                              QDir::toNativeSeparators(lastReportPath_),
                          MessageIcon::Warning});
        return nullptr;
    }
    auto* viewer = new ReportViewer(
        lastReportPath_,
        [this](const QString& path) {
            if (dialogs_.openFile(path))
                return true;
            reportNotOpened(path);
            return false;
        },
        this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
}

void TFrmPrincipal::onRunStarted() {
    // The view fields take the pending values only now, so logTarget resolves this run's lines
    // with this run's folder, month and exercise. The month changes only when Balancete was
    // chosen, otherwise it keeps the last one.
    viewExercicio_ = conexao_->Exercicio();
    viewFolder_ = pendingFolder_;
    if (pendingBalancete_)
        viewMes_ = pendingMes_;
    lstArqs->clear();
    ItemArquivo = nullptr;
    lastCheck_.reset();
    lastReportPath_.clear();
    resumo->setEnabled(false);
    resumo->setToolTip(QString());
    setBusy(true);
}

void TFrmPrincipal::onRunFinished() {
    setBusy(false);
}

void TFrmPrincipal::onRunFailed(const RunFailure& failure) {
    // The line gets the data-problem picture and state, and the failure's message as its tooltip.
    auto markFailed = [&](QTreeWidgetItem* item) {
        item->setIcon(0, StateImages::icon(FileState::DataProblem));
        item->setData(0, kStateRole, int(FileState::DataProblem));
        item->setToolTip(0, failure.message);
    };
    // The file being written was removed: its line says so instead of keeping the hourglass.
    if (ItemArquivo && !failure.fileName.isEmpty() && ItemArquivo->text(0) == failure.fileName) {
        ItemArquivo->setText(1, QStringLiteral("FALHOU"));
        markFailed(ItemArquivo);
        ItemArquivo = nullptr;
    }
    // A final line is always added and scrolled to, whether or not a file line was marked.
    auto* last = new QTreeWidgetItem(lstArqs, QStringList{QStringLiteral("GERAÇÃO INTERROMPIDA")});
    markFailed(last);
    lstArqs->scrollToItem(last);
}

void TFrmPrincipal::onFileStarted(const QString& name) {
    // ItemArquivo is the line that onFileCompleted and onRunFailed update next.
    ItemArquivo = new QTreeWidgetItem(lstArqs, QStringList{name});
    ItemArquivo->setIcon(0, StateImages::icon(FileState::Filling));
    ItemArquivo->setData(0, kStateRole, int(FileState::Filling));
    lstArqs->scrollToItem(ItemArquivo);
    lstArqs->setFocus();
}

void TFrmPrincipal::onFileCompleted(const FileListLine& line) {
    // A completion with no current line is ignored.
    if (!ItemArquivo)
        return;
    ItemArquivo->setText(1, line.lines);
    ItemArquivo->setText(2, line.date);
    ItemArquivo->setText(3, line.size);
    for (int c = 1; c < 4; ++c)
        ItemArquivo->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ItemArquivo->setIcon(0, StateImages::icon(line.state));
    ItemArquivo->setData(0, kStateRole, int(line.state));
    ItemArquivo->setData(0, FilePathRole, line.filePath);
    ItemArquivo->setData(0, LogPathRole, line.logPath);
}

void TFrmPrincipal::setProgress(ProgressBar bar, int position, int maximum) {
    QProgressBar* p = bar == ProgressBar::File ? p1 : p2;
    // The maximum is floored at 1 so a zero maximum still gives a valid range, and the position is
    // clamped to it: position 5 with maximum 0 gives a full bar.
    const int max = std::max(1, maximum);
    p->setMaximum(max);
    p->setValue(std::clamp(position, 0, max));
}

void TFrmPrincipal::showOperatorMessage(const OperatorMessage& message) {
    dialogs_.message(message);
}

bool TFrmPrincipal::askOperator(const OperatorMessage& question, bool defaultYes) {
    return dialogs_.question(question, defaultYes);
}

std::optional<TFrmPrincipal::LogTarget> TFrmPrincipal::logTarget(QTreeWidgetItem* item) const {
    if (!item)
        return std::nullopt;
    // The line's caption is matched with the run's month and exercise; a caption that matches no
    // log name gives no target. Both paths are viewFolder_ joined directly with the file name.
    const std::optional<LogNames::Match> match =
        LogNames::forCaption(item->text(0), viewMes_, viewExercicio_);
    if (!match)
        return std::nullopt;
    return LogTarget{viewFolder_ + LogNames::logFileName(match->nomeLog),
                     viewFolder_ + item->text(0), match->planning};
}

void TFrmPrincipal::lstArqsDblClick() {
    // Works on the selection, not on a clicked item; a log missing on disk only warns.
    const QList<QTreeWidgetItem*> selected = lstArqs->selectedItems();
    if (selected.isEmpty())
        return;
    const std::optional<LogTarget> target = logTarget(selected.first());
    if (!target)
        return;
    if (QFileInfo::exists(target->logPath))
        openLog(selected.first(), target->logPath);
    else
        dialogs_.message({QStringLiteral("Erro"), QStringLiteral("Arquivo de Log não Encontrado!"),
                          MessageIcon::Warning});
}

// The log in the desktop's editor or, when no application opens it, in the built-in viewer of
// its line (`item`, or the line whose log it is when the desktop said so later).
void TFrmPrincipal::openLog(QTreeWidgetItem* item, const QString& logPath) {
    // With an item, the desktop is tried first, and a failure opens the built-in viewer of that
    // item. With a null item (the desktop's later failure), the line whose log path is equal is
    // looked up; when none matches, only the report's path gets a warning, and any other path is
    // dropped.
    if (item && dialogs_.openFile(logPath))
        return;
    for (int i = 0; !item && i < lstArqs->topLevelItemCount(); ++i) {
        const std::optional<LogTarget> target = logTarget(lstArqs->topLevelItem(i));
        if (target && target->logPath == logPath)
            item = lstArqs->topLevelItem(i);
    }
    if (item)
        openErrorViewer(item);
    else if (logPath == lastReportPath_)
        reportNotOpened(logPath);
}

// The desktop has no browser for the report: the viewer that asked stays open and can print it.
void TFrmPrincipal::reportNotOpened(const QString& path) {
    dialogs_.message({QStringLiteral("Erro"),
                      QStringLiteral("Nenhum navegador abriu o Resumo da Entrega:\r%1\rUse "
                                     "Imprimir... na janela do resumo.")
                          .arg(QDir::toNativeSeparators(path)),
                      MessageIcon::Warning});
}

TFrmErros* TFrmPrincipal::openErrorViewer(QTreeWidgetItem* item) {
    const std::optional<LogTarget> target = logTarget(item);
    if (!target)
        return nullptr;
    std::vector<Finding> found;
    // The findings for the line's file come from the last check. A missing log is accepted when
    // there are findings, and TFrmErros then does not read it.
    if (lastCheck_)
        found = lastCheck_->forFile(item->text(0));
    if (!QFileInfo::exists(target->logPath) && found.empty()) {
        dialogs_.message({QStringLiteral("Erro"), QStringLiteral("Arquivo de Log não Encontrado!"),
                          MessageIcon::Warning});
        return nullptr;
    }
    auto* viewer =
        new TFrmErros(target->logPath, target->filePath, target->planning, this, std::move(found));
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
}

void TFrmPrincipal::showListMenu(const QPoint& pos) {
    QTreeWidgetItem* item = lstArqs->itemAt(pos);
    if (!item)
        return;
    // setCurrentItem also selects the line in this single-selection list, and "Abrir Log no
    // Editor" goes through lstArqsDblClick, which reads the selection.
    lstArqs->setCurrentItem(item);
    QMenu menu(this);
    QAction* view = menu.addAction(QStringLiteral("Ver Erros e Registros..."));
    QAction* open = menu.addAction(QStringLiteral("Abrir Log no Editor"));
    menu.addSeparator();
    QAction* report = menu.addAction(QStringLiteral("Resumo da Entrega"));
    report->setEnabled(!lastReportPath_.isEmpty());
    // The error view is enabled for a file created with errors or for one the check put a badge
    // on; opening the log needs the errors state.
    const bool hasLog = item->data(0, kStateRole).toInt() == int(FileState::Errors);
    view->setEnabled(hasLog || item->data(0, kCheckRole).toInt() > 0);
    open->setEnabled(hasLog);
    QAction* chosen = menu.exec(lstArqs->viewport()->mapToGlobal(pos));
    if (chosen == view)
        openErrorViewer(item);
    else if (chosen == open)
        lstArqsDblClick();
    else if (chosen == report)
        openReportViewer();
}
