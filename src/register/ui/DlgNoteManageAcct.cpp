/*
 * Edits one register account. The constructor fills the fields from the account and the database,
 * Acct reads them back over a copy of the given account, and accept saves through the account flow
 * before it stores the low-stock threshold. The template list keeps each note's ID in
 * Qt::UserRole. AddTemplate refuses an ID that is already listed, whether it comes from the stored
 * templates or from the picker.
 */
#include "register/ui/DlgNoteManageAcct.h"

#include "note/NoteInfo.h"
#include "note/NoteTypeInfo.h"
#include "register/NoteAcctFlow.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterSeams.h"
#include "register/ui/DlgNoteSchemeEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgNoteManageAcct::CDlgNoteManageAcct(RegisterContext context, const ManageAcctInfoStruct& acct,
                                       QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)), m_acct(acct) {
    setWindowTitle("票据管理账户编辑");
    m_name = new QLineEdit(acct.manageAcctName);
    m_type = new QComboBox;
    m_type->addItem(QString(), 0);
    for (const auto& t : CNoteTypeInfo(&m_ctx.Conn()).ActiveTypes())
        m_type->addItem(t.typeName, t.id);
    // An ID that is not in the list gives -1 from findData, which max turns into the blank entry
    // with data 0.
    m_type->setCurrentIndex(std::max(0, m_type->findData(acct.noteTypeId)));
    m_bank = new QComboBox;
    m_bank->addItem("（无）", 0);
    // Bank accounts are offered only when a journal is installed; otherwise "（无）" (0) is the only
    // choice.
    if (IRegisterJournal* journal = CRegisterSeams::Journal()) {
        for (const JournalAcctStruct& b : journal->BankAccts())
            m_bank->addItem(b.name + " " + b.number, b.id);
    }
    m_bank->setCurrentIndex(std::max(0, m_bank->findData(acct.acctId)));
    m_lowStock = new QSpinBox;
    m_lowStock->setRange(0, 100000);
    // Zero, the minimum, is shown as "不提醒".
    m_lowStock->setSpecialValueText("不提醒");
    CNoteManageInfo info(&m_ctx.Conn());
    // A new account (ID 0 or less) has no stored threshold or templates, so nothing is read.
    if (acct.id > 0)
        m_lowStock->setValue(info.LowStock(acct.id));
    m_templates = new QListWidget;
    for (const auto& t : acct.id > 0 ? info.TemplatesOf(acct.id) : QList<QPair<QString, QString>>())
        AddTemplate(t.first, t.second);
    auto* add = new QPushButton("添加");
    auto* edit = new QPushButton("编辑");
    auto* remove = new QPushButton("删除");
    connect(add, &QPushButton::clicked, this, &CDlgNoteManageAcct::ChooseTemplate);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = m_templates->currentItem())
            CDlgNoteManageSchemeEdit(m_ctx, item->data(Qt::UserRole).toString(), this).exec();
    });
    // Deleting the item removes it from the list. With nothing selected, currentItem is null and
    // the delete does nothing.
    connect(remove, &QPushButton::clicked, this, [this] { delete m_templates->currentItem(); });
    auto* templateButtons = new QVBoxLayout;
    templateButtons->addWidget(add);
    templateButtons->addWidget(edit);
    templateButtons->addWidget(remove);
    templateButtons->addStretch();
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_templates);
    templateRow->addLayout(templateButtons);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("账户名称:", m_name);
    form->addRow("票据类型:", m_type);
    form->addRow("关联银行账户:", m_bank);
    form->addRow("空白票少于:", m_lowStock);
    form->addRow("打印模板:", templateRow);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgNoteManageAcct::AddTemplate(const QString& noteId, const QString& name) {
    for (int i = 0; i < m_templates->count(); ++i) {
        if (m_templates->item(i)->data(Qt::UserRole).toString() == noteId)
            return;
    }
    auto* item = new QListWidgetItem(name, m_templates);
    item->setData(Qt::UserRole, noteId);
}

void CDlgNoteManageAcct::ChooseTemplate() {
    CNoteInfo notes(&m_ctx.Conn());
    QStringList names;
    QStringList ids;
    // Every note of each level that LevelTree(0) returns is offered by name, and ids runs parallel
    // to names.
    for (int level : notes.LevelTree(0)) {
        for (const auto& n : notes.NotesOfLevel(level)) {
            names << n.noteName;
            ids << n.noteId;
        }
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, "添加打印模板", "票据:", names, 0, false, &ok);
    // When two notes share a name, indexOf maps that name to the first note's ID.
    if (ok && names.contains(chosen))
        AddTemplate(ids[names.indexOf(chosen)], chosen);
}

ManageAcctInfoStruct CDlgNoteManageAcct::Acct() const {
    // Starting from the copy keeps the fields the dialog does not show, such as the ID.
    ManageAcctInfoStruct a = m_acct;
    a.manageAcctName = m_name->text();
    a.noteTypeId = m_type->currentData().toInt();
    a.acctId = m_bank->currentData().toInt();
    // The template IDs are rebuilt in list order.
    a.noteIds.clear();
    for (int i = 0; i < m_templates->count(); ++i)
        a.noteIds << m_templates->item(i)->data(Qt::UserRole).toString();
    return a;
}

void CDlgNoteManageAcct::accept() {
    ManageAcctInfoStruct a = Acct();
    // On failure the dialog stays open.
    if (!CNoteAcctFlow(m_ctx).Save(a))
        return;
    // The saved copy, with whatever ID Save left in it, is kept, so Acct and the threshold below
    // both use it.
    m_acct = a;
    CNoteManageInfo(&m_ctx.Conn()).SetLowStock(a.id, m_lowStock->value());
    QDialog::accept();
}
