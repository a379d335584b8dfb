/*
 * Shows a currency box above a list of that currency's ticket denominations (name and face value),
 * with add, edit and delete commands in the list's tool bar. Picking a currency, a refresh request
 * from the list and each command that reaches the store reload the rows from CBaseTicket. m_items
 * keeps the loaded records in the same order as the model rows, so SelectedID can map the current
 * source row back to a record ID. Add and edit ask for name, then value, through AskTicket.
 * ReportResult turns a duplicate or a failed save into a message, and delete asks for confirmation
 * first.
 */
#include "basedata/ui/PageBaseTicket.h"

#include "app/AppState.h"
#include "basedata/BaseRights.h"
#include "basedata/BaseTicket.h"
#include "basedata/ui/BaseUiText.h"
#include "basedata/ui/CbxCurType.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"
#include "widgets/ListColumnStore.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ThemeIcon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CPageBaseTicket::CPageBaseTicket(QWidget* parent, CAdoConnection* connection)
    : QWidget(parent), m_tickets(std::make_unique<CBaseTicket>(connection)) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("币种："), this));
    m_currency = new CCbxCurType(0, this, connection);
    m_currency->setMinimumWidth(140);
    // Chooses the first listed currency so the page opens with rows; with no currency listed
    // nothing is set here.
    if (m_currency->count() > 0)
        m_currency->SetItemID(m_currency->itemData(0).toInt());
    top->addWidget(m_currency);
    top->addStretch();
    layout->addLayout(top);

    m_list = new CListView(this);
    m_list->SetTitle(QStringLiteral("券别信息"));
    // The rows built in Refresh must follow this column order: name first, face value second.
    m_list->SetColumns(
        {ListColumnStruct{.key = "TicketName", .caption = QStringLiteral("券别名称"), .width = 160},
         ListColumnStruct{.key = "TicketVal",
                          .caption = QStringLiteral("面值"),
                          .dataType = ListAmount,
                          .width = 120,
                          .order = 1}},
        std::make_unique<CIniColumnStore>("basedata.ticket", CurrentAccountID(), CurrentUserID()));
    AddCommand(QStringLiteral("增加"), "list-add", &CPageBaseTicket::AddTicket);
    AddCommand(QStringLiteral("修改"), "document-edit", &CPageBaseTicket::EditTicket);
    AddCommand(QStringLiteral("删除"), "edit-delete", &CPageBaseTicket::CancelTicket);
    layout->addWidget(m_list);
    // Activating a row opens it for editing, just like the edit command.
    connect(m_list, &CListView::RowActivated, this, [this] { EditTicket(); });
    connect(m_list, &CListView::RefreshRequested, this, &CPageBaseTicket::Refresh);
    // Changing the currency replaces the whole list with that currency's tickets.
    connect(m_currency, &CCbxCurType::ItemChanged, this, &CPageBaseTicket::Refresh);
    Refresh();
}

CPageBaseTicket::~CPageBaseTicket() = default;

void CPageBaseTicket::AddCommand(const QString& text, const QString& icon, void (CPageBaseTicket::*slot)()) {
    auto* action = new QAction(ThemeIcon(icon), text, this);
    connect(action, &QAction::triggered, this, slot);
    m_list->AddCommand(action);
}

void CPageBaseTicket::Refresh() {
    // m_items is replaced in step with the model rows; SelectedID indexes it by model row, so the
    // two must stay in the same order.
    m_items = m_tickets->ListByCurrency(m_currency->ItemID());
    std::vector<QVariantList> rows;
    rows.reserve(m_items.size());
    for (const BaseItemStruct& item : m_items)
        rows.push_back({item.name, item.Value("TicketVal").toDouble()});
    m_list->Model()->SetRows(std::move(rows));
}

int CPageBaseTicket::SelectedID() const {
    // The source row, not the view row, indexes m_items; no selection (-1) or a row past the end
    // yields ID 0, which every command treats as nothing chosen.
    const int row = m_list->CurrentSourceRow();
    return row >= 0 && row < m_items.size() ? m_items[row].id : 0;
}

bool CPageBaseTicket::AskTicket(QString& name, double& value) {
    // The value field is pre-filled only for a positive value, so adding starts empty while
    // editing a 12.5 ticket shows "12.5".
    QString text = value > 0 ? QString::number(value) : QString();
    // A cancelled or blank name ends the dialog before the value is asked.
    if (!Prompt().AskText(QStringLiteral("券别"), QStringLiteral("券别名称："), name) ||
        name.trimmed().isEmpty())
        return false;
    if (!Prompt().AskText(QStringLiteral("券别"), QStringLiteral("面值："), text))
        return false;
    bool ok = false;
    // "abc" fails to parse and "0" parses but is not positive; both show the message and return
    // false, leaving VALUE overwritten but unused by callers.
    value = text.trimmed().toDouble(&ok);
    if (!ok || value <= 0)
        Prompt().Message(QStringLiteral("面值“%1”不是有效的金额。").arg(text.trimmed()));
    return ok && value > 0;
}

void CPageBaseTicket::ReportResult(int result, const QString& name) {
    // A duplicate is tested before the general failure test, so it gets its own message; any other
    // result of 0 or less shows the connection's error text, and positive results stay silent.
    if (result == kBaseDuplicate)
        Prompt().Message(BaseUiText::Duplicate(name.trimmed()));
    else if (result <= 0)
        Prompt().Message(BaseUiText::SaveFailed(m_tickets->Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
}

void CPageBaseTicket::AddTicket() {
    // Adding needs a chosen currency and the input right for tickets.
    if (m_currency->ItemID() <= 0 || !CBaseRights::Check(CBaseRights::Input, BaseClassID::Ticket))
        return;
    QString name;
    double value = 0;
    if (!AskTicket(name, value))
        return;
    ReportResult(m_tickets->AddTicket(m_currency->ItemID(), name, value), name);
    Refresh();
}

void CPageBaseTicket::EditTicket() {
    const int id = SelectedID();
    BaseItemStruct item;
    // The record is loaded before the right check, so a stale selection returns quietly.
    if (id <= 0 || !m_tickets->GetItem(id, item) ||
        !CBaseRights::Check(CBaseRights::Edit, BaseClassID::Ticket))
        return;
    QString name = item.name;
    double value = item.Value("TicketVal").toDouble();
    if (AskTicket(name, value))
        ReportResult(m_tickets->UpdateTicket(id, name, value), name);
    // The list is reloaded even when the dialog was cancelled.
    Refresh();
}

void CPageBaseTicket::CancelTicket() {
    const int id = SelectedID();
    if (id <= 0 || !CBaseRights::Check(CBaseRights::Delete, BaseClassID::Ticket))
        return;
    // The record is cancelled only after a Yes; the failure message shows only when CancelItem
    // returns false.
    if (Prompt().Question(QStringLiteral("您确定删除选中的记录吗?"), PromptButtons::YesNo) ==
            PromptAnswer::Yes &&
        !m_tickets->CancelItem(id))
        Prompt().Message(BaseUiText::SaveFailed(m_tickets->Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
    Refresh();
}
