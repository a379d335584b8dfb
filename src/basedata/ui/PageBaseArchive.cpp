/*
 * Drives the archive page: a category tree and a record list for one archive class, plus commands
 * for records, categories and user columns. SetClass builds the archive through CBaseFactory.
 * Refresh rebuilds the columns from the display fields and refills the tree, and the tree's
 * current node then loads the list. m_fields, m_items and the list rows share one order, so
 * selected rows and the chosen column map back to records and fields by index. With class ID 0 the
 * page shows a chooser for user-made classes and can create or delete them.
 */
#include "basedata/ui/PageBaseArchive.h"

#include "app/AppState.h"
#include "basedata/BaseArchive.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseCurType.h"
#include "basedata/BaseCustom.h"
#include "basedata/BaseFactory.h"
#include "basedata/BaseRights.h"
#include "basedata/BaseUnit.h"
#include "basedata/ui/BaseUiText.h"
#include "basedata/ui/DlgBaseClassProp.h"
#include "basedata/ui/DlgBaseColumn.h"
#include "basedata/ui/DlgBaseCurType.h"
#include "basedata/ui/DlgBaseItem.h"
#include "basedata/ui/DlgBasePick.h"
#include "basedata/ui/DlgBaseUnit.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ThemeIcon.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Tree item roles: the category ID, 0 for the root, and a flag marking nodes whose children were
// already read.
constexpr int kIdRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

// Turns the unit Type into its list text: 0, 1 and 2 give receive, pay and both, and any other
// value shows nothing.
QString unitKindText(int type) {
    switch (type) {
    case 0:
        return QStringLiteral("收款单位");
    case 1:
        return QStringLiteral("付款单位");
    case 2:
        return QStringLiteral("收款/付款");
    default:
        return QString();
    }
}
} // namespace

CPageBaseArchive::CPageBaseArchive(int classId, QWidget* parent, CAdoConnection* connection)
    : QWidget(parent), m_connection(connection ? connection : &AccountConnection()),
      m_customPage(classId == 0) {
    // Build has to come first, because SetClass looks up the commands by object name and shows or
    // hides them.
    Build();
    if (m_customPage)
        ReloadClasses(0);
    else
        SetClass(classId);
}

CPageBaseArchive::~CPageBaseArchive() = default;

int CPageBaseArchive::ClassID() const {
    return m_archive ? m_archive->ClassID() : 0;
}

// Each command is an action on the list view. Its object name, which defaults to its text, lets
// SetClass find it later.
QAction* CPageBaseArchive::Command(const QString& text, const QString& icon, void (CPageBaseArchive::*slot)(),
                                   const QString& name) {
    auto* action = new QAction(ThemeIcon(icon), text, this);
    action->setObjectName(name.isEmpty() ? text : name);
    connect(action, &QAction::triggered, this, slot);
    m_list->AddCommand(action);
    return action;
}

QTableView* CPageBaseArchive::Table() const {
    return m_list->Table();
}

