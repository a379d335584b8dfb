/*
 * Lists the cashier category words from CCashWordInfo in a read-only table. The loaded list is
 * kept in m_words so that table rows map back to records. Add and Edit open a small modal form
 * through Ask. The form's OK runs Store, which checks, saves and reloads, and the form closes only
 * when Store succeeds. Remove asks for confirmation, deletes by the record id and reloads the
 * table even when the delete fails.
 */
#include "journal/ui/DlgCashWord.h"

#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgCashWord::CDlgCashWord(const JournalContext& context, QWidget* parent) : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("出纳类别字"));
    resize(520, 340);
    m_table = new QTableWidget(0, 3);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("类别字"), QStringLiteral("类别名称"), QStringLiteral("对应的总账凭证类别字")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Double-clicking a row does the same as 修改.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { Edit(); });

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& text, auto slot) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("添加"), [this] { Add(); });
    button(QStringLiteral("修改"), [this] { Edit(); });
    button(QStringLiteral("删除"), [this] { Remove(); });
    buttons->addStretch();
    button(QStringLiteral("关闭"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    Reload();
}

void CDlgCashWord::Reload() {
    // m_words is replaced on every reload, and the table rows mirror it index for index. This is
    // what CurrentRow relies on.
    m_words = CCashWordInfo(&m_ctx.Conn()).List();
    m_table->setRowCount(int(m_words.size()));
    for (int r = 0; r < m_words.size(); ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(m_words[r].word));
        m_table->setItem(r, 1, new QTableWidgetItem(m_words[r].text));
        m_table->setItem(r, 2, new QTableWidgetItem(m_words[r].glWord));
    }
}

int CDlgCashWord::CurrentRow() const {
    const int row = m_table->currentRow();
    // Both a current row and an actual selection are required, because currentRow can stay set
    // after the selection has been cleared. Otherwise the result is -1.
    return row >= 0 && row < m_words.size() && m_table->selectionModel()->hasSelection() ? row : -1;
}

bool CDlgCashWord::Store(CashWordStruct& word) {
    CCashWordInfo info(&m_ctx.Conn());
    // Check returns refusal text; an empty string means the word passes the rules.
    const QString refusal = info.Check(word);
    if (!refusal.isEmpty()) {
        Prompt().Message(refusal, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return false;
    }
    if (!info.Save(word)) {
        Prompt().Message(info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    // The reload shows the stored state, so the table reflects what was saved rather than what was
    // typed.
    Reload();
    return true;
}

bool CDlgCashWord::Ask(CashWordStruct& word, const QString& title) {
    // The form is built on the stack with this dialog as parent. Its line edits and buttons are
    // owned by it through the layout.
    QDialog dlg(this);
    dlg.setWindowTitle(title);
    auto* form = new QFormLayout(&dlg);
    auto* w = new QLineEdit(word.word);
    auto* t = new QLineEdit(word.text);
    auto* g = new QLineEdit(word.glWord);
    form->addRow(QStringLiteral("类别字"), w);
    form->addRow(QStringLiteral("类别名称"), t);
    form->addRow(QStringLiteral("对应的总账凭证类别字"), g);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    // The dialog stays open while the rules refuse what was typed.
    connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        // The edits go into a copy, so a refused or failed store leaves the caller's word
        // untouched, while fields other than these three carry over.
        CashWordStruct next = word;
        next.word = w->text();
        next.text = t->text();
        next.glWord = g->text();
        if (Store(next)) {
            // The caller's word is updated only after a successful store.
            word = next;
            dlg.accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    return dlg.exec() == QDialog::Accepted;
}

// The result is not needed here, because Store has already reloaded the table on success.
void CDlgCashWord::Add() {
    CashWordStruct word;
    Ask(word, QStringLiteral("添加出纳类别字"));
}

void CDlgCashWord::Edit() {
    const int row = CurrentRow();
    if (row < 0) {
        Prompt().Message(QStringLiteral("请选中有效的行。"));
        return;
    }
    // The form edits a copy of the selected record, which keeps its id.
    CashWordStruct word = m_words[row];
    Ask(word, QStringLiteral("修改出纳类别字"));
}

void CDlgCashWord::Remove() {
    const int row = CurrentRow();
    if (row < 0) {
        Prompt().Message(QStringLiteral("请选中有效的行。"));
        return;
    }
    if (Prompt().Question(QStringLiteral("是否确认要删除选中的出纳类别字？"), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    CCashWordInfo info(&m_ctx.Conn());
    // Deletion goes by the record's id, not by its row.
    if (!info.Remove(m_words[row].id))
        Prompt().Message(info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    Reload();
}
