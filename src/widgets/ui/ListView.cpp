/*
 * Builds a table view over a CListModel, a tool bar of common commands, a search box feeding the
 * model, and a footer table that shows the model's last row as a totals line. Header clicks, drags
 * and resizes go to the model, which owns column order, widths and sort. A model reset comes back
 * through ApplyWidths, which puts widths and the sort indicator onto the header with m_applying
 * set, so the header's own signals do not echo them into the model. Column settings are loaded
 * from an optional store in SetColumns and saved on every SettingsChanged. Print, preview and
 * export all take the table from ShownTable, which the list's own callback may finish.
 */
#include "widgets/ui/ListView.h"

#include "platform/Prompt.h"
#include "widgets/ListColumnStore.h"
#include "widgets/ListModel.h"
#include "widgets/ListPrinter.h"
#include "widgets/ListRowSource.h"
#include "widgets/ListTotalProxy.h"
#include "widgets/WaitWindow.h"
#include "widgets/ui/DlgListColumns.h"
#include "widgets/ui/DlgListFilter.h"
#include "widgets/ui/ThemeIcon.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One name for the whole program, copied into each list when it is constructed; changing it later
// leaves lists already built unchanged.
QString g_defaultPreparer;
} // namespace

void CListView::SetDefaultPreparer(const QString& name) {
    g_defaultPreparer = name;
}

CListView::CListView(QWidget* parent)
    : QWidget(parent), m_model(new CListModel(this)), m_table(new QTableView), m_footer(new QTableView),
      m_toolBar(new QToolBar), m_search(new QLineEdit), m_preparer(g_defaultPreparer) {
    setObjectName("ListView");
    m_table->setObjectName("ListTable");
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    // With a font 16 pixels high rows are 24 pixels; the footer copies this height so its totals
    // row matches.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &CListView::HeaderMenu);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        const ListColumnStruct& c = m_model->ShownColumn(section);
        // Only a column marked ascending (sortType 1 with sort 1) is sorted descending; every
        // other column, including one marked descending, is sorted ascending.
        const bool ascending = !(c.sortType == 1 && c.sort == 1);
        m_model->sort(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // Moving the section back below emits sectionMoved again; the flag makes this lambda ignore
    // that second call.
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_applying)
            return;
        // The model takes the new order; the header goes back to showing columns in model order.
        m_applying = true;
        // Without this undo the header's visual order would drift from its logical order, and the
        // section numbers passed to ShownColumn elsewhere would name the wrong column.
        m_table->horizontalHeader()->moveSection(to, from);
        m_applying = false;
        m_model->MoveColumn(from, to);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Widths set by ApplyWidths are skipped so a reset does not write each one back; sections
        // at or past ShownCount have no shown column to take a width.
        if (!m_applying && section < m_model->ShownCount())
            m_model->SetColumnWidth(m_model->ShownColumn(section).key, size);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &CListView::ApplyWidths);
    connect(m_model, &CListModel::SettingsChanged, this, &CListView::SaveColumns);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // SourceRow gives the row's index in the model's Rows(); it is negative for the totals
        // row, which activates nothing.
        const int row = m_model->SourceRow(index.row());
        if (row >= 0)
            emit RowActivated(row);
    });
    connect(
        m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { emit CurrentRowChanged(m_model->SourceRow(current.row())); });

    // The footer shows the model's last row through a proxy, in step with the table's columns and scrolling.
    auto* totals = new CListTotalProxy(this);
    totals->setSourceModel(m_model);
    m_footer->setObjectName("ListFooter");
    m_footer->setModel(totals);
    m_footer->horizontalHeader()->hide();
    m_footer->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_footer->verticalHeader()->setDefaultSectionSize(m_table->verticalHeader()->defaultSectionSize());
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setSelectionMode(QAbstractItemView::NoSelection);
    m_footer->setFocusPolicy(Qt::NoFocus);
    // One row plus the frame on top and bottom, so the footer never scrolls vertically.
    m_footer->setFixedHeight(m_footer->verticalHeader()->defaultSectionSize() + 2 * m_footer->frameWidth());
    // The footer's own bar is hidden, so the table's horizontal scrolling drives it to keep the
    // columns aligned.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(header, &QHeaderView::sectionResized, m_footer,
            [this](int section, int, int size) { m_footer->setColumnWidth(section, size); });
    connect(header, &QHeaderView::geometriesChanged, this, &CListView::UpdateFooter);
    // A change of the vertical range can show or hide the table's scroll bar, which changes the
    // gap the footer needs on its right.
    connect(m_table->verticalScrollBar(), &QScrollBar::rangeChanged, this, &CListView::UpdateFooter);

    BuildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_table, 1);
    auto* footerRow = new QHBoxLayout;
    footerRow->setSpacing(0);
    footerRow->addWidget(m_footer, 1);
    m_footerGap = new QWidget;
    footerRow->addWidget(m_footerGap);
    layout->addLayout(footerRow);
    // Sets the footer's visibility for the model as it stands before any rows are loaded.
    UpdateFooter();
}