void CPageBaseArchive::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    if (m_customPage) {
        top->addWidget(new QLabel(QStringLiteral("档案类别："), this));
        m_classBox = new QComboBox(this);
        m_classBox->setMinimumWidth(160);
        top->addWidget(m_classBox);
        // activated fires only on a user choice, so filling the box in ReloadClasses does not
        // switch class a second time.
        connect(m_classBox, &QComboBox::activated, this,
                [this] { SetClass(m_classBox->currentData().toInt()); });
    }
    top->addStretch();
    layout->addLayout(top);
    m_filterLabel = new QLabel(this);
    m_filterLabel->setObjectName("filterLabel");
    m_filterLabel->setStyleSheet(QStringLiteral("QLabel { color: #8a3b12; }"));
    m_filterLabel->hide();
    layout->addWidget(m_filterLabel);

    auto* splitter = new QSplitter(this);
    splitter->setObjectName("BaseArchiveSplitter");
    m_tree = new QTreeWidget(splitter);
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CPageBaseArchive::FillChildren);
    // Any change of category clears a search result and shows that category's records.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        SetFilter(QString());
        if (m_archive)
            ShowItems(m_archive->ListItems(CurrentLevel()));
    });
    m_list = new CListView(splitter);
    m_list->Table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_list, &CListView::RowActivated, this, [this] { EditItem(); });
    connect(m_list, &CListView::RefreshRequested, this, &CPageBaseArchive::Refresh);
    // A column is chosen by its header (also in an empty list) or by a cell; the user's column order may
    // differ from the fields', so the choice is kept as the field.
    auto choose = [this](int shown) {
        // Reset first, so a header or cell that matches no field leaves no column chosen.
        m_chosenColumn = -1;
        // Positions outside the shown columns are ignored; otherwise the shown column's key is
        // matched against each field's ColumnName().
        if (shown < 0 || shown >= m_list->Model()->ShownCount())
            return;
        const QString key = m_list->Model()->ShownColumn(shown).key;
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].ColumnName() == key)
                m_chosenColumn = i;
    };
    connect(m_list->Table()->horizontalHeader(), &QHeaderView::sectionClicked, this, choose);
    connect(m_list->Table()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [choose](const QModelIndex& current) { choose(current.column()); });
    // The list gets three times the tree's share of extra width.
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);

    // The object names given here are the ones SetClass shows or hides; commands without one stay
    // visible.
    Command(QStringLiteral("增加"), "list-add", &CPageBaseArchive::AddItem);
    Command(QStringLiteral("修改"), "document-edit", &CPageBaseArchive::EditItem);
    Command(QStringLiteral("删除"), "edit-delete", &CPageBaseArchive::CancelItems);
    Command(QStringLiteral("移动"), "go-jump", &CPageBaseArchive::MoveItems, "moveItems");
    Command(QStringLiteral("查找"), "edit-find", &CPageBaseArchive::Search);
    Command(QStringLiteral("增加类别"), "folder-new", &CPageBaseArchive::AddLevel, "addLevel");
    Command(QStringLiteral("修改类别"), "folder-edit", &CPageBaseArchive::EditLevel, "editLevel");
    Command(QStringLiteral("删除类别"), "folder-remove", &CPageBaseArchive::CancelLevel, "cancelLevel");
    Command(QStringLiteral("移动类别"), "folder-move", &CPageBaseArchive::MoveLevel, "moveLevel");
    Command(QStringLiteral("档案属性"), "document-properties", &CPageBaseArchive::EditClassProperties);
    Command(QStringLiteral("增加列"), "insert-table-column", &CPageBaseArchive::AddColumn, "addColumn");
    Command(QStringLiteral("修改列"), "edit-table-column", &CPageBaseArchive::EditColumn, "editColumn");
    Command(QStringLiteral("删除列"), "delete-table-column", &CPageBaseArchive::DropColumn, "dropColumn");
    if (m_customPage) {
        Command(QStringLiteral("新建档案"), "document-new", &CPageBaseArchive::NewClass);
        Command(QStringLiteral("删除档案"), "edit-delete", &CPageBaseArchive::DeleteClass);
    }
}

// Only classes with a non-zero flag are offered. findData returns -1 for an unknown ID, so qMax
// falls back to the first class. With no classes the page is left without an archive.
void CPageBaseArchive::ReloadClasses(int select) {
    m_classBox->clear();
    for (const BaseClassStruct& c : CBaseClass(m_connection).ListClasses()) {
        if (c.classFlag != 0)
            m_classBox->addItem(c.className, c.classId);
    }
    const int index = qMax(0, m_classBox->findData(select));
    m_classBox->setCurrentIndex(m_classBox->count() ? index : -1);
    SetClass(m_classBox->count() ? m_classBox->currentData().toInt() : 0);
}

