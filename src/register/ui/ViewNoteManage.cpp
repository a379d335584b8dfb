/*
 * Shows the entries of one register account in the shared CListView. The row source runs the
 * register query with the shared filter and fills m_entries in the same order as the rows it
 * returns, so source row i always refers to m_entries[i]. The colour delegate, Selected and Run
 * all index into that vector. Each command action goes through Run, which calls a flow or a dialog
 * and, when it reports a change, calls Refresh. Refresh reloads the list and then sets each
 * action's enabled state again from the selection.
 */
#include "register/ui/ViewNoteManage.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NotePartColumnStore.h"
#include "note/NotePartProInfo.h"
#include "platform/Prompt.h"
#include "register/NoteBookFlow.h"
#include "register/NoteCancelFlow.h"
#include "register/NoteManageInfo.h"
#include "register/NoteUseFlow.h"
#include "register/NoteVerifyFlow.h"
#include "register/NoteWriteOffFlow.h"
#include "register/PayPwVault.h"
#include "register/RegisterSeams.h"
#include "register/ui/DlgNoteManageAdd.h"
#include "register/ui/DlgNoteManageFilter.h"
#include "register/ui/DlgNoteManageStatePro.h"
#include "register/ui/DlgNoteManageUse.h"
#include "register/ui/DlgNoteManageWriteOff.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The entries of an account as the list's rows, read in the order of the register query.
class CNoteManageRowSource : public IListRowSource {
public:
    CNoteManageRowSource(CAdoConnection* conn, int acctId,
                         std::shared_ptr<const NoteManageFilterStruct> filter,
                         std::shared_ptr<std::vector<ManageNoteInfoStruct>> out)
        : m_conn(conn), m_acctId(acctId), m_filter(std::move(filter)), m_out(std::move(out)) {}
    // Clears rows and the shared entry vector first, so a failed build or open leaves both empty
    // instead of holding stale data. Every account entry is loaded into a hash by id, and the
    // query supplies only the matching IDs and their order. An ID the query returns that is not in
    // the hash is skipped, so rows and m_out stay the same length.
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override {
        rows.clear();
        m_out->clear();
        QString sql;
        QVariantList params;
        if (!CNoteManageQuery::Build(m_acctId, {{"NoteNumber"}}, *m_filter, false, sql, params, error))
            return false;
        CNoteManageInfo info(m_conn);
        QHash<int, ManageNoteInfoStruct> byId;
        for (const ManageNoteInfoStruct& e : info.ListAll(m_acctId))
            byId.insert(e.id, e);
        CAdoRecordSet rs(m_conn);
        if (!rs.Open(sql, params)) {
            error = "读取票据失败：" + m_conn->ErrorText();
            return false;
        }
        for (; !rs.IsEOF(); rs.MoveNext()) {
            int id = 0;
            rs.GetValue("ID", id);
            if (!byId.contains(id))
                continue;
            const ManageNoteInfoStruct& e = byId[id];
            QVariantList row;
            // The cells follow the order of the keys the list asks for, with each value produced
            // by CellValue.
            for (const QString& key : keys)
                row << CViewNoteManage::CellValue(key, e);
            rows.push_back(row);
            m_out->push_back(e);
        }
        return true;
    }

private:
    CAdoConnection* m_conn;
    int m_acctId;
    std::shared_ptr<const NoteManageFilterStruct> m_filter;
    std::shared_ptr<std::vector<ManageNoteInfoStruct>> m_out;
};