void CListView::UpdateFooter() {
    // Header signals can reach this during construction, before the gap widget exists.
    if (!m_footerGap)
        return;
    const bool total = m_model->HasTotalRow();
    m_footer->setVisible(total);
    m_footerGap->setVisible(total);
    // The row hidden for an earlier total may hold a record now.
    if (m_hiddenTotal >= 0)
        m_table->setRowHidden(m_hiddenTotal, false);
    m_hiddenTotal = -1;
    if (!total)
        return;
    // In the table the total row is hidden: the footer shows it.
    m_hiddenTotal = m_model->rowCount() - 1;
    m_table->setRowHidden(m_hiddenTotal, true);
    m_footer->verticalHeader()->setFixedWidth(m_table->verticalHeader()->width());
    // Copied once here because the header may have been resized with m_applying set; the
    // sectionResized connection keeps the widths in step afterwards.
    for (int s = 0; s < m_model->columnCount(); ++s)
        m_footer->setColumnWidth(s, m_table->horizontalHeader()->sectionSize(s));
    // Room for the table's vertical scroll bar, so the columns line up.
    const QScrollBar* bar = m_table->verticalScrollBar();
    // The gap matches the table's vertical scroll bar only while that bar is shown, otherwise it
    // is 0 wide.
    m_footerGap->setFixedWidth(bar->isVisible() ? bar->width() : 0);
    m_footer->horizontalScrollBar()->setValue(m_table->horizontalScrollBar()->value());
}

CListView::~CListView() {
    // The table's parts go on resizing while the widgets are torn down: nothing of theirs may reach this.
    disconnect(m_table->horizontalHeader(), nullptr, this, nullptr);
    disconnect(m_table->verticalScrollBar(), nullptr, this, nullptr);
    disconnect(m_table->selectionModel(), nullptr, this, nullptr);
}

void CListView::BuildToolBar() {
    m_toolBar->setObjectName("ListToolBar");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    // The object name set here is what HideCommonCommand matches; slot may be a member pointer or
    // a lambda.
    auto add = [this](const QString& name, const QString& text, const QString& icon, auto slot) {
        QAction* a = m_toolBar->addAction(ThemeIcon(icon), text, this, slot);
        a->setObjectName(name);
        return a;
    };
    // m_commonStart is the first common action; AddCommand inserts a list's own commands in front
    // of it.
    m_commonStart = add("list.filter", "过滤", "view-filter", &CListView::ShowFilter);
    add("list.refresh", "刷新", "view-refresh", &CListView::Refresh);
    add("list.columns", "列属性", "view-list-details", &CListView::ShowColumns);
    m_toolBar->addSeparator();
    add("list.print", "打印", "document-print", &CListView::Print);
    add("list.preview", "打印预览", "document-print-preview", &CListView::Preview);
    auto* exportMenu = new QMenu(this);
    exportMenu->addAction("导出到文本", this, [this] { Export(CListExport::Text); })
        ->setObjectName("list.export.text");
    exportMenu->addAction("导出到EXCEL", this, [this] { Export(CListExport::Xlsx); })
        ->setObjectName("list.export.xlsx");
    exportMenu->addAction("导出到HTML", this, [this] { Export(CListExport::Html); })
        ->setObjectName("list.export.html");
    QAction* exportAction = m_toolBar->addAction(ThemeIcon("document-export"), "导出");
    exportAction->setObjectName("list.export");
    exportAction->setMenu(exportMenu);
    // The export action has no slot of its own, so the button opens its menu on a plain click.
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(exportAction)))
        button->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addSeparator();
    m_search->setObjectName("ListSearch");
    m_search->setPlaceholderText("查找");
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(180);
    // The model gets the search text on every keystroke, including an empty one when the box is
    // cleared.
    connect(m_search, &QLineEdit::textChanged, m_model, &CListModel::SetSearchText);
    m_toolBar->addWidget(m_search);
}

void CListView::AddCommand(QAction* action) {
    m_toolBar->insertAction(m_commonStart, action);
    // After the first own command is added, m_commonStart sits at index 1, and a separator goes
    // between that command and the common ones.
    if (m_commonStart == m_toolBar->actions().value(1))
        m_toolBar->insertSeparator(m_commonStart);
}

void CListView::HideCommonCommand(const QString& name) {
    // Hides every action carrying that name; an unknown name does nothing.
    for (QAction* a : m_toolBar->actions()) {
        if (a->objectName() == name)
            a->setVisible(false);
    }
}

void CListView::SetColumns(const ListColumns& defaults, std::unique_ptr<IListColumnStore> store) {
    m_defaults = defaults;
    m_store = std::move(store);
    // Without a store the defaults are used as they are; with one, the store lays this user's
    // saved settings over them.
    m_model->SetColumns(m_store ? m_store->Load(defaults) : defaults);
}

void CListView::SetRowSource(std::unique_ptr<IListRowSource> source) {
    m_source = std::move(source);
}

