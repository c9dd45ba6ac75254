/*
 * Edits the entities' CODAUDESP column through EntityColumnWindow, passing it the title and the
 * strings "CODAUDESP" and "Poder". A "Pesquisa" button, or F1 on the grid, opens the power search,
 * and the chosen power goes into the current row only while editing.
 */
#include "gui/TFrmRelac.h"

#include <QKeyEvent>
#include <QPushButton>

#include "gui/DataGrid.h"
#include "gui/Dialogs.h"
#include "gui/TFrmPesPoder.h"
#include "gui/WindowParts.h"

TFrmRelac::TFrmRelac(QWidget* parent, Database& database)
    : EntityColumnWindow(parent, database, QStringLiteral("Relacionamento entre Entidade e Poder"),
                         QStringLiteral("CODAUDESP"), QStringLiteral("Poder")) {
    setObjectName(QStringLiteral("FrmRelac"));
    pesquisa_ = WindowParts::button(this, QStringLiteral("Pesquisa"),
                                    QStringLiteral("Pesquisa Poder (F1)"));
    connect(pesquisa_, &QPushButton::clicked, this, &TFrmRelac::pesquisar);
    setEditingControl(pesquisa_);
    grid()->installEventFilter(this);
}

bool TFrmRelac::eventFilter(QObject* watched, QEvent* event) {
    // F1 on the grid is consumed even when the button is disabled, so the grid never handles that
    // key itself.
    if (watched == grid() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (pesquisa_->isEnabled())
            pesquisa_->click();
        return true;
    }
    return EntityColumnWindow::eventFilter(watched, event);
}

void TFrmRelac::pesquisar() {
    std::optional<QString> chosen;
    {
        // The search dialog lives only inside this block, so it is gone before any message or edit
        // follows.
        TFrmPesPoder search(this, database());
        search.start();
        search.exec();
        chosen = search.chosenPower();
    }
    if (!chosen)
        return;
    // The search still opens outside editing; only then is a chosen power refused with an error.
    if (!isEditing()) {
        Dialogs::error(this, QStringLiteral("O campo 'CODAUDESP' não pode ser modificado."));
        return;
    }
    setCurrentValue(*chosen);
}
