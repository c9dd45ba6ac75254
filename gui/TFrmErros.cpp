/*
 * Fills one table with the error log's entries first and the layout check's findings after them,
 * so a row below entries_.size() is a log line and every later row maps to a finding through
 * findingRow(). Changing the current row runs showRecord. It either fetches the record from the
 * generated file by the entry's sequence or passes the finding to showFinding, which uses the
 * record text the finding carries. showMarked writes that text under a two-line ruler, highlights
 * the field that layoutField() finds in the file's layout, and returns the words the label
 * appends. marked_ holds what is highlighted and is reset on every row change.
 */
#include "gui/TFrmErros.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DeliveryCheck.h"
#include "app/RecordFinder.h"
#include "output/EnvironmentError.h"

namespace {

// Two lines of column numbers over a fixed-width record: tens, then units.
QString ruler(int width) {
    // Only columns that are multiples of ten get a tens digit, so each digit sits over a units 0:
    // width 12 gives nine spaces, "1" and two spaces over "123456789012"; column 100 shows 0, from
    // 100 / 10 % 10.
    QString tens, units;
    for (int col = 1; col <= width; ++col) {
        tens += col % 10 == 0 ? QString::number(col / 10 % 10) : QStringLiteral(" ");
        units += QString::number(col % 10);
    }
    return tens + u'\n' + units;
}

// The record is the third line of the pane, under the two lines of the ruler.
constexpr int kRecordBlock = 2;

}  // namespace

