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

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIdRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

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

QPushButton* CPageBaseArchive::Button(const QString& text, void (CPageBaseArchive::*slot)(),
                                      QLayout* layout) {
    auto* b = new QPushButton(text, this);
    connect(b, &QPushButton::clicked, this, slot);
    layout->addWidget(b);
    return b;
}

void CPageBaseArchive::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    if (m_customPage) {
        top->addWidget(new QLabel(QStringLiteral("档案类别："), this));
        m_classBox = new QComboBox(this);
        m_classBox->setMinimumWidth(160);
        top->addWidget(m_classBox);
        connect(m_classBox, &QComboBox::activated, this,
                [this] { SetClass(m_classBox->currentData().toInt()); });
        Button(QStringLiteral("新建档案"), &CPageBaseArchive::NewClass, top);
        Button(QStringLiteral("删除档案"), &CPageBaseArchive::DeleteClass, top);
    }
    // Category and record commands get a row each, so the page fits a 1280-pixel screen beside the panel's
    // list whatever the font.
    auto* levels = new QHBoxLayout;
    Button(QStringLiteral("增加类别"), &CPageBaseArchive::AddLevel, levels)->setObjectName("addLevel");
    Button(QStringLiteral("修改类别"), &CPageBaseArchive::EditLevel, levels)->setObjectName("editLevel");
    Button(QStringLiteral("删除类别"), &CPageBaseArchive::CancelLevel, levels)->setObjectName("cancelLevel");
    Button(QStringLiteral("移动类别"), &CPageBaseArchive::MoveLevel, levels)->setObjectName("moveLevel");
    levels->addStretch();
    auto* commands = new QHBoxLayout;
    Button(QStringLiteral("增加"), &CPageBaseArchive::AddItem, commands);
    Button(QStringLiteral("修改"), &CPageBaseArchive::EditItem, commands);
    Button(QStringLiteral("删除"), &CPageBaseArchive::CancelItems, commands);
    Button(QStringLiteral("移动"), &CPageBaseArchive::MoveItems, commands)->setObjectName("moveItems");
    Button(QStringLiteral("查找"), &CPageBaseArchive::Search, commands);
    Button(QStringLiteral("刷新"), &CPageBaseArchive::Refresh, commands);
    Button(QStringLiteral("档案属性"), &CPageBaseArchive::EditClassProperties, commands);
    commands->addStretch();
    top->addStretch();
    Button(QStringLiteral("增加列"), &CPageBaseArchive::AddColumn, top)->setObjectName("addColumn");
    Button(QStringLiteral("修改列"), &CPageBaseArchive::EditColumn, top)->setObjectName("editColumn");
    Button(QStringLiteral("删除列"), &CPageBaseArchive::DropColumn, top)->setObjectName("dropColumn");
    layout->addLayout(top);
    layout->addLayout(levels);
    layout->addLayout(commands);
    m_filterLabel = new QLabel(this);
    m_filterLabel->setObjectName("filterLabel");
    m_filterLabel->setStyleSheet(QStringLiteral("QLabel { color: #8a3b12; }"));
    m_filterLabel->hide();
    layout->addWidget(m_filterLabel);

    auto* splitter = new QSplitter(this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CPageBaseArchive::FillChildren);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        SetFilter(QString());
        if (m_archive)
            ShowItems(m_archive->ListItems(CurrentLevel()));
    });
    m_table = new QTableWidget(splitter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &CPageBaseArchive::EditItem);
    // A column is chosen by its header (also in an empty list) or by a cell.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_chosenColumn = column; });
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int, int column) { m_chosenColumn = column; });
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);
}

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
    m_archive.reset();
    if (classId > 0) {
        const int kind = m_kindBox ? m_kindBox->currentData().toInt() : -1;
        m_archive = CBaseFactory::Create(classId, kind, m_connection);
        CBaseClass(m_connection).EnsureDefaultFields(classId);
    }
    if (classId == BaseClassID::Unit && !m_kindBox) {
        m_kindBox = new QComboBox(this);
        m_kindBox->addItem(QStringLiteral("全部单位"), -1);
        m_kindBox->addItem(QStringLiteral("收款单位"), 0);
        m_kindBox->addItem(QStringLiteral("付款单位"), 1);
        static_cast<QBoxLayout*>(layout()->itemAt(0)->layout())->insertWidget(0, m_kindBox);
        connect(m_kindBox, &QComboBox::activated, this, [this] { SetClass(BaseClassID::Unit); });
    }
    const bool columns = m_customPage || classId == BaseClassID::Unit;
    for (const char* name : {"addColumn", "editColumn", "dropColumn"})
        findChild<QPushButton*>(name)->setVisible(columns);
    const bool levels = m_archive && m_archive->HasLevels();
    m_tree->setVisible(levels);
    for (const char* name : {"addLevel", "editLevel", "cancelLevel", "moveLevel", "moveItems"})
        findChild<QPushButton*>(name)->setVisible(levels);
    setEnabled(true);
    Refresh();
}

