/*
 * Sets up a table view for the maintenance windows and switches it between row browsing and
 * single-cell editing, passing editor commits and discards to its delegate. fitToContents widens
 * the columns to their contents and grows the enclosing window to match.
 */
#include "gui/DataGrid.h"

#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "gui/GridDelegate.h"

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), delegate_(new GridDelegate(this)) {
    setObjectName(QStringLiteral("DBGrid1"));
    setItemDelegate(delegate_);
    setAlternatingRowColors(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setEditing(false);
}

void DataGrid::setEditing(bool editing) {
    // Leaving edit mode first commits an open editor, so its text is kept when the edit triggers
    // turn off.
    if (!editing)
        commitPendingEdit();
    editing_ = editing;
    setSelectionBehavior(editing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
    // The current cell's selection is redone for the new behaviour: the whole row while browsing,
    // the single cell while editing.
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()) {
        selectionModel()->select(
            current, editing ? QItemSelectionModel::ClearAndSelect
                             : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void DataGrid::fitToContents() {
    // The cell's text is drawn inside a margin the hint of the style does not always count.
    constexpr int kMargin = 8;
    // needed adds the row header, each visible column with its margin, both frame sides and a
    // scroll bar's width. Example: columns fitting 100 and 60 become 108 and 68, giving 176 before
    // the header, frame and bar.
    int needed = verticalHeader()->isVisible() ? verticalHeader()->sizeHint().width() : 0;
    for (int c = 0; c < horizontalHeader()->count(); ++c) {
        if (isColumnHidden(c))
            continue;
        resizeColumnToContents(c);
        setColumnWidth(c, columnWidth(c) + kMargin);
        needed += columnWidth(c);
    }
    needed += 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    QWidget* top = window();
    // Nothing is resized when the grid is its own window or the window has no layout. The window
    // only grows, and never beyond the screen's available width.
    if (top == this || !top->layout())
        return;
    const QMargins m = top->layout()->contentsMargins();
    const int wanted = needed + m.left() + m.right();
    const int room = top->screen() ? top->screen()->availableGeometry().width() : wanted;
    if (wanted > top->width())
        top->resize(std::min(wanted, room), top->height());
}

void DataGrid::commitPendingEdit() {
    delegate_->commitOpenEditor();
}

void DataGrid::discardPendingEdit() {
    delegate_->discardOpenEditor();
}
