#pragma once

#include <QDialog>
#include <vector>

#include "app/ErrorLog.h"
#include "output/LayoutCheck.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

// The error log of a generated file as a table, and under it the record of the file that the
// selected error points at (by its sequence number), with a column ruler, so the operator sees
// the data that caused it. The findings of the layout check follow the log's lines in the same
// table, each showing the record of its line.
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

private:
    void showRecord(int row);
    void showFinding(const Finding& f);
    QString filePath_;
    bool planning_;
    std::vector<ErrorLog::Entry> entries_;
    std::vector<Finding> findings_;
    QTableWidget* tblErros = nullptr;
    QLabel* lblRegistro = nullptr;
    QPlainTextEdit* edtRegistro = nullptr;
};
