#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class TFrmPrincipal;

// Pictures of the program's windows for the guide and for layout checks, taken by the program
// itself: the main window once connected, optionally after a run with the choices given, or one of
// the windows it opens, by name.
class WindowGrab {
public:
    struct Request {
        QString window;  // empty: the main window; otherwise one of names()
        bool gerar = false;
        QString orgao;  // the entity's CODAUDESP, as the command line takes it
        QString mes;    // 1..12
        QString saida;  // output folder
        // "erros": the list line whose viewer is opened; empty: the first with a blocking finding,
        // else the first with a finding, else the first with an error log.
        QString arquivo;
    };

    struct Result {
        QImage image;
        QString windowClass;  // the class of the window grabbed
        QString error;        // why there is no picture; empty when there is one
    };

    // "parametros-orgao", "parametros-munic", "tipo", "relacionamento", "pesquisa-poder", "erros",
    // "resumo" (the last two need a run).
    static QStringList names();
    // What is wrong with the request, in the operator's words; empty when it can be taken.
    static QString validate(const Request& request);

    // Over a main window that has connected: runs when asked, then opens the named window (left
    // open, owned by the main window) and takes its picture.
    static Result take(TFrmPrincipal& main, const Request& request, const QString& iniPath);

private:
    static QString runFromWindow(TFrmPrincipal& main, const Request& request);
    static Result grabOpened(TFrmPrincipal& main, const Request& request, const QString& iniPath);
};