void CPageBaseArchive::SetClass(int classId) {
    // The old archive is released before the new one is created; an ID of 0 or below leaves the
    // page without an archive.
    m_archive.reset();
    if (classId > 0) {
        // The unit kind filter is passed to the factory, as -1 while no kind box exists.
        const int kind = m_kindBox ? m_kindBox->currentData().toInt() : -1;
        m_archive = CBaseFactory::Create(classId, kind, m_connection);
        CBaseClass(m_connection).EnsureDefaultFields(classId);
    }
    // The kind box is created only the first time the unit class is set, and it is placed at the
    // front of the top row. Choosing a kind rebuilds the archive with that filter.
    if (classId == BaseClassID::Unit && !m_kindBox) {
        m_kindBox = new QComboBox(this);
        m_kindBox->addItem(QStringLiteral("全部单位"), -1);
        m_kindBox->addItem(QStringLiteral("收款单位"), 0);
        m_kindBox->addItem(QStringLiteral("付款单位"), 1);
        static_cast<QBoxLayout*>(layout()->itemAt(0)->layout())->insertWidget(0, m_kindBox);
        connect(m_kindBox, &QComboBox::activated, this, [this] { SetClass(BaseClassID::Unit); });
    }
    // Column commands show only on the custom page and for units. The tree and the category
    // commands show only when the archive has categories.
    const bool columns = m_customPage || classId == BaseClassID::Unit;
    for (const char* name : {"addColumn", "editColumn", "dropColumn"})
        findChild<QAction*>(name)->setVisible(columns);
    const bool levels = m_archive && m_archive->HasLevels();
    m_tree->setVisible(levels);
    for (const char* name : {"addLevel", "editLevel", "cancelLevel", "moveLevel", "moveItems"})
        findChild<QAction*>(name)->setVisible(levels);
    setEnabled(true);
    Refresh();
}

QList<BaseFieldStruct> CPageBaseArchive::Fields() const {
    if (!m_archive)
        return {};
    return CBaseClass(m_connection).DisplayFields(m_archive->ClassID(), m_archive->NameColumn());
}

void CPageBaseArchive::Refresh() {
    // The search label and the chosen column are reset, since both refer to the old columns.
    SetFilter(QString());
    m_chosenColumn = -1;
    // Display fields are read fresh on each refresh, so column changes show up here.
    m_fields = Fields();
    m_items.clear();
    ListColumns columns;
    // Each column's order starts as its field index, and its key ties it back to the field in the
    // choose lambda.
    for (int c = 0; c < m_fields.size(); ++c)
        columns << ListColumnStruct{.key = m_fields[c].ColumnName(),
                                    .caption = m_fields[c].fieldShowName,
                                    .width = m_fields[c].colWidth,
                                    .order = c};
    BaseClassStruct info;
    if (m_archive)
        CBaseClass(m_connection).GetClass(m_archive->ClassID(), info);
    m_list->SetTitle(info.className);
    // Column layout is stored per class, account and user, under a key such as basedata.12 for
    // class 12.
    m_list->SetColumns(columns, std::make_unique<CIniColumnStore>(QString("basedata.%1").arg(ClassID()),
                                                                  CurrentAccountID(), CurrentUserID()));
    // Rows are not loaded here: filling the tree changes its current item, and that change loads
    // the list.
    FillTree();
}

void CPageBaseArchive::FillTree() {
    // The current category is remembered and reselected after the rebuild; SelectLevel stops at
    // the deepest node it can find.
    const int keep = CurrentLevel();
    m_tree->clear();
    // The top node stands for the class itself: records without a category hang there.
    BaseClassStruct info;
    if (m_archive)
        CBaseClass(m_connection).GetClass(m_archive->ClassID(), info);
    auto* root = new QTreeWidgetItem(m_tree, {info.className});
    root->setData(0, kIdRole, 0);
    if (m_archive && m_archive->HasLevels()) {
        FillChildren(root);
        root->setExpanded(true);
    }
    m_tree->setCurrentItem(root);
    if (keep > 0)
        SelectLevel(keep);
}

void CPageBaseArchive::FillChildren(QTreeWidgetItem* item) {
    // Without an archive nothing is read, and the loaded flag keeps each node from being read
    // twice.
    if (!m_archive || item->data(0, kLoadedRole).toBool())
        return;
    item->setData(0, kLoadedRole, true);
    for (const BaseLevelStruct& level : m_archive->ListLevels(item->data(0, kIdRole).toInt())) {
        auto* child = new QTreeWidgetItem(item, {level.levelName});
        child->setData(0, kIdRole, level.id);
        if (level.HasExpandMark())
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void CPageBaseArchive::SelectLevel(int levelId) {
    // Open the path from the top so the category's item exists.
    const QStringList path = m_archive ? m_archive->LevelPath(levelId) : QStringList();
    QTreeWidgetItem* item = m_tree->topLevelItem(0);
    // Each path name is matched among the children by text, and the last match wins. A missing
    // name stops the walk at its parent.
    for (const QString& name : path) {
        FillChildren(item);
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == name)
                next = item->child(i);
        }
        if (!next)
            break;
        item = next;
    }
    // An empty path selects the root.
    m_tree->setCurrentItem(item);
}

