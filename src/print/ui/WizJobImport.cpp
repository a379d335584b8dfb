/*
 * Runs a two-page import wizard for one note's print jobs. The constructor loads the note's
 * template parts, and the data page reads the file with its chosen heading row when the user moves
 * on. The mapping page then lists each part with a combo of the file's headings, proposing matches
 * by name. Preview shows how the first data rows would be normalised. Accepting hands the rows,
 * heading index and mapping to the import flow, and the wizard stays open when that import returns
 * a negative result.
 */
#include "print/ui/WizJobImport.h"

#include "billform/Formex.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "print/JobImportFlow.h"
#include "print/NotePrintLoader.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWizardPage>

namespace {
// Upper bound on data rows shown by Preview; fewer appear when the file ends sooner.
constexpr int kPreviewRows = 10;

// Display name for a part's data type code; any code other than 1 to 4 falls to the default name.
QString typeName(int dataType) {
    switch (dataType) {
    case 1:
        return QStringLiteral("数值");
    case 2:
        return QStringLiteral("日期");
    case 3:
        return QStringLiteral("数字");
    case 4:
        return QStringLiteral("金额");
    default:
        return QStringLiteral("文本");
    }
}
} // namespace

CWizJobImport::CWizJobImport(const QString& noteId, NotePrintEnvStruct env, QWidget* parent)
    : QWizard(parent), m_noteId(noteId), m_env(std::move(env)), m_file(new QLineEdit),
      m_headingRow(new QSpinBox), m_mapping(new QTableWidget), m_preview(new QTableWidget) {
    setWindowTitle(QStringLiteral("批量打印导入向导"));
    setWizardStyle(QWizard::ClassicStyle);
    setButtonText(QWizard::BackButton, QStringLiteral("< 上一步"));
    setButtonText(QWizard::NextButton, QStringLiteral("下一步 >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("导入"));
    setButtonText(QWizard::CancelButton, QStringLiteral("取消"));

    NotePrintContextStruct ctx;
    CFormex formex;
    // When the note cannot be loaded, m_parts stays empty and ReadFile later refuses every file
    // with a message, so the user cannot reach the mapping page.
    if (NotePrintLoader::Load(noteId, NoteScratch::kPartList, m_env, ctx, formex))
        m_parts = CJobImportFlow::Parts(formex);

    auto* filePage = new QWizardPage;
    filePage->setTitle(QStringLiteral("选择数据文件"));
    filePage->setSubTitle(
        QStringLiteral("CSV 文本文件（UTF-8 或 GB18030）或 Excel 工作簿（.xlsx，第一张工作表）。"));
    auto* browse = new QPushButton(QStringLiteral("浏览..."));
    connect(browse, &QPushButton::clicked, this, &CWizJobImport::Browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    // The 1-based heading row; ReadFile also checks it against the actual row count.
    m_headingRow->setRange(1, 1000);
    auto* fileForm = new QFormLayout(filePage);
    fileForm->addRow(QStringLiteral("数据文件："), fileRow);
    fileForm->addRow(QStringLiteral("标题所在行："), m_headingRow);
    addPage(filePage);

    auto* mapPage = new QWizardPage;
    mapPage->setTitle(QStringLiteral("指定部件对应的数据列"));
    mapPage->setSubTitle(QStringLiteral("与部件同名的列已对应；没有对应列的部件取模板中的值。"));
    m_mapping->setColumnCount(3);
    m_mapping->setHorizontalHeaderLabels(
        {QStringLiteral("部件"), QStringLiteral("数据类型"), QStringLiteral("数据列")});
    m_mapping->verticalHeader()->setVisible(false);
    m_mapping->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_preview->verticalHeader()->setVisible(true);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* preview = new QPushButton(QStringLiteral("预览"));
    connect(preview, &QPushButton::clicked, this, &CWizJobImport::Preview);
    auto* mapLayout = new QVBoxLayout(mapPage);
    mapLayout->addWidget(m_mapping, 3);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(new QLabel(QStringLiteral("前 %1 行数据的导入结果：").arg(kPreviewRows)));
    previewRow->addStretch();
    previewRow->addWidget(preview);
    mapLayout->addLayout(previewRow);
    mapLayout->addWidget(m_preview, 2);
    addPage(mapPage);
    resize(720, 560);
}

void CWizJobImport::Browse() {
    const QString file = Prompt().ChooseOpenFile(
        QStringLiteral("选择数据文件"), QStringLiteral("数据文件 (*.csv *.txt *.xlsx);;所有文件 (*)"));
    if (!file.isEmpty())
        m_file->setText(file);
}

// Checks run in order (parts, file, heading row), and each failure shows its message and leaves
// the earlier m_rows and m_heading untouched. Example: heading row 1 on a 20-row file stores
// m_heading 0.
bool CWizJobImport::ReadFile(const QString& file, int headingRow) {
    if (m_parts.isEmpty()) {
        Prompt().Message(QStringLiteral("票据模板没有可导入的部件。"));
        return false;
    }
    QString error;
    QList<QStringList> rows;
    // A blank or whitespace-only name is refused without calling the reader; the message shows the
    // reader's error, or the file name when the reader gave none.
    if (file.trimmed().isEmpty() || !CTableReader::ReadFile(file, rows, &error)) {
        Prompt().Message(QStringLiteral("不能读取数据文件：") + (error.isEmpty() ? file : error),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
        return false;
    }
    if (headingRow < 1 || headingRow > rows.size()) {
        Prompt().Message(QStringLiteral("标题所在行超出了文件的行数。"));
        return false;
    }
    m_rows = rows;
    m_heading = headingRow - 1;
    ShowMapping();
    return true;
}

// Rebuilds one mapping row per part, in template order. Column 2 holds a combo whose item data is
// the heading, with an empty value meaning the part is not imported.
void CWizJobImport::ShowMapping() {
    const QStringList headings = m_rows.value(m_heading);
    QStringList names;
    for (const auto& p : m_parts)
        names << p.first;
    const QMap<QString, QString> proposed = CJobImportFlow::ProposeMapping(headings, names);
    m_mapping->setRowCount(int(m_parts.size()));
    for (int r = 0; r < m_parts.size(); ++r) {
        auto* part = new QTableWidgetItem(m_parts[r].first);
        part->setFlags(part->flags() & ~Qt::ItemIsEditable);
        auto* type = new QTableWidgetItem(typeName(m_parts[r].second));
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        m_mapping->setItem(r, 0, part);
        m_mapping->setItem(r, 1, type);
        auto* column = new QComboBox;
        column->addItem(QStringLiteral("（不导入）"), QString());
        // Blank headings are left out, so such columns cannot be mapped.
        for (const QString& h : headings)
            if (!h.trimmed().isEmpty())
                column->addItem(h, h);
        // Selects the heading proposed for this part. If several headings propose the same part,
        // the one last in key order stays selected.
        for (auto it = proposed.cbegin(); it != proposed.cend(); ++it)
            if (it.value() == m_parts[r].first)
                column->setCurrentIndex(column->findData(it.key()));
        m_mapping->setCellWidget(r, 2, column);
    }
    // The old preview no longer matches the new file or mapping, so it is emptied until Preview is
    // pressed again.
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
}

// Keyed by heading, so a heading chosen for two parts keeps only the part of the later row. Rows
// left at the not-imported entry add nothing.
QMap<QString, QString> CWizJobImport::Mapping() const {
    QMap<QString, QString> mapping;
    for (int r = 0; r < m_mapping->rowCount(); ++r) {
        const auto* column = qobject_cast<QComboBox*>(m_mapping->cellWidget(r, 2));
        const QString heading = column ? column->currentData().toString() : QString();
        if (!heading.isEmpty())
            mapping.insert(heading, m_mapping->item(r, 0)->text());
    }
    return mapping;
}

void CWizJobImport::Preview() {
    const QMap<QString, QString> mapping = Mapping();
    // QMap keys come out sorted, so preview columns follow heading order rather than template
    // order; each caption is the part name.
    const QStringList headings = mapping.keys();
    const QList<int> columns = CTableReader::Columns(m_rows.value(m_heading), headings);
    m_preview->clear();
    m_preview->setColumnCount(int(headings.size()));
    QStringList captions;
    for (const QString& h : headings)
        captions << mapping.value(h);
    m_preview->setHorizontalHeaderLabels(captions);
    // Example: 25 rows with m_heading 2 gives last = min(25, 13) = 13, showing file rows 3 to 12.
    // When the heading is the last row, qMax keeps the row count at 0.
    const int last = qMin(int(m_rows.size()), m_heading + 1 + kPreviewRows);
    m_preview->setRowCount(qMax(0, last - m_heading - 1));
    for (int r = m_heading + 1; r < last; ++r) {
        for (int c = 0; c < headings.size(); ++c) {
            // The data type of the part mapped to this heading, or 0 when no part matches.
            int type = 0;
            for (const auto& p : m_parts)
                if (p.first == mapping.value(headings[c]))
                    type = p.second;
            // A heading not found in the heading row gives an empty cell.
            const QString cell = columns[c] >= 0 ? m_rows[r].value(columns[c]) : QString();
            QString value;
            QString why;
            auto* item = new QTableWidgetItem;
            if (CJobImportFlow::Normalise(type, cell, value, &why)) {
                item->setText(value);
            } else {
                item->setText(cell);
                item->setForeground(Qt::red);
                item->setToolTip(why);
            }
            m_preview->setItem(r - m_heading - 1, c, item);
        }
    }
    m_preview->resizeColumnsToContents();
}

bool CWizJobImport::validateCurrentPage() {
    // Page 0 is the file page: the wizard advances only when the file reads and the mapping is
    // built.
    if (currentId() == 0)
        return ReadFile(m_file->text(), m_headingRow->value());
    return QWizard::validateCurrentPage();
}

void CWizJobImport::accept() {
    // A negative result keeps the wizard open, and Imported() then returns that result.
    m_imported = CJobImportFlow(m_env).Import(m_noteId, m_rows, m_heading, Mapping());
    if (m_imported >= 0)
        QWizard::accept();
}
