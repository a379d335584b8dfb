/*
 * Print dialog for several notes at once: a grid with one row per note showing its name, its
 * record count and an editable range cell, the interleave and paper-reminder options, and the
 * shared panel with the any-printer entry. The paper shown is that of the note in the grid's
 * current row. SetLookUp wraps the note-level lookup with CurrentNote, and each change of the
 * current cell calls UpdatePaper. accept parses every range into m_rows, one list per note in note
 * order.
 */
#include "print/ui/DlgBatchPrintNotes.h"

#include "platform/Prompt.h"
#include "print/PrintJobRange.h"
#include "print/ui/BatchPrintPanel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgBatchPrintNotes::CDlgBatchPrintNotes(const CPrinterInfo& printers, int printType,
                                         const QList<NoteRowStruct>& notes, QWidget* parent)
    : QDialog(parent), m_notes(notes), m_panel(new CBatchPrintPanel(printers, printType, true, this)),
      m_grid(new QTableWidget(int(notes.size()), 3, this)),
      m_interleave(new QCheckBox(QStringLiteral("交叉打印"), this)),
      m_reminder(new QCheckBox(QStringLiteral("切换票据时提醒换纸"), this)) {
    setWindowTitle(QStringLiteral("打印"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("票据"), QStringLiteral("记录数"), QStringLiteral("打印范围")});
    for (int r = 0; r < notes.size(); ++r) {
        auto* name = new QTableWidgetItem(notes[r].noteName);
        // Name and count are read-only, so only the range column can be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        auto* count = new QTableWidgetItem(QString::number(notes[r].rowCount));
        count->setFlags(count->flags() & ~Qt::ItemIsEditable);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, name);
        m_grid->setItem(r, 1, count);
        m_grid->setItem(r, 2, new QTableWidgetItem);
    }
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // As high as its rows need, up to a scrolling list for many notes.
    int height = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    for (int r = 0; r < notes.size(); ++r)
        height += m_grid->rowHeight(r);
    m_grid->setFixedHeight(qMin(240, height));
    // Starting on the first note's range cell gives the lookup a note as soon as it is set.
    if (!notes.isEmpty())
        m_grid->setCurrentCell(0, 2);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { m_panel->UpdatePaper(); });

    auto* hint = new QLabel(
        QStringLiteral("打印范围：空为全部；请填写行号或用逗号分隔的行号范围\n（例如：1,3,5-12）"), this);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_interleave);
    checks->addWidget(m_reminder);
    checks->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CDlgBatchPrintNotes::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgBatchPrintNotes::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(hint);
    layout->addLayout(checks);
    layout->addWidget(m_panel);
    layout->addWidget(box);
    resize(560, 0);
}

QString CDlgBatchPrintNotes::CurrentNote() const {
    const int row = m_grid->currentRow();
    // currentRow is -1 when no cell is current, which gives an empty note ID.
    return row >= 0 && row < m_notes.size() ? m_notes[row].noteId : QString();
}

void CDlgBatchPrintNotes::SetLookUp(LookUp lookUp) {
    m_lookUp = std::move(lookUp);
    // The wrapper answers -1 when there is no current note or no lookup, and the panel shows that
    // as parameters not found. m_lookUp is read at each call, so a later SetLookUp takes effect at
    // once.
    m_panel->SetLookUp([this](int printType, bool sideways, const QString& printer, PrinterParamStruct& p) {
        const QString note = CurrentNote();
        return note.isEmpty() || !m_lookUp ? -1 : m_lookUp(note, printType, sideways, printer, p);
    });
}

BatchPrintOptionsStruct CDlgBatchPrintNotes::Options() const {
    BatchPrintOptionsStruct o = m_panel->Options();
    o.interleave = m_interleave->isChecked();
    o.paperReminder = m_reminder->isChecked();
    return o;
}

void CDlgBatchPrintNotes::accept() {
    QList<QList<int>> all;
    for (int r = 0; r < m_notes.size(); ++r) {
        // An empty cell means all rows from 1 to the note's count; a count of 0 gives an empty
        // list. The first bad range gets focus and keeps the dialog open, and nothing is stored.
        const QString text = m_grid->item(r, 2)->text().trimmed();
        QList<int> rows;
        if (text.isEmpty()) {
            for (int i = 1; i <= m_notes[r].rowCount; ++i)
                rows << i;
        } else if (!CPrintJobRange::Parse(text, m_notes[r].rowCount, rows)) {
            Prompt().Message(QStringLiteral("指定打印范围格式错误。"));
            m_grid->setCurrentCell(r, 2);
            return;
        }
        all << rows;
    }
    // Copies are checked only after every range has parsed, so m_rows is set only when both checks
    // pass.
    if (!m_panel->CheckCopies())
        return;
    m_rows = all;
    QDialog::accept();
}