// Paints each entry's row in its state's colour.
class CStateColorDelegate : public QStyledItemDelegate {
public:
    CStateColorDelegate(std::shared_ptr<std::vector<ManageNoteInfoStruct>> entries, QMap<int, QColor> colors,
                        QObject* parent)
        : QStyledItemDelegate(parent), m_entries(std::move(entries)), m_colors(std::move(colors)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view can reorder rows, so the entry is found through the source row and not the
        // visual row. A selected row keeps the normal highlight, an out-of-range row gets no fill,
        // and a state with no colour is painted white.
        const int row = index.data(CListModel::SourceRowRole).toInt();
        if (row >= 0 && row < int(m_entries->size()) && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, m_colors.value((*m_entries)[row].stateId, Qt::white));
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    std::shared_ptr<std::vector<ManageNoteInfoStruct>> m_entries;
    QMap<int, QColor> m_colors;
};

ListColumns defaultColumns() {
    ListColumns out;
    int order = 0;
    for (const auto& p : CNotePartProInfo::BuiltIns(CNotePartProInfo::Register)) {
        ListColumnStruct c;
        c.key = p.fldName;
        c.caption = p.partName;
        // Register field type 2 becomes a date-time column with a fixed format, type 4 an amount
        // column, and any other type text. The order follows the built-in list.
        c.dataType = p.dataType == 2 ? ListDateTime : (p.dataType == 4 ? ListAmount : ListText);
        c.format = p.dataType == 2 ? QStringLiteral("yyyy年MM月dd日 HH:mm:ss") : QString();
        c.visible = p.isVisible;
        c.sum = p.isSum;
        c.filter = true;
        c.order = order++;
        out << c;
    }
    return out;
}

} // namespace

CViewNoteManage::CViewNoteManage(RegisterContext context, int acctId, QWidget* parent)
    : QWidget(parent), m_ctx(std::move(context)), m_acctId(acctId),
      m_entries(std::make_shared<std::vector<ManageNoteInfoStruct>>()),
      m_filter(std::make_shared<NoteManageFilterStruct>()) {
    m_list = new CListView;
    CNoteManageInfo info(&m_ctx.Conn());
    ManageAcctInfoStruct acct;
    info.LoadAcct(acctId, acct);
    m_list->SetTitle(acct.manageAcctName);
    m_list->SetColumns(defaultColumns(),
                       std::make_unique<CNotePartColumnStore>(m_ctx.Conn(), CNoteManageQuery::ColumnsKey(),
                                                              CNotePartProInfo::Register, m_ctx.userId));
    // The row source is given the same filter and entry pointers this view holds, which is how a
    // filter change or a fetch is seen on both sides.
    m_list->SetRowSource(std::make_unique<CNoteManageRowSource>(&m_ctx.Conn(), acctId, m_filter, m_entries));
    QMap<int, QColor> colors;
    // The state colours are read once, here; FromBgr turns each stored state colour into a QColor
    // for the delegate.
    for (const StateInfoStruct& s : info.States())
        colors[s.id] = CDlgNoteManageStatePro::FromBgr(s.color);
    m_list->Table()->setItemDelegate(new CStateColorDelegate(m_entries, colors, this));
    using C = CNoteManageCommands;
    // Each command gets one action, stored in m_actions so UpdateCommands can enable or disable it
    // and Action() can return it.
    for (C::Command c : {C::Add, C::Use, C::PreIssue, C::WriteOff, C::Verify, C::Unverify, C::Cancel,
                         C::Restore, C::Book, C::Print, C::Delete, C::States, C::Filter, C::Close}) {
        auto* a = new QAction(C::Text(c), this);
        connect(a, &QAction::triggered, this, [this, c] { Run(c); });
        m_list->AddCommand(a);
        m_actions[c] = a;
    }
    // The register's own "过滤" replaces the list's column filter.
    m_list->HideCommonCommand(QStringLiteral("list.filter"));
    connect(m_list, &CListView::CurrentRowChanged, this, &CViewNoteManage::UpdateCommands);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    Refresh();
}

CViewNoteManage::~CViewNoteManage() = default;

// Flags become words, the state becomes its description, and the pay password is shown only in
// masked form. A limitation of 0 or less, and any invalid date-time, become a null value, so the
// cell is blank rather than showing 0 or an empty date. An unknown field also returns a null
// value.
QVariant CViewNoteManage::CellValue(const QString& field, const ManageNoteInfoStruct& e) {
    if (field == "PayPw")
        return CPayPwVault::Masked(e.payPw);
    if (field == "StateID")
        return e.stateDescription;
    if (field == "IsCancel")
        return e.isCancel ? QStringLiteral("已作废") : QString();
    if (field == "IsPrint")
        return e.isPrint ? QStringLiteral("已打印") : QString();
    if (field == "Money")
        return e.money;
    if (field == "Limitation")
        return e.limitation > 0 ? QVariant(e.limitation) : QVariant();
    const QMap<QString, QVariant> values = {
        {"NoteID", e.noteId},         {"NoteNumber", e.noteNumber},     {"Payee", e.payee},
        {"PayeeAcct", e.payeeAcct},   {"PayeeID", e.payeeId},           {"Payer", e.payer},
        {"PayerAcct", e.payerAcct},   {"PayerID", e.payerId},           {"Purpose", e.purpose},
        {"UseUser", e.useUser},       {"WriteOffUser", e.writeOffUser}, {"VerifyUser", e.verifyUser},
        {"Remark", e.remark},         {"CreateDate", e.createDate},     {"RemitDate", e.remitDate},
        {"UseDate", e.useDate},       {"WriteOffDate", e.writeOffDate}, {"VerifyDate", e.verifyDate},
        {"RemindDate", e.remindDate},
    };
    const QVariant v = values.value(field);
    return v.metaType().id() == QMetaType::QDateTime && !v.toDateTime().isValid() ? QVariant() : v;
}

