/*
 * Runs a picker dialog with a category tree filled on demand on the left. Unless only categories
 * are wanted, a search box and a record list sit on the right. The tree's current node drives the
 * list through ShowLevel, and a search replaces the list with merged name and mnemonic matches.
 * Activation and OK both end in OnListActivated or OnAccept, which set the selected ID and text
 * before accept(). Special rows are routed by their stored CCbxBase data, not by their text.
 */
#include "basedata/ui/DlgBasePick.h"

#include "basedata/BaseArchive.h"
#include "basedata/BaseAutoAdd.h"
#include "basedata/BaseClass.h"
#include "basedata/ui/CbxBase.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data roles: the record or category ID, and for tree nodes a flag saying their children were
// already read.
constexpr int kIdRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;
} // namespace

CDlgBasePick::CDlgBasePick(CBaseArchive& archive, int styles, bool levelsOnly, QWidget* parent)
    : QDialog(parent), m_archive(archive), m_styles(styles), m_levelsOnly(levelsOnly) {
    setWindowTitle(levelsOnly ? QStringLiteral("选择类别") : QStringLiteral("选择"));
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    // The top node stands for the class itself: records without a category hang there.
    BaseClassStruct info;
    CBaseClass(&archive.Connection()).GetClass(archive.ClassID(), info);
    auto* root = new QTreeWidgetItem(m_tree, {info.className});
    // The root's ID of 0 lets ShowLevel(0) and the levels-only accept treat it as no category.
    root->setData(0, kIdRole, 0);
    FillChildren(root);
    root->setExpanded(true);
    // Connected after the root is filled, so each later node reads its children once, when it is
    // first opened.
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CDlgBasePick::FillChildren);
    if (!levelsOnly) {
        auto* right = new QWidget(splitter);
        auto* rightLayout = new QVBoxLayout(right);
        rightLayout->setContentsMargins(0, 0, 0, 0);
        m_search = new QLineEdit(right);
        m_search->setObjectName(QStringLiteral("search"));
        m_search->setPlaceholderText(QStringLiteral("查找：名称或助记码"));
        m_list = new QListWidget(right);
        m_list->setObjectName(QStringLiteral("list"));
        rightLayout->addWidget(m_search);
        rightLayout->addWidget(m_list);
        connect(m_search, &QLineEdit::returnPressed, this, [this] { RunSearch(m_search->text()); });
        connect(m_list, &QListWidget::itemActivated, this, &CDlgBasePick::OnListActivated);
        // The list follows the tree: changing the current category reloads its records, which also
        // drops any search result.
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
            if (item)
                ShowLevel(item->data(0, kIdRole).toInt());
        });
        // The list starts with the records that have no category.
        ShowLevel(0);
    }
    layout->addWidget(splitter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBasePick::OnAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDlgBasePick::FillChildren(QTreeWidgetItem* parent) {
    // The loaded flag makes a repeated expansion do nothing, so the archive is queried once per
    // node.
    if (parent->data(0, kLoadedRole).toBool())
        return;
    parent->setData(0, kLoadedRole, true);
    // Any children already present are removed before reading, so the node holds only the
    // archive's categories.
    qDeleteAll(parent->takeChildren());
    for (const BaseLevelStruct& level : m_archive.ListLevels(parent->data(0, kIdRole).toInt())) {
        auto* item = new QTreeWidgetItem(parent, {level.levelName});
        item->setData(0, kIdRole, level.id);
        // Children are read when the category is opened; the mark shows there is something to open.
        if (level.HasExpandMark())
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void CDlgBasePick::ShowItems(const QList<BaseItemStruct>& items) {
    m_list->clear();
    auto special = [this](const QString& text, int data) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(kIdRole, data);
    };
    // Special rows come first in a fixed order, each only if its style bit is set. They store the
    // CCbxBase marker values instead of an ID.
    if (m_styles & CCbxBase::StyleNone)
        special(QStringLiteral("(无)"), CCbxBase::kNoneData);
    if (m_styles & CCbxBase::StyleSearch)
        special(QStringLiteral("(查找)"), CCbxBase::kSearchData);
    if (m_styles & CCbxBase::StyleAdd)
        special(QStringLiteral("(添加)"), CCbxBase::kAddData);
    for (const BaseItemStruct& i : items) {
        auto* item = new QListWidgetItem(i.name, m_list);
        item->setData(kIdRole, i.id);
        // The mnemonic code is shown as a tooltip, and only when it is present.
        if (!i.mCode.isEmpty())
            item->setToolTip(i.mCode);
    }
}

void CDlgBasePick::ShowLevel(int levelId) {
    // Does nothing in levels-only mode, where no list exists.
    if (m_list)
        ShowItems(m_archive.ListItems(levelId));
}

void CDlgBasePick::RunSearch(const QString& raw) {
    const QString text = raw.trimmed();
    if (!m_list)
        return;
    // An empty or blank query restores the uncategorized records instead of searching.
    if (text.isEmpty()) {
        ShowLevel(0);
        return;
    }
    QList<BaseItemStruct> found = m_archive.SearchItems(m_archive.NameColumn(), text);
    // Mnemonic matches are appended only when their ID is not already among the name matches, so
    // name hits come first and none repeats. For example, name hits {3,7} and code hits {7,9} give
    // {3,7,9}.
    for (const BaseItemStruct& i : m_archive.SearchItems(QStringLiteral("MCode"), text)) {
        if (std::none_of(found.begin(), found.end(), [&](const BaseItemStruct& f) { return f.id == i.id; }))
            found << i;
    }
    ShowItems(found);
}

void CDlgBasePick::OnListActivated() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const int data = item->data(kIdRole).toInt();
    // The search row only moves focus to the search box.
    if (data == CCbxBase::kSearchData) {
        m_search->setFocus();
        return;
    }
    if (data == CCbxBase::kAddData) {
        // A new record goes into the tree's current category, or 0 when none is current, and the
        // search text is offered as its name.
        const int level = m_tree->currentItem() ? m_tree->currentItem()->data(0, kIdRole).toInt() : 0;
        QString text = m_search->text();
        if (!Prompt().AskText(QStringLiteral("添加"), QStringLiteral("名称："), text))
            return;
        const int id = CBaseAutoAdd::Add(m_archive, text, level);
        // A refused or failed add leaves the dialog open; a successful one selects the new record
        // at once.
        if (id <= 0)
            return;
        m_selectedId = id;
        m_selectedText = text.trimmed();
        accept();
        return;
    }
    OnAccept();
}

void CDlgBasePick::OnAccept() {
    if (m_levelsOnly) {
        QTreeWidgetItem* item = m_tree->currentItem();
        // In levels-only mode the tree's current node is the answer; the root gives ID 0 and empty
        // text.
        m_selectedId = item ? item->data(0, kIdRole).toInt() : 0;
        m_selectedText = item && m_selectedId > 0 ? item->text(0) : QString();
        accept();
        return;
    }
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const int data = item->data(kIdRole).toInt();
    // Special rows reached through OK get the same handling as when they are activated.
    if (data == CCbxBase::kSearchData || data == CCbxBase::kAddData) {
        OnListActivated();
        return;
    }
    // Any non-positive data selects ID 0 with empty text.
    m_selectedId = data > 0 ? data : 0;
    m_selectedText = data > 0 ? item->text() : QString();
    accept();
}