QList<BaseFieldStruct> CPageBaseArchive::Fields() const {
    if (!m_archive)
        return {};
    return CBaseClass(m_connection).DisplayFields(m_archive->ClassID(), m_archive->NameColumn());
}

void CPageBaseArchive::Refresh() {
    SetFilter(QString());
    m_chosenColumn = -1;
    m_fields = Fields();
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(m_fields.size());
    QStringList headers;
    for (int c = 0; c < m_fields.size(); ++c) {
        headers << m_fields[c].fieldShowName;
        m_table->setColumnWidth(c, m_fields[c].colWidth);
    }
    m_table->setHorizontalHeaderLabels(headers);
    FillTree();
}

void CPageBaseArchive::FillTree() {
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
    m_tree->setCurrentItem(item);
}

int CPageBaseArchive::CurrentLevel() const {
    QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, kIdRole).toInt() : 0;
}

void CPageBaseArchive::ShowItems(const QList<BaseItemStruct>& items) {
    m_table->setRowCount(items.size());
    for (int r = 0; r < items.size(); ++r) {
        for (int c = 0; c < m_fields.size(); ++c) {
            QString text = items[r].Text(m_fields[c].ColumnName());
            if (ClassID() == BaseClassID::Unit &&
                m_fields[c].fieldName.compare("Type", Qt::CaseInsensitive) == 0)
                text = unitKindText(items[r].Value("Type").toInt());
            auto* cell = new QTableWidgetItem(text);
            cell->setData(kIdRole, items[r].id);
            m_table->setItem(r, c, cell);
        }
    }
}

QList<int> CPageBaseArchive::SelectedItems() const {
    QList<int> ids;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        const int id = m_table->item(index.row(), 0)->data(kIdRole).toInt();
        if (id > 0)
            ids << id;
    }
    return ids;
}

bool CPageBaseArchive::AskLevelName(const QString& title, QString& name) {
    return Prompt().AskText(title, QStringLiteral("类别名称："), name) && !name.trimmed().isEmpty();
}

int CPageBaseArchive::ChooseLevel() {
    CDlgBasePick pick(*m_archive, 0, true, this);
    return pick.exec() == QDialog::Accepted ? pick.SelectedID() : -1;
}

void CPageBaseArchive::AddLevel() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Input, ClassID()))
        return;
    QString name;
    if (!AskLevelName(QStringLiteral("增加类别"), name))
        return;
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
    const int result = m_archive->UpdateLevel(level, name, info.mCode);
    if (result == kBaseDuplicate)
        Prompt().Message(BaseUiText::Duplicate(name.trimmed()));
    else if (result <= 0)
        ShowFailure();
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
    if (m_archive && CBaseRights::Check(CBaseRights::Input, ClassID()) && OpenEditor(0))
        ShowItems(m_archive->ListItems(CurrentLevel()));
}

void CPageBaseArchive::EditItem() {
    const QList<int> ids = SelectedItems();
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
    QList<BaseItemStruct> found = m_archive->SearchItems(m_archive->NameColumn(), text.trimmed());
    for (const BaseItemStruct& i : m_archive->SearchItems(QStringLiteral("MCode"), text.trimmed())) {
        if (std::none_of(found.begin(), found.end(), [&](const BaseItemStruct& f) { return f.id == i.id; }))
            found << i;
    }
    if (found.isEmpty()) {
        Prompt().Message(BaseUiText::NothingFound(text.trimmed()));
        return;
    }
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
    CDlgBaseClassProp dlg(ClassID(), m_connection, this);
    dlg.exec();
}

void CPageBaseArchive::AddColumn() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Input, ClassID()))
        return;
    CBaseCustom custom(ClassID(), m_connection);
    CDlgBaseColumn dlg(custom, 0, this);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

void CPageBaseArchive::EditColumn() {
    if (!m_archive || !CBaseRights::Check(CBaseRights::Edit, ClassID()))
        return;
    const int column = m_chosenColumn;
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
    const BaseFieldStruct target = m_fields[column];
    if (Prompt().Question(BaseUiText::DropColumnWarning(target.fieldShowName), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    if (!CBaseCustom(ClassID(), m_connection).DropColumn(target.id))
        Prompt().Message(BaseUiText::SaveFailed(m_connection->ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    Refresh();
}

void CPageBaseArchive::NewClass() {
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
    ReloadClasses(0);
}