bool CListView::Refresh() {
    // With no row source the page loads the rows itself; true only means the request went out.
    if (!m_source) {
        emit RefreshRequested();
        return true;
    }
    QString error;
    bool ok = false;
    {
        CWaitScope wait(QStringLiteral("正在读取数据，请稍候……"));
        ok = m_model->Load(*m_source, error);
    }
    if (!ok)
        Prompt().Message(QStringLiteral("读取数据失败：%1").arg(error), Prompt().DefaultCaption(),
                         PromptIcon::Error);
    return ok;
}

void CListView::ApplyWidths() {
    m_applying = true;
    QHeaderView* header = m_table->horizontalHeader();
    // Clearing first leaves no indicator when no shown column is marked as sorted.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    for (int s = 0; s < m_model->ShownCount(); ++s) {
        const ListColumnStruct& c = m_model->ShownColumn(s);
        // A width below 20, including 0, becomes 20 so no column shrinks to nothing.
        header->resizeSection(s, qMax(20, c.width));
        // sort 1 marks the sorted column; sortType 1 means ascending and 2 descending, and any
        // other combination shows no indicator.
        if (c.sortType == 1 && c.sort == 1)
            header->setSortIndicator(s, Qt::AscendingOrder);
        else if (c.sortType == 2 && c.sort == 1)
            header->setSortIndicator(s, Qt::DescendingOrder);
    }
    m_applying = false;
    // The resizes above ran with m_applying set, so the footer widths are copied here.
    UpdateFooter();
}

void CListView::SaveColumns() {
    // Without a store nothing is saved and nothing is shown.
    if (m_store && !m_store->Save(m_model->Columns()))
        Prompt().Message(QStringLiteral("保存列属性失败。"));
}

void CListView::HeaderMenu(const QPoint& pos) {
    QMenu menu(this);
    // Hidden columns are listed too, checked by their visibility; the toggle names the column by
    // key, since its position can change.
    for (const ListColumnStruct& c : m_model->Columns()) {
        QAction* a = menu.addAction(c.caption);
        a->setCheckable(true);
        a->setChecked(c.visible);
        const QString key = c.key;
        connect(a, &QAction::toggled, this, [this, key](bool on) { m_model->SetColumnVisible(key, on); });
    }
    menu.addSeparator();
    menu.addAction("列属性...", this, &CListView::ShowColumns);
    menu.addAction("重置列属性", this, &CListView::ResetColumns);
    menu.exec(m_table->horizontalHeader()->mapToGlobal(pos));
}

int CListView::CurrentSourceRow() const {
    return m_model->SourceRow(m_table->currentIndex().row());
}

void CListView::ShowFilter() {
    // The dialog edits a copy of all columns; the model takes the result only when the dialog is
    // accepted.
    CDlgListFilter dialog(m_model->Columns(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_model->ApplyColumns(dialog.Columns());
}

void CListView::ShowColumns() {
    CDlgListColumns dialog(m_model->Columns(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_model->ApplyColumns(dialog.Columns());
}

void CListView::ResetColumns() {
    // A failed store reset leaves the current columns untouched; without a store only the model
    // goes back to the defaults.
    if (m_store && !m_store->Reset()) {
        Prompt().Message(QStringLiteral("重置列属性失败。"));
        return;
    }
    m_model->ApplyColumns(m_defaults);
    Prompt().Message(QStringLiteral("重置列属性成功。"));
}

QString CListView::PreparedBy() const {
    return QStringLiteral("制表人：%1").arg(m_preparer);
}

ListTableStruct CListView::ShownTable() const {
    ListTableStruct table = m_model->Table(m_title, PreparedBy());
    // The finish callback is optional and works on the model's table after it is built, before
    // print or export see it.
    if (m_finish)
        m_finish(table);
    return table;
}

void CListView::PrintTo(QPrinter& printer) const {
    const ListTableStruct table = ShownTable();
    CListPrinter(table).Print(printer);
}

void CListView::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CListView::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle("打印预览");
    // Each paint request builds the table again from the current model and callback.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    dialog.exec();
}

bool CListView::Export(CListExport::Kind kind) {
    const QString path = Prompt().ChooseSaveFile(QStringLiteral("导出"), CListExport::Filter(kind), m_title);
    // An empty path means the file dialog was cancelled: nothing is written and false is returned.
    return !path.isEmpty() && ExportTo(kind, path);
}

bool CListView::ExportTo(CListExport::Kind kind, const QString& path) {
    QString error;
    bool ok = false;
    {
        CWaitScope wait(QStringLiteral("正在导出，请稍候……"));
        // ShownTable is built inside the wait scope, so the time spent building the table is
        // covered by the wait window too.
        ok = CListExport::Write(ShownTable(), kind, path, error);
    }
    if (ok)
        Prompt().Message(QStringLiteral("导出完成。"));
    else
        Prompt().Message(QStringLiteral("导出失败：%1").arg(error), Prompt().DefaultCaption(),
                         PromptIcon::Error);
    return ok;
}
