#include "register/ui/ViewNoteManage.h"

#include "app/Prompt.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NotePartProInfo.h"
#include "register/NoteBookFlow.h"
#include "register/NoteCancelFlow.h"
#include "register/NoteManageInfo.h"
#include "register/NoteUseFlow.h"
#include "register/NoteVerifyFlow.h"
#include "register/NoteWriteOffFlow.h"
#include "register/PayPwVault.h"
#include "register/RegisterSeams.h"
#include "register/ui/DlgNoteManageAdd.h"
#include "register/ui/DlgNoteManageStatePro.h"
#include "register/ui/DlgNoteManageUse.h"
#include "register/ui/DlgNoteManageWriteOff.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const char* kDateFormat = "yyyy年MM月dd日 HH:mm:ss";
}

CViewNoteManage::CViewNoteManage(RegisterContext context, int acctId, QWidget* parent)
    : QWidget(parent), m_ctx(std::move(context)), m_acctId(acctId) {
    for (const auto& p : CNotePartProInfo::BuiltIns(CNotePartProInfo::Register)) {
        if (p.isVisible)
            m_columns << NoteManageColumnStruct{p.fldName, 0, 0};
    }
    m_tools = new QToolBar;
    using C = CNoteManageCommands;
    for (C::Command c : C::All()) {
        if (c == C::Filter || c == C::Columns || c == C::ListPrint || c == C::Preview || c == C::ExportText ||
            c == C::ExportExcel || c == C::ExportHtml)
            continue; // the shared list view's own commands
        QAction* a = m_tools->addAction(C::Text(c));
        connect(a, &QAction::triggered, this, [this, c] { Run(c); });
        m_actions[c] = a;
    }
    m_table = new QTableWidget;
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &CViewNoteManage::UpdateCommands);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tools);
    layout->addWidget(m_table);
    Refresh();
}

void CViewNoteManage::SetFilter(const NoteManageFilterStruct& filter) {
    m_filter = filter;
    Refresh();
}

QString CViewNoteManage::CellText(const QString& field, const ManageNoteInfoStruct& e) {
    if (field == "NoteNumber")
        return e.noteNumber;
    if (field == "NoteID")
        return e.noteId;
    if (field == "PayPw")
        return CPayPwVault::Masked(e.payPw);
    if (field == "StateID")
        return e.stateDescription;
    if (field == "IsCancel")
        return e.isCancel ? "已作废" : "";
    if (field == "IsPrint")
        return e.isPrint ? "已打印" : "";
    if (field == "Money")
        return QString::asprintf("%.2f", e.money);
    if (field == "Limitation")
        return e.limitation > 0 ? QString::asprintf("限%.2f", e.limitation) : QString();
    const QMap<QString, QString> texts = {{"Payee", e.payee},
                                          {"PayeeAcct", e.payeeAcct},
                                          {"Payer", e.payer},
                                          {"PayerAcct", e.payerAcct},
                                          {"Purpose", e.purpose},
                                          {"UseUser", e.useUser},
                                          {"WriteOffUser", e.writeOffUser},
                                          {"VerifyUser", e.verifyUser},
                                          {"Remark", e.remark}};
    if (texts.contains(field))
        return texts[field];
    const QMap<QString, QDateTime> dates = {{"CreateDate", e.createDate}, {"RemitDate", e.remitDate},
                                            {"UseDate", e.useDate},       {"WriteOffDate", e.writeOffDate},
                                            {"VerifyDate", e.verifyDate}, {"RemindDate", e.remindDate}};
    return dates.value(field).isValid() ? dates.value(field).toString(kDateFormat) : QString();
}

