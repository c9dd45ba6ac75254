#pragma once

#include <QDialog>
#include <vector>

#include "app/ErrorLog.h"
#include "output/LayoutCheck.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;
struct FieldLayout;
struct FileLayout;

// The error log of a generated file as a table, and under it the record of the file that the
// selected error points at (by its sequence number), with a column ruler, so the operator sees
// the data that caused it. The findings of the layout check follow the log's lines in the same
// table, each showing the record of its line. The field the error names is marked in the record
// with the columns the court's layout gives it, scrolled into view and named with its position
// and width.
class TFrmErros : public QDialog {
    Q_OBJECT
public:
    TFrmErros(const QString& logPath, const QString& filePath, bool planning,
              QWidget* parent = nullptr, std::vector<Finding> findings = {});

    const std::vector<ErrorLog::Entry>& entries() const { return entries_; }
    const std::vector<Finding>& findings() const { return findings_; }
    // The table row of finding `index`: after the log's lines.
    int findingRow(int index) const { return int(entries_.size()) + index; }
    // Shows the record of the error in row `row` of the table.
    void selectError(int row);
    QString recordText() const;
    // The layout's field the shown record is marked at; null when nothing is marked.
    const FieldLayout* markedField() const { return marked_; }

private:
    void showRecord(int row);
    void showFinding(const Finding& f);
    const FieldLayout* layoutField(const QString& recordType, const QString& name) const;
    // Shows the ruler and the record, the field's columns marked; returns the label's words
    // for the field.
    QString showMarked(const QString& record, const FieldLayout* field);
    QString filePath_;
    bool planning_;
    std::vector<ErrorLog::Entry> entries_;
    std::vector<Finding> findings_;
    const FileLayout* layout_ = nullptr;
    const FieldLayout* marked_ = nullptr;
    QTableWidget* tblErros = nullptr;
    QLabel* lblRegistro = nullptr;
    QPlainTextEdit* edtRegistro = nullptr;
};