int CPageBaseArchive::CurrentLevel() const {
    QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, kIdRole).toInt() : 0;
}

void CPageBaseArchive::ShowItems(const QList<BaseItemStruct>& items) {
    // Kept in the same order as the rows, so SelectedItems can map a row back to its record.
    m_items = items;
    std::vector<QVariantList> rows;
    rows.reserve(items.size());
    for (const BaseItemStruct& item : items) {
        QVariantList row;
        for (const BaseFieldStruct& field : m_fields) {
            // For units the Type column shows its kind text instead of the stored number.
            if (ClassID() == BaseClassID::Unit && field.fieldName.compare("Type", Qt::CaseInsensitive) == 0)
                row << unitKindText(item.Value("Type").toInt());
            else
                row << item.Text(field.ColumnName());
        }
        rows.push_back(std::move(row));
    }
    m_list->Model()->SetRows(std::move(rows));
}

QList<int> CPageBaseArchive::SelectedItems() const {
    QList<int> ids;
    for (const QModelIndex& index : m_list->Table()->selectionModel()->selectedRows()) {
        // The view row is turned into the model's source row; rows outside m_items or without a
        // positive ID are skipped.
        const int row = m_list->Model()->SourceRow(index.row());
        if (row >= 0 && row < m_items.size() && m_items[row].id > 0)
            ids << m_items[row].id;
    }
    return ids;
}

bool CPageBaseArchive::AskLevelName(const QString& title, QString& name) {
    // Both cancel and a blank name count as no answer.
    return Prompt().AskText(title, QStringLiteral("类别名称："), name) && !name.trimmed().isEmpty();
}

int CPageBaseArchive::ChooseLevel() {
    CDlgBasePick pick(*m_archive, 0, true, this);
    // Returns -1 on cancel, so the root's 0 stays a valid target.
    return pick.exec() == QDialog::Accepted ? pick.SelectedID() : -1;
}

void CPageBaseArchive::AddLevel() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Input, ClassID()))
        return;
    QString name;
    if (!AskLevelName(QStringLiteral("增加类别"), name))
        return;
    // The new category goes under the current one. On success the tree is rebuilt and the new
    // category selected.
    const int id = m_archive->AddLevel(CurrentLevel(), name);
    if (id == kBaseDuplicate)
        Prompt().Message(BaseUiText::Duplicate(name.trimmed()));
    else if (id <= 0)
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    else {
        FillTree();
        SelectLevel(id);
    }
}

void CPageBaseArchive::EditLevel() {
    const int level = CurrentLevel();
    BaseLevelStruct info;
    if (!m_archive || level <= 0 || !m_archive->GetLevel(level, info) ||
        !CBaseRights::Check(CBaseRights::Edit, ClassID()))
        return;
    QString name = info.levelName;
    if (!AskLevelName(QStringLiteral("修改类别"), name))
        return;
    // The mnemonic code is passed back unchanged; only the name is edited.
    const int result = m_archive->UpdateLevel(level, name, info.mCode);
    if (result == kBaseDuplicate)
        Prompt().Message(BaseUiText::Duplicate(name.trimmed()));
    else if (result <= 0)
        ShowFailure();
    // The tree is rebuilt and the category reselected whatever the outcome.
    FillTree();
    SelectLevel(level);
}

