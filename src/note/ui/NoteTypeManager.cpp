/*
 * Edits note types. The left list holds the active types. The right side shows the current type's
 * name, with check lists of the settlement modes and accounting rules linked to it. Selecting a
 * row loads the name and ticks the linked ids. New only clears the form and sets m_new, so nothing
 * is written until Save, which adds or modifies the type through CNoteTypeInfo with the ticked
 * ids. Delete and Save report database failures together with the connection's error text.
 */
#include "note/ui/NoteTypeManager.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteTypeInfo.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CNoteTypeManager::CNoteTypeManager(CAdoConnection& connection, QWidget* parent)
    : QDialog(parent), m_conn(connection) {
    setWindowTitle("管理票据类型");
    m_types = new QListWidget;
    m_types->setObjectName("Types");
    m_name = new QLineEdit;
    m_settles = new QListWidget;
    m_rules = new QListWidget;
    // Settlement modes are base data and rules belong to note accounting; both lists stay empty until
    // their tables exist in the account set.
    FillChecks(m_settles, "CN_SettleMode", "SettleModeName");
    FillChecks(m_rules, "CN_NoteAcctRule", "RuleName");

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->addRow("类型名称:", m_name);
    right->addLayout(form);
    right->addWidget(new QLabel("结算方式:"));
    right->addWidget(m_settles);
    right->addWidget(new QLabel("记账规则:"));
    right->addWidget(m_rules);
    auto* buttons = new QHBoxLayout;
    for (const auto& [text, slot] :
         {std::pair{"新建", &CNoteTypeManager::NewType}, std::pair{"删除", &CNoteTypeManager::DeleteType},
          std::pair{"保存", &CNoteTypeManager::SaveType}}) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    }
    auto* close = new QPushButton("关闭");
    // Close accepts the dialog; form edits that were not saved are dropped.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_types, 1);
    layout->addLayout(right, 2);
    connect(m_types, &QListWidget::currentRowChanged, this, &CNoteTypeManager::Selected);
    Reload(0);
    resize(560, 420);
}

// Each row becomes an unchecked, checkable item with its ID in UserRole. The list stays empty when
// the table is missing or the query fails.
void CNoteTypeManager::FillChecks(QListWidget* list, const QString& table, const QString& nameColumn) {
    if (!m_conn.TableExists(table))
        return;
    CAdoRecordSet rs(&m_conn);
    // Fixed table and column names of our own schema, never text from outside.
    // Cancelled base data are not offered.
    const QString active = m_conn.ColumnExists(table, "IsCancel") ? " WHERE IsCancel = 0" : QString();
    if (!rs.Open("SELECT ID, " + nameColumn + " FROM " + table + active + " ORDER BY ID"))
        return;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        QString name;
        rs.GetValue(0, id);
        rs.GetValue(1, name);
        auto* item = new QListWidgetItem(name, list);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Sets every item's check from whether its id is in IDS; an empty list clears all ticks.
void CNoteTypeManager::Tick(QListWidget* list, const QList<int>& ids) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ids.contains(list->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                             : Qt::Unchecked);
}

// Returns the ids of the checked items, in list order.
QList<int> CNoteTypeManager::Ticked(QListWidget* list) {
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids << list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// SELECTROW is clamped to the last row, and with an empty list count()-1 gives -1, which leaves no
// current row. Example: deleting the last of three types reloads with row 2, which becomes row 1
// once the list holds two.
void CNoteTypeManager::Reload(int selectRow) {
    const QSignalBlocker block(m_types);
    m_types->clear();
    for (const auto& t : CNoteTypeInfo(&m_conn).ActiveTypes()) {
        auto* item = new QListWidgetItem(t.typeName, m_types);
        item->setData(Qt::UserRole, t.id);
    }
    m_types->setCurrentRow(qMin(selectRow, m_types->count() - 1));
    Selected();
}

// Any selection change ends a pending New, so a later Save modifies the selected type. With no
// current item the id is 0, and the ticks are loaded for id 0.
void CNoteTypeManager::Selected() {
    m_new = false;
    const QListWidgetItem* item = m_types->currentItem();
    const int id = item ? item->data(Qt::UserRole).toInt() : 0;
    m_name->setText(item ? item->text() : QString());
    CNoteTypeInfo types(&m_conn);
    Tick(m_settles, types.SettleIDs(id));
    Tick(m_rules, types.AcctRuleIDs(id));
}

// The suggested name uses the current row plus one: "类型-3" when row 2 is current, or "类型-0" when
// no row is. The list selection itself is left unchanged.
void CNoteTypeManager::NewType() {
    m_new = true;
    m_name->setText("类型-" + QString::number(m_types->currentRow() + 1));
    Tick(m_settles, {});
    Tick(m_rules, {});
    m_name->setFocus();
    m_name->selectAll();
}

void CNoteTypeManager::DeleteType() {
    const QListWidgetItem* item = m_types->currentItem();
    // Nothing happens without a current item or when the answer is not Yes.
    if (!item || Prompt().Question("确定要删除该票据类型吗?", PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    const int row = m_types->currentRow();
    if (!CNoteTypeInfo(&m_conn).DeleteNoteType(item->data(Qt::UserRole).toInt()))
        Prompt().Message("删除票据类型失败。\n" + m_conn.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    // Reloads at the same row whether or not the delete succeeded.
    Reload(row);
}

void CNoteTypeManager::SaveType() {
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    CNoteTypeInfo types(&m_conn);
    const QList<int> settles = Ticked(m_settles);
    const QList<int> rules = Ticked(m_rules);
    int result = 0;
    // AddNoteType returns 0 on success and 1 when the name already exists. After success, the
    // reload is given the old count, which is clamped to the new last row. Its Selected call also
    // ends the New state.
    if (m_new) {
        int id = 0;
        result = types.AddNoteType(name, settles, rules, &id);
        if (result == 0)
            Reload(m_types->count());
        else if (result == 1)
            Prompt().Message("票据类型“" + name + "”已经存在。");
    } else if (const QListWidgetItem* item = m_types->currentItem()) {
        // Modify passes the current item's id together with the ticked lists, by pointer.
        result = types.ModifyNoteType(item->data(Qt::UserRole).toInt(), name, &settles, &rules);
    }
    // Only the kFailed result brings up the error message.
    if (result == CNoteTypeInfo::kFailed)
        Prompt().Message("保存票据类型失败。\n" + m_conn.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
}
