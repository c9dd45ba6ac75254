/*
 * Shows a report read from an HTML file in a QTextBrowser, with buttons to print it and to pass
 * its path to the opener the caller supplied. When the file cannot be opened, the browser shows
 * the reason instead and the print and browser buttons stay disabled; the browser button also
 * needs a non-empty opener.
 */
#include "gui/ReportViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

ReportViewer::ReportViewer(const QString& reportPath, Opener openFile, QWidget* parent)
    : QDialog(parent), reportPath_(reportPath), openFile_(std::move(openFile)) {
    setObjectName(QStringLiteral("FrmResumo"));
    setWindowTitle(QStringLiteral("Resumo da Entrega - ") + QFileInfo(reportPath).fileName());
    resize(900, 680);
    auto* col = new QVBoxLayout(this);
    txtResumo = new QTextBrowser;
    txtResumo->setObjectName(QStringLiteral("txtResumo"));
    // Clicked links are not followed inside the viewer.
    txtResumo->setOpenLinks(false);
    col->addWidget(txtResumo, 1);

    QFile file(reportPath);
    if (file.open(QIODevice::ReadOnly)) {
        // The report is UTF-8; its pictures and style are inside it.
        txtResumo->document()->setMetaInformation(QTextDocument::DocumentUrl,
                                                  QUrl::fromLocalFile(reportPath).toString());
        txtResumo->setHtml(QString::fromUtf8(file.readAll()));
        loaded_ = true;
    } else {
        // The failure message names the path with the platform's separators and Qt's reason for
        // the failed open.
        txtResumo->setPlainText(QStringLiteral("Não foi possível ler o resumo da entrega %1: %2")
                                    .arg(QDir::toNativeSeparators(reportPath), file.errorString()));
    }

    auto* row = new QHBoxLayout;
    imprimir = new QPushButton(QStringLiteral("Imprimir..."));
    imprimir->setObjectName(QStringLiteral("imprimir"));
    navegador = new QPushButton(QStringLiteral("Abrir no navegador"));
    navegador->setObjectName(QStringLiteral("navegador"));
    fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("fechar"));
    imprimir->setEnabled(loaded_);
    // An empty std::function converts to false, which keeps the browser button disabled.
    navegador->setEnabled(loaded_ && bool(openFile_));
    row->addWidget(imprimir);
    row->addWidget(navegador);
    row->addStretch();
    row->addWidget(fechar);
    col->addLayout(row);
    connect(imprimir, &QPushButton::clicked, this, &ReportViewer::printClick);
    connect(navegador, &QPushButton::clicked, this, &ReportViewer::openInBrowser);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}

QTextDocument* ReportViewer::document() const {
    return txtResumo->document();
}

void ReportViewer::print(QPrinter& printer) const {
    txtResumo->document()->print(&printer);
}

void ReportViewer::printClick() {
    QPrinter printer(QPrinter::HighResolution);
    // The print job is named after the file without its last suffix, e.g. "resumo.html" gives
    // "resumo".
    printer.setDocName(QFileInfo(reportPath_).completeBaseName());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir o Resumo da Entrega"));
    // Printing happens only when the operator accepts the dialog.
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

void ReportViewer::openInBrowser() {
    // The guard keeps a click from calling an empty opener.
    if (openFile_)
        openFile_(reportPath_);
}
