/*
 * Holds one row per entity read from the database, keeping the value read (original) and the
 * current value of the edited column side by side so that changedRows can compare them. setValue
 * checks typed text through CellText::integer and saves the row's value from before its first edit
 * as the pending one, which cancelPending restores. post and acceptChanges end the pending state,
 * and acceptChanges also makes the current values the new originals. The grid reads cells through
 * data and writes through setData, which accepts text only while the model is editable and only in
 * the edited column.
 */
#include "gui/EntityTableModel.h"

#include "gui/CellText.h"
#include "gui/GridDelegate.h"

EntityTableModel::EntityTableModel(QString column, QString columnTitle, QObject* parent)
    : QAbstractTableModel(parent),
      column_(std::move(column)),
      columnTitle_(std::move(columnTitle)) {}

void EntityTableModel::setRows(const std::vector<DbRow>& rows) {
    beginResetModel();
    rows_.clear();
    for (const DbRow& r : rows) {
        // A null column stays nullopt rather than becoming an empty string, so a null and an empty
        // value compare as different; original and value start equal, so no row counts as changed
        // right after a load.
        const DbValue& v = r.value(column_);
        const std::optional<QString> value =
            v.isNull() ? std::nullopt : std::optional<QString>(v.fieldText());
        rows_.push_back(
            Row{r.text(QStringLiteral("EMPRESA")), r.text(QStringLiteral("NOME")), value, value});
    }
    // The reset drops the pending row, whose index pointed into the rows just replaced.
    pendingRow_ = -1;
    endResetModel();
}

void EntityTableModel::setEditable(bool editable) {
    editable_ = editable;
}

bool EntityTableModel::setValue(int row, const QString& text) {
    QString error;
    const auto number = CellText::integer(text, &error);
    if (!number) {
        if (onRefused_)
            onRefused_(error);
        return false;
    }
    // The first edit on a row ends the pending state of the previous row and saves this row's
    // value before editing; later edits on the same row keep that first saved value. E.g. value 5,
    // typed 7 then 9: pendingBefore_ stays 5, and cancelPending brings back 5.
    if (pendingRow_ != row) {
        post();
        pendingRow_ = row;
        pendingBefore_ = rows_[size_t(row)].value;
    }
    // Retyping the number already held changes nothing and emits no dataChanged.
    if (rows_[size_t(row)].value != *number) {
        rows_[size_t(row)].value = *number;
        emit dataChanged(index(row, EditedColumn), index(row, EditedColumn));
    }
    return true;
}

void EntityTableModel::post() {
    pendingRow_ = -1;
}

void EntityTableModel::cancelPending() {
    if (pendingRow_ < 0)
        return;
    // The pending state is cleared before the row is restored, so the row is left with no pending
    // edit.
    const int row = std::exchange(pendingRow_, -1);
    rows_[size_t(row)].value = pendingBefore_;
    emit dataChanged(index(row, EditedColumn), index(row, EditedColumn));
}

std::vector<int> EntityTableModel::changedRows() const {
    std::vector<int> changed;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Optionals compare by presence and then by text: null against null is unchanged, and null
        // against any text is changed.
        if (rows_[i].value != rows_[i].original)
            changed.push_back(int(i));
    }
    return changed;
}

void EntityTableModel::acceptChanges() {
    for (Row& r : rows_)
        r.original = r.value;
    pendingRow_ = -1;
}

int EntityTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int EntityTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant EntityTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Row& r = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
            case 0:
                return r.empresa;
            case 1:
                return r.nome;
            default:
                // A null value shows as empty text in both the display and the edit role.
                return r.value.value_or(QString());
        }
    }
    if (role == GridDelegate::MaxLengthRole)
        return index.column() == EditedColumn ? 11 : 0;
    return {};
}

QVariant EntityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
        case 0:
            return QStringLiteral("Código");
        case 1:
            return QStringLiteral("Nome");
        default:
            return columnTitle_;
    }
}

Qt::ItemFlags EntityTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells become editable only while editing is on, and only in the edited column.
    if (editable_ && index.isValid() && index.column() == EditedColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool EntityTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags are checked again here, so a write from code outside editing or into a read-only
    // column is refused as well.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return setValue(index.row(), value.toString());
}
