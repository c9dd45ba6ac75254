#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPrinter;
class QPushButton;
class QTextBrowser;
class QTextDocument;

// The delivery report of a run in a window of its own: read as the program wrote it, printed
// from here, or handed to the desktop's browser.
class ReportViewer : public QDialog {
    Q_OBJECT
public:
    // Opens a file in the desktop's application for it; false when none could be started.
    using Opener = std::function<bool(const QString& path)>;

    ReportViewer(const QString& reportPath, Opener openFile, QWidget* parent = nullptr);

    const QString& reportPath() const { return reportPath_; }
    // False when the report could not be read: the window then says why.
    bool loaded() const { return loaded_; }
    QTextDocument* document() const;

    // Prints the report on a printer already set up: the print dialog's, or a PDF file's.
    void print(QPrinter& printer) const;
    // "Imprimir...": the print dialog, then the report on the printer chosen.
    void printClick();
    // "Abrir no navegador".
    void openInBrowser();

private:
    QString reportPath_;
    Opener openFile_;
    bool loaded_ = false;
    QTextBrowser* txtResumo = nullptr;
    QPushButton* imprimir = nullptr;
    QPushButton* navegador = nullptr;
    QPushButton* fechar = nullptr;
};
