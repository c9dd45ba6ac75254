/*
 * Paints cells with its own background colours in place of the style's selection, and edits them
 * in a frameless QLineEdit limited to the length the model gives under MaxLengthRole. It keeps the
 * last editor it created in editor_, a QPointer that becomes null when that editor is deleted, so
 * the window can commit or discard an open edit without going through the view.
 */
#include "gui/GridDelegate.h"

#include <QLineEdit>

QColor GridDelegate::background(int row, bool selectedOrFocused, const QColor& windowColour) {
    // Selection or focus takes priority over the row tint.
    if (selectedOrFocused)
        return QColor(255, 204, 102);
    // Row 0 is the first record: odd record numbers take the tint.
    return row % 2 == 0 ? QColor(215, 232, 227) : windowColour;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Focus counts as well, so the current cell is orange even when it is not selected.
    const bool highlighted = option->state.testFlag(QStyle::State_Selected) ||
                             option->state.testFlag(QStyle::State_HasFocus);
    option->backgroundBrush =
        background(index.row(), highlighted, option->palette.color(QPalette::Base));
    // Drawn with our own background instead of the style's selection.
    option->state &= ~QStyle::State_Selected;
    // Text is black in both roles, because the background drawn never uses the palette's
    // highlight.
    option->palette.setColor(QPalette::Text, Qt::black);
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    // A missing role or 0 gives toInt() == 0, which leaves the editor unlimited.
    const int max = index.data(MaxLengthRole).toInt();
    if (max > 0)
        e->setMaxLength(max);
    editor_ = e;
    return e;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        e->setText(index.data(Qt::EditRole).toString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // An editor left untouched that still holds the model's text writes nothing, so the
        // model's setData is not called for it.
        if (e->isModified() || e->text() != index.data(Qt::EditRole).toString())
            model->setData(index, e->text(), Qt::EditRole);
    }
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Only the tracked editor clears the pointer; any other editor is simply destroyed.
    if (editor == editor_.data())
        editor_.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::commitOpenEditor() {
    if (QLineEdit* e = editor_.data()) {
        // The text is committed before the editor is closed, so it reaches the model before the
        // editor is destroyed.
        emit commitData(e);
        emit closeEditor(e, QAbstractItemDelegate::NoHint);
    }
    editor_.clear();
}

void GridDelegate::discardOpenEditor() {
    if (QLineEdit* e = editor_.data())
        emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    editor_.clear();
}
