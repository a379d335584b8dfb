/*
 * Print dialog for the jobs of one note: the shared panel, without the any-printer entry, plus a
 * choice of list rows. accept builds the 1-based rows from the checked choice. It keeps the dialog
 * open on a bad range or bad copies, and Rows is filled only when it closes with OK.
 */
#include "print/ui/DlgBatchPrint.h"

#include "platform/Prompt.h"
#include "print/PrintJobRange.h"
#include "print/ui/BatchPrintPanel.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgBatchPrint::CDlgBatchPrint(const CPrinterInfo& printers, int printType, int rowCount,
                               const QList<int>& selected, QWidget* parent)
    : QDialog(parent), m_rowCount(rowCount), m_selected(selected),
      m_panel(new CBatchPrintPanel(printers, printType, false, this)),
      m_all(new QRadioButton(QStringLiteral("全部"), this)),
      m_selectedRadio(new QRadioButton(QStringLiteral("选定内容"), this)),
      m_rangeRadio(new QRadioButton(QStringLiteral("指定范围"), this)), m_range(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("打印"));
    m_all->setChecked(true);
    // "Selected" can only be chosen when the list has a selection.
    m_selectedRadio->setEnabled(!selected.isEmpty());
    m_range->setEnabled(false);
    // The range text is editable only while its radio button is checked.
    connect(m_rangeRadio, &QRadioButton::toggled, m_range, &QLineEdit::setEnabled);

    auto* rangeBox = new QGroupBox(QStringLiteral("打印范围"), this);
    auto* grid = new QGridLayout(rangeBox);
    grid->addWidget(m_all, 0, 0);
    grid->addWidget(m_selectedRadio, 1, 0);
    grid->addWidget(m_rangeRadio, 2, 0);
    grid->addWidget(m_range, 2, 1);
    auto* hint = new QLabel(QStringLiteral("请填写行号或用逗号分隔的行号范围\n（例如：1,3,5-12）"), this);
    grid->addWidget(hint, 3, 0, 1, 2);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CDlgBatchPrint::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgBatchPrint::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addWidget(rangeBox);
    layout->addWidget(box);
}

BatchPrintOptionsStruct CDlgBatchPrint::Options() const {
    return m_panel->Options();
}

void CDlgBatchPrint::accept() {
    QList<int> rows;
    if (m_rangeRadio->isChecked()) {
        // Parse is given the row count as the upper bound. On failure the range field gets focus
        // and the dialog stays open.
        if (!CPrintJobRange::Parse(m_range->text(), m_rowCount, rows)) {
            Prompt().Message(QStringLiteral("指定打印范围格式错误。"));
            m_range->setFocus();
            return;
        }
    } else if (m_selectedRadio->isChecked()) {
        rows = m_selected;
        // The selected rows are sorted ascending so they print in list order whatever order they
        // were picked in. Duplicates are not removed here.
        std::sort(rows.begin(), rows.end());
    } else {
        for (int r = 1; r <= m_rowCount; ++r)
            rows << r;
    }
    // Copies are checked after the range, so a range error is reported first. m_rows is left
    // unchanged when either check refuses.
    if (!m_panel->CheckCopies())
        return;
    m_rows = rows;
    QDialog::accept();
}