// layout_ is looked up by the file's name alone and may be null; layoutField then finds no field
// and nothing is marked.
TFrmErros::TFrmErros(const QString& logPath, const QString& filePath, bool planning,
                     QWidget* parent, std::vector<Finding> findings)
    : QDialog(parent),
      filePath_(filePath),
      planning_(planning),
      findings_(std::move(findings)),
      layout_(DeliveryCheck::layoutFor(QFileInfo(filePath).fileName())) {
    setObjectName(QStringLiteral("FrmErros"));
    setWindowTitle(QStringLiteral("Erros de ") + QFileInfo(filePath).fileName());
    resize(980, 560);

    tblErros = new QTableWidget(this);
    tblErros->setObjectName(QStringLiteral("tblErros"));
    tblErros->setColumnCount(6);
    tblErros->setHorizontalHeaderLabels({QStringLiteral("Registro"), QStringLiteral("Sequência"),
                                         QStringLiteral("Erro"), QStringLiteral("Descrição"),
                                         QStringLiteral("Arquivo"), QStringLiteral("Campo")});
    tblErros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblErros->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblErros->setSelectionMode(QAbstractItemView::SingleSelection);
    tblErros->verticalHeader()->setVisible(false);
    tblErros->horizontalHeader()->setStretchLastSection(true);

    lblRegistro = new QLabel(this);
    lblRegistro->setObjectName(QStringLiteral("lblRegistro"));
    edtRegistro = new QPlainTextEdit(this);
    edtRegistro->setObjectName(QStringLiteral("edtRegistro"));
    edtRegistro->setReadOnly(true);
    edtRegistro->setLineWrapMode(QPlainTextEdit::NoWrap);
    edtRegistro->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* lower = new QWidget(this);
    auto* lowerCol = new QVBoxLayout(lower);
    lowerCol->setContentsMargins(0, 0, 0, 0);
    lowerCol->addWidget(lblRegistro);
    lowerCol->addWidget(edtRegistro);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(tblErros);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* col = new QVBoxLayout(this);
    col->addWidget(splitter, 1);
    col->addWidget(close, 0, Qt::AlignRight);

    // A file whose check found something may have no log.
    if (findings_.empty() || QFileInfo::exists(logPath)) {
        // Any EnvironmentError from reading goes to the label, and the table then holds only the
        // findings.
        try {
            entries_ = ErrorLog::read(logPath);
        } catch (const EnvironmentError& e) {
            lblRegistro->setText(e.message());
        }
    }
    // Rows for the log lines and the findings are made before either is filled.
    tblErros->setRowCount(int(entries_.size() + findings_.size()));
    for (int r = 0; r < int(entries_.size()); ++r) {
        const ErrorLog::Entry& e = entries_[size_t(r)];
        // A line that did not parse keeps its whole raw text in the description column and leaves
        // the other five cells empty.
        const QStringList cells =
            e.parsed ? QStringList{e.recordType,
                                   QString::number(e.sequence),
                                   QString::number(e.code),
                                   e.description,
                                   e.table,
                                   e.field}
                     : QStringList{QString(), QString(), QString(), e.line, QString(), QString()};
        for (int c = 0; c < cells.size(); ++c)
            tblErros->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The check's findings: the line for the sequence, the severity for the error, the rule
    // and its message for the description.
    for (int i = 0; i < int(findings_.size()); ++i) {
        const Finding& f = findings_[size_t(i)];
        // The first two characters of the finding's record stand for the record type, and a line
        // of 0 or less leaves the sequence cell empty.
        const QStringList cells{
            f.record.left(2),
            f.line > 0 ? QString::number(f.line) : QString(),
            f.blocking() ? QStringLiteral("Bloqueante") : QStringLiteral("Aviso"),
            f.rule + QStringLiteral(": ") + f.message,
            QStringLiteral("Verificação"),
            f.field};
        for (int c = 0; c < cells.size(); ++c)
            tblErros->setItem(findingRow(i), c, new QTableWidgetItem(cells[c]));
    }
    tblErros->resizeColumnsToContents();
    // currentCellChanged passes the new row first, and the lambda takes only that; a cleared
    // selection passes -1, which showRecord ignores.
    connect(tblErros, &QTableWidget::currentCellChanged, this,
            [this](int row) { showRecord(row); });
    // selectError calls showRecord itself, so row 0 is shown even when setting the current cell
    // emits no change.
    if (tblErros->rowCount() > 0)
        selectError(0);
}

void TFrmErros::selectError(int row) {
    tblErros->setCurrentCell(row, 0);
    showRecord(row);
}

QString TFrmErros::recordText() const {
    return edtRegistro->toPlainText();
}

// The pane, its highlights and marked_ are cleared first, so a row that shows nothing leaves no
// stale record marked.
void TFrmErros::showRecord(int row) {
    edtRegistro->clear();
    edtRegistro->setExtraSelections({});
    marked_ = nullptr;
    // Rows from entries_.size() up to findingRow(count of findings) are findings, at index row -
    // entries_.size().
    if (row >= int(entries_.size()) && row < findingRow(int(findings_.size()))) {
        showFinding(findings_[size_t(row - int(entries_.size()))]);
        return;
    }
    if (row < 0 || row >= int(entries_.size()))
        return;
    const ErrorLog::Entry& e = entries_[size_t(row)];
    if (!e.parsed) {
        lblRegistro->setText(QStringLiteral("Linha do log fora do formato esperado."));
        return;
    }
    try {
        // The record is read from the generated file at filePath_ on each selection, not kept, and
        // planning_ is passed through to the lookup.
        const auto record = RecordFinder::findBySequence(filePath_, e.sequence, planning_);
        if (!record) {
            lblRegistro->setText(QStringLiteral("Nenhum registro com a sequência %1 em %2.")
                                     .arg(e.sequence)
                                     .arg(QFileInfo(filePath_).fileName()));
            return;
        }
        // where is empty when no layout field matched, and the label then drops its ", campo ..."
        // part.
        const QString where = showMarked(record->text, layoutField(e.recordType, e.field));
        lblRegistro->setText(QStringLiteral("Registro da sequência %1 (linha %2 de %3, %4 "
                                            "caracteres)%5:")
                                 .arg(e.sequence)
                                 .arg(record->lineNumber)
                                 .arg(QFileInfo(filePath_).fileName())
                                 .arg(record->text.size())
                                 .arg(where.isEmpty() ? QString() : QStringLiteral(", ") + where));
    } catch (const EnvironmentError& err) {
        lblRegistro->setText(err.message());
    }
}

// A finding without a record text, such as one about the file as a whole, shows only its message.
void TFrmErros::showFinding(const Finding& f) {
    const QString file = QFileInfo(filePath_).fileName();
    if (f.record.isEmpty()) {
        lblRegistro->setText(f.message);
        return;
    }
    // When no layout field matches, the label names the finding's own field, or a dash when it has
    // none.
    const QString where = showMarked(f.record, layoutField(f.record.left(2), f.field));
    lblRegistro->setText(QStringLiteral("Linha %1 de %2 (%3 caracteres), %4:")
                             .arg(f.line)
                             .arg(file)
                             .arg(f.record.size())
                             .arg(where.isEmpty()
                                      ? QStringLiteral("campo ") +
                                            (f.field.isEmpty() ? QStringLiteral("—") : f.field)
                                      : where));
}

// Gives null when the file has no layout, when the name is empty, or when the layout has no such
// record type. Names are compared without case, and the first field that matches wins.
const FieldLayout* TFrmErros::layoutField(const QString& recordType, const QString& name) const {
    if (!layout_ || name.isEmpty())
        return nullptr;
    const RecordLayout* record = layout_->record(recordType);
    if (!record)
        return nullptr;
    for (const FieldLayout& f : record->fields) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// from and to are 0-based column offsets, clamped to the record's length so a field beyond a short
// record marks a shortened or empty span instead of running onto the next line. For a field at
// position 5 with width 3 on a 6-character record, from = min(6, 4) = 4 and to = min(6, 7) = 6,
// which marks columns 5 and 6.
QString TFrmErros::showMarked(const QString& record, const FieldLayout* field) {
    edtRegistro->setPlainText(ruler(int(record.size())) + u'\n' + record);
    marked_ = field;
    if (!field)
        return QString();
    // The field's columns, in the ruler's two lines and in the record.
    const int from = std::min(int(record.size()), field->pos - 1);
    const int to = std::min(int(record.size()), field->pos - 1 + field->width);
    QTextCharFormat marker;
    marker.setBackground(QColor(255, 204, 102));
    marker.setFontWeight(QFont::Bold);
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* doc = edtRegistro->document();
    // The ruler is built with the record's width, so the same offsets land on the same columns in
    // all three blocks.
    for (int b = 0; b <= kRecordBlock; ++b) {
        const QTextBlock block = doc->findBlockByNumber(b);
        QTextCursor c(block);
        c.setPosition(block.position() + from);
        c.setPosition(block.position() + to, QTextCursor::KeepAnchor);
        marks.append({c, marker});
    }
    edtRegistro->setExtraSelections(marks);
    // Into view: its end first, then its start, so a field wider than the pane shows its start.
    const int at = doc->findBlockByNumber(kRecordBlock).position();
    QTextCursor scroll(doc);
    scroll.setPosition(at + to);
    edtRegistro->setTextCursor(scroll);
    edtRegistro->ensureCursorVisible();
    scroll.setPosition(at + from);
    edtRegistro->setTextCursor(scroll);
    edtRegistro->ensureCursorVisible();
    // The label reports the layout's position and width, not the clamped span.
    return QStringLiteral("campo %1: posição %2, tamanho %3")
        .arg(QLatin1String(field->name))
        .arg(field->pos)
        .arg(field->width);
}