void CPageBaseArchive::CancelLevel() {
    const int level = CurrentLevel();
    if (!m_archive || level <= 0 || !CBaseRights::Check(CBaseRights::Delete, ClassID()))
        return;
    const QString question = QStringLiteral("删除类别“%1”将同时删除其下所有类别和记录，您确定删除吗?")
                                 .arg(m_tree->currentItem()->text(0));
    if (Prompt().Question(question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The tree is rebuilt even when the delete fails.
    if (!m_archive->CancelLevel(level))
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    FillTree();
}

void CPageBaseArchive::MoveLevel() {
    const int level = CurrentLevel();
    if (!m_archive || level <= 0 || !CBaseRights::Check(CBaseRights::Edit, ClassID()))
        return;
    const int target = ChooseLevel();
    if (target < 0)
        return;
    // A duplicate name at the target or any other failure is reported. The tree is then rebuilt
    // with the moved category selected.
    const int result = m_archive->MoveLevel(level, target);
    if (result == kBaseDuplicate)
        Prompt().Message(BaseUiText::Duplicate(m_tree->currentItem()->text(0)));
    else if (result <= 0)
        Prompt().Message(QStringLiteral("不能移动到这个类别。"));
    FillTree();
    SelectLevel(level);
}

bool CPageBaseArchive::OpenEditor(int itemId) {
    const int level = CurrentLevel();
    // Units and currencies get their own editors, which need the archive cast to their store type.
    // Any other class uses the generic field editor with the page's display fields.
    if (ClassID() == BaseClassID::Unit) {
        CDlgBaseUnit dlg(static_cast<CBaseUnit&>(*m_archive), level, itemId, this);
        return dlg.exec() == QDialog::Accepted;
    }
    if (ClassID() == BaseClassID::CurType) {
        CDlgBaseCurType dlg(static_cast<CBaseCurType&>(*m_archive), itemId, this);
        return dlg.exec() == QDialog::Accepted;
    }
    CDlgBaseItem dlg(*m_archive, m_fields, level, itemId, this);
    return dlg.exec() == QDialog::Accepted;
}

void CPageBaseArchive::AddItem() {
    // The list is reloaded only when the editor was accepted, that is, saved.
    if (m_archive && CBaseRights::Check(CBaseRights::Input, ClassID()) && OpenEditor(0))
        ShowItems(m_archive->ListItems(CurrentLevel()));
}

void CPageBaseArchive::EditItem() {
    const QList<int> ids = SelectedItems();
    // Only the first selected record is opened for editing.
    if (m_archive && !ids.isEmpty() && CBaseRights::Check(CBaseRights::Edit, ClassID()) &&
        OpenEditor(ids.first()))
        ShowItems(m_archive->ListItems(CurrentLevel()));
}

void CPageBaseArchive::CancelItems() {
    const QList<int> ids = SelectedItems();
    if (!m_archive || ids.isEmpty() || !CBaseRights::Check(CBaseRights::Delete, ClassID()))
        return;
    if (Prompt().Question(QStringLiteral("您确定删除选中的记录吗?"), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    int failed = 0;
    // Each record is deleted on its own and failures are counted. The message gives the count and
    // the connection's current error text.
    for (const int id : ids)
        failed += m_archive->CancelItem(id) ? 0 : 1;
    if (failed > 0)
        Prompt().Message(QStringLiteral("%1 条记录没有删除。\n%2").arg(failed).arg(m_connection->ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
    ShowItems(m_archive->ListItems(CurrentLevel()));
}

void CPageBaseArchive::MoveItems() {
    const QList<int> ids = SelectedItems();
    if (!m_archive || ids.isEmpty() || !CBaseRights::Check(CBaseRights::Edit, ClassID()))
        return;
    const int target = ChooseLevel();
    if (target < 0)
        return;
    // Only a negative result counts as a failure.
    if (m_archive->MoveItems(ids, target) < 0)
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    ShowItems(m_archive->ListItems(CurrentLevel()));
}

void CPageBaseArchive::Search() {
    if (!m_archive)
        return;
    QString text;
    if (!Prompt().AskText(QStringLiteral("查找"), QStringLiteral("名称或助记码："), text) ||
        text.trimmed().isEmpty())
        return;
    // Same merge as the picker: name matches come first, then mnemonic matches not already found.
    QList<BaseItemStruct> found = m_archive->SearchItems(m_archive->NameColumn(), text.trimmed());
    for (const BaseItemStruct& i : m_archive->SearchItems(QStringLiteral("MCode"), text.trimmed())) {
        if (std::none_of(found.begin(), found.end(), [&](const BaseItemStruct& f) { return f.id == i.id; }))
            found << i;
    }
    if (found.isEmpty()) {
        Prompt().Message(BaseUiText::NothingFound(text.trimmed()));
        return;
    }
    // Found records replace the list until a refresh or a category change clears the filter label.
    ShowItems(found);
    SetFilter(text.trimmed());
}

void CPageBaseArchive::ShowFailure() {
    Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                     PromptIcon::Error);
}

void CPageBaseArchive::SetFilter(const QString& text) {
    m_filterLabel->setText(
        text.isEmpty() ? QString() : QStringLiteral("查找结果：“%1”（刷新或选择类别后显示全部）").arg(text));
    m_filterLabel->setVisible(!text.isEmpty());
}

void CPageBaseArchive::EditClassProperties() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Edit, ClassID()))
        return;
    // The dialog's result is ignored and nothing is refreshed afterwards.
    CDlgBaseClassProp dlg(ClassID(), m_connection, this);
    dlg.exec();
}

void CPageBaseArchive::AddColumn() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Input, ClassID()))
        return;
    // A new column (ID 0) is added through the class's custom store, and accepting rebuilds the
    // columns.
    CBaseCustom custom(ClassID(), m_connection);
    CDlgBaseColumn dlg(custom, 0, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageBaseArchive::EditColumn() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Edit, ClassID()))
        return;
    const int column = m_chosenColumn;
    // Only a chosen user-added column can be edited; otherwise the command does nothing.
    if (column < 0 || column >= m_fields.size() || !m_fields[column].IsUserColumn())
        return;
    CBaseCustom custom(ClassID(), m_connection);
    CDlgBaseColumn dlg(custom, m_fields[column].id, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageBaseArchive::DropColumn() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Delete, ClassID()))
        return;
    // When this list is empty, the no-column message ends the command before the chosen column is
    // looked at.
    const QList<BaseFieldStruct> user = CBaseClass(m_connection).ListVisibleFields(ClassID(), true);
    if (user.isEmpty()) {
        Prompt().Message(BaseUiText::NoColumnToDrop());
        return;
    }
    // Only the column the user chose, and the question names it.
    const int column = m_chosenColumn;
    if (column < 0 || column >= m_fields.size() || !m_fields[column].IsUserColumn()) {
        Prompt().Message(BaseUiText::ChooseUserColumn());
        return;
    }
    // Copied before the question, so the field's values stay at hand whatever happens to m_fields.
    const BaseFieldStruct target = m_fields[column];
    if (Prompt().Question(BaseUiText::DropColumnWarning(target.fieldShowName), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    if (!CBaseCustom(ClassID(), m_connection).DropColumn(target.id))
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    // Refreshed even after a failed drop.
    Refresh();
}

void CPageBaseArchive::NewClass() {
    // Creating a class is checked against class 0 rights and is only possible on the custom page.
    if (!m_customPage || !CBaseRights::Check(CBaseRights::Input, 0))
        return;
    QString name;
    if (!Prompt().AskText(QStringLiteral("新建档案"), QStringLiteral("档案名称："), name) ||
        name.trimmed().isEmpty())
        return;
    CBaseCustom custom(0, m_connection);
    const int id = custom.CreateClass(name);
    if (id == kBaseDuplicate) {
        Prompt().Message(BaseUiText::Duplicate(name.trimmed()));
        return;
    }
    if (id <= 0) {
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    // Reloading the class list selects the new class.
    ReloadClasses(id);
}

void CPageBaseArchive::DeleteClass() {
    if (!m_customPage || !m_archive || !CBaseRights::Check(CBaseRights::Delete, ClassID()))
        return;
    const QString question = QStringLiteral("删除档案“%1”将删除它的全部类别和记录且不可恢复，您确定删除吗?")
                                 .arg(m_classBox->currentText());
    if (Prompt().Question(question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    CBaseCustom custom(ClassID(), m_connection);
    if (!custom.DeleteClass()) {
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    // After a deletion the first remaining class is shown.
    ReloadClasses(0);
}