void CViewNoteManage::Refresh() {
    QString sql, error;
    QVariantList params;
    // The filter's query picks and orders the entries; the entries are read whole for texts and colours.
    if (!CNoteManageQuery::Build(m_acctId, m_columns, m_filter, false, sql, params, error)) {
        Prompt().Message(error);
        return;
    }
    CNoteManageInfo info(&m_ctx.Conn());
    QHash<int, ManageNoteInfoStruct> byId;
    for (const ManageNoteInfoStruct& e : info.ListAll(m_acctId))
        byId.insert(e.id, e);
    QMap<int, QColor> colors;
    for (const StateInfoStruct& s : info.States())
        colors[s.id] = CDlgNoteManageStatePro::FromBgr(s.color);
    m_rows.clear();
    CAdoRecordSet rs(&m_ctx.Conn());
    if (!rs.Open(sql, params)) {
        Prompt().Message("读取票据失败：" + m_ctx.Conn().ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        if (byId.contains(id))
            m_rows << byId.value(id);
    }
    const auto builtIns = CNotePartProInfo::BuiltIns(CNotePartProInfo::Register);
    QStringList headers;
    for (const NoteManageColumnStruct& c : m_columns) {
        for (const auto& p : builtIns) {
            if (p.fldName == c.field)
                headers << p.partName;
        }
    }
    m_table->clear();
    m_table->setColumnCount(m_columns.size());
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setRowCount(m_rows.size() + 1);
    double sum = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const ManageNoteInfoStruct& e = m_rows[r];
        sum += e.money;
        for (int c = 0; c < m_columns.size(); ++c) {
            auto* item = new QTableWidgetItem(CellText(m_columns[c].field, e));
            item->setBackground(colors.value(e.stateId, Qt::white));
            if (CNoteManageQuery::DataType(m_columns[c].field) == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
    // The last row sums the amounts.
    const int total = m_rows.size();
    for (int c = 0; c < m_columns.size(); ++c) {
        QString text;
        if (c == 0)
            text = "合计";
        else if (m_columns[c].field == "Money")
            text = QString::asprintf("%.2f", sum);
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        if (m_columns[c].field == "Money")
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(total, c, item);
    }
    m_table->resizeColumnsToContents();
    UpdateCommands();
}

QList<ManageNoteInfoStruct> CViewNoteManage::Selected() const {
    QList<ManageNoteInfoStruct> out;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        if (index.row() < m_rows.size())
            out << m_rows[index.row()];
    }
    return out;
}

void CViewNoteManage::UpdateCommands() {
    const QList<ManageNoteInfoStruct> selected = Selected();
    const ManageNoteInfoStruct* current = selected.isEmpty() ? nullptr : &selected.first();
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        bool enabled = CNoteManageCommands::Enabled(it.key(), current);
        if (it.key() == CNoteManageCommands::Book)
            enabled &= CNoteBookFlow::Available();
        if (it.key() == CNoteManageCommands::Print)
            enabled &= bool(CRegisterSeams::OpenPrint());
        it.value()->setEnabled(enabled);
    }
}

bool CViewNoteManage::Book(int entryId) {
    CNoteBookFlow flow(m_ctx);
    NoteBookPlanStruct plan;
    if (!flow.Prepare(entryId, plan))
        return false;
    QStringList rules;
    for (const NoteAcctRuleStruct& r : plan.rules)
        rules << r.ruleName;
    bool ok = false;
    const QString rule = QInputDialog::getItem(this, "记账规则", "记账规则:", rules, 0, false, &ok);
    if (!ok)
        return false;
    const int index = rules.indexOf(rule);
    const int ruleId = index >= 0 ? plan.rules[index].id : 0;
    int cashId = 0;
    if (index >= 0 && plan.rules[index].cash != NoteAcctRuleStruct::None && !plan.cashAccts.isEmpty()) {
        QStringList cash;
        for (const JournalAcctStruct& a : plan.cashAccts)
            cash << a.name;
        const QString chosen = QInputDialog::getItem(this, "现金账户选择", "现金账户:", cash, 0, false, &ok);
        if (!ok)
            return false;
        cashId = plan.cashAccts[cash.indexOf(chosen)].id;
    }
    return flow.Book(plan, ruleId, cashId);
}

void CViewNoteManage::Run(CNoteManageCommands::Command command) {
    using C = CNoteManageCommands;
    const QList<ManageNoteInfoStruct> selected = Selected();
    QList<int> ids;
    for (const ManageNoteInfoStruct& e : selected)
        ids << e.id;
    const int current = ids.isEmpty() ? 0 : ids.first();
    bool changed = false;
    switch (command) {
    case C::Add:
        changed = CDlgNoteManageAdd(m_ctx, m_acctId, this).exec() == QDialog::Accepted;
        break;
    case C::Use:
    case C::PreIssue: {
        QList<ManageNoteInfoStruct> offered;
        if (CNoteUseFlow(m_ctx).Start(m_acctId, offered)) {
            CDlgNoteManageUse dlg(m_ctx, m_acctId, offered, command == C::PreIssue, this);
            dlg.NumberBox()->setCurrentIndex(std::max(0, dlg.NumberBox()->findData(current)));
            changed = dlg.exec() == QDialog::Accepted;
        }
        break;
    }
    case C::WriteOff: {
        ManageNoteInfoStruct entry;
        if (current && CNoteWriteOffFlow(m_ctx).Open(current, entry))
            changed = CDlgNoteManageWriteOff(m_ctx, entry, this).exec() == QDialog::Accepted;
        break;
    }
    case C::Verify:
        changed = CNoteVerifyFlow(m_ctx).Verify(ids);
        break;
    case C::Unverify:
        changed = CNoteVerifyFlow(m_ctx).Unverify(ids);
        break;
    case C::Delete:
        changed = CNoteVerifyFlow(m_ctx).Delete(ids);
        break;
    case C::Cancel:
        changed = current && CNoteCancelFlow(m_ctx).Cancel(current);
        break;
    case C::Restore:
        changed = current && CNoteCancelFlow(m_ctx).Restore(current);
        break;
    case C::States:
        if (CDlgNoteManageStatePro::Allowed(m_ctx)) {
            CDlgNoteManageStatePro(m_ctx, this).exec();
            changed = true;
        }
        break;
    case C::Refresh:
        changed = true;
        break;
    case C::Close:
        emit CloseRequested();
        break;
    case C::Book:
        changed = current && Book(current);
        break;
    default:
        break; // "票据打印" waits for the printing window
    }
    if (changed)
        Refresh();
}
