/*
 * SetUp swaps in a dialog presenter that appends each message to messages instead of showing it.
 * TearDown restores the presenter saved in previous_, so the swap lasts for one test.
 */
#include "WindowFixture.h"

#include <QHeaderView>

void WindowFixture::SetUp() {
    previous_ = Dialogs::setPresenter(
        [this](QWidget*, const Dialogs::Message& m) { messages.push_back(m); });
}

void WindowFixture::TearDown() {
    Dialogs::setPresenter(previous_);
}

void WindowFixture::expectColumnsFit(QTableView* grid) {
    QAbstractItemModel* m = grid->model();
    ASSERT_NE(m, nullptr);
    // An empty model would pass every width check, so it fails instead.
    ASSERT_GT(m->rowCount(), 0) << "nothing to fit";
    const QFontMetrics titleFont = grid->horizontalHeader()->fontMetrics();
    const QFontMetrics cellFont = grid->fontMetrics();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(grid->columnWidth(c), titleFont.horizontalAdvance(title))
            << "title " << title.toStdString();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString text = m->index(r, c).data(Qt::DisplayRole).toString();
            EXPECT_GE(grid->columnWidth(c), cellFont.horizontalAdvance(text))
                << title.toStdString() << " row " << r << ": " << text.toStdString();
        }
    }
}

// Each call replaces any earlier Conexao, destroying it through the unique_ptr.
Conexao& WindowFixture::connect() {
    conexao = std::make_unique<Conexao>(inst.iniPath());
    conexao->connect();
    return *conexao;
}