void CViewNoteManage::Refresh() {
    m_list->Refresh();
    UpdateCommands();
}

// The current row comes first, then the other selected rows. For example, with current row 3 and
// rows 1 and 3 selected, the result holds the entries of rows 3 and 1, and row 3 is not repeated.
QList<ManageNoteInfoStruct> CViewNoteManage::Selected() const {
    QList<ManageNoteInfoStruct> out;
    const int current = m_list->CurrentSourceRow();
    if (current >= 0 && current < int(m_entries->size()))
        out << (*m_entries)[current];
    if (QItemSelectionModel* selection = m_list->Table()->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows()) {
            const int row = index.data(CListModel::SourceRowRole).toInt();
            if (row >= 0 && row < int(m_entries->size()) && row != current)
                out << (*m_entries)[row];
        }
    }
    return out;
}

void CViewNoteManage::UpdateCommands() {
    const QList<ManageNoteInfoStruct> selected = Selected();
    // Each command's rule looks only at the first entry (the current one), or at null when nothing
    // is selected.
    const ManageNoteInfoStruct* current = selected.isEmpty() ? nullptr : &selected.first();
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        bool enabled = CNoteManageCommands::Enabled(it.key(), current);
        // Booking also needs the booking flow to be available, and printing needs a print hook to
        // be registered.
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
    // When Prepare fails nothing is asked. Cancelling either prompt returns false, so Run does not
    // refresh.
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
    // If no rule matches, the rule id is 0.
    const int ruleId = index >= 0 ? plan.rules[index].id : 0;
    int cashId = 0;
    // A cash account is asked for only when the chosen rule touches cash and there are cash
    // accounts to offer; otherwise cashId stays 0.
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

bool CViewNoteManage::ChooseFilter() {
    CNoteManageInfo info(&m_ctx.Conn());
    // The dialog starts from the current filter. Accepting it replaces the shared filter in place,
    // which the row source reads on its next fetch.
    CDlgNoteManageFilter dlg(m_acctId, info.States(), info.TemplatesOf(m_acctId), *m_filter, this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *m_filter = dlg.Filter();
    return true;
}

void CViewNoteManage::Run(CNoteManageCommands::Command command) {
    using C = CNoteManageCommands;
    const QList<ManageNoteInfoStruct> selected = Selected();
    QList<int> ids;
    for (const ManageNoteInfoStruct& e : selected)
        ids << e.id;
    // current is the first selected entry's id, or 0 when nothing is selected.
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
            // The use dialog opens with the current entry preselected; when that entry is not in
            // the box, findData gives -1 and the first item is used.
            dlg.NumberBox()->setCurrentIndex(std::max(0, dlg.NumberBox()->findData(current)));
            changed = dlg.exec() == QDialog::Accepted;
        }
        break;
    }
    case C::WriteOff: {
        ManageNoteInfoStruct entry;
        // Write-off, cancel, restore and booking act only on the current entry, and a current of 0
        // skips the flow. Verify, unverify and delete take every selected id.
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
            // Once the permission check passes, this is counted as a change whatever the dialog
            // returns.
            CDlgNoteManageStatePro(m_ctx, this).exec();
            changed = true;
        }
        break;
    case C::Filter:
        changed = ChooseFilter();
        break;
    case C::Refresh:
        changed = true;
        break;
    case C::Close:
        // Closing refreshes nothing; the installer connects this signal to the view's close.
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
