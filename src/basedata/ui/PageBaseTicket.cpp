#include "basedata/ui/PageBaseTicket.h"

#include "basedata/BaseRights.h"
#include "basedata/BaseTicket.h"
#include "basedata/ui/BaseUiText.h"
#include "basedata/ui/CbxCurType.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CPageBaseTicket::CPageBaseTicket(QWidget* parent, CAdoConnection* connection)
    : QWidget(parent), m_tickets(std::make_unique<CBaseTicket>(connection)) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("币种："), this));
    m_currency = new CCbxCurType(0, this, connection);
    m_currency->setMinimumWidth(140);
    if (m_currency->count() > 0)
        m_currency->SetItemID(m_currency->itemData(0).toInt());
    top->addWidget(m_currency);
    for (auto [text, slot] : {std::pair{QStringLiteral("增加"), &CPageBaseTicket::AddTicket},
                              std::pair{QStringLiteral("修改"), &CPageBaseTicket::EditTicket},
                              std::pair{QStringLiteral("删除"), &CPageBaseTicket::CancelTicket}}) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        top->addWidget(b);
    }
    top->addStretch();
    layout->addLayout(top);
    m_table = new QTableWidget(0, 2, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("券别名称"), QStringLiteral("面值")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table);
    connect(m_currency, &CCbxCurType::ItemChanged, this, &CPageBaseTicket::Refresh);
    Refresh();
}

CPageBaseTicket::~CPageBaseTicket() = default;

void CPageBaseTicket::Refresh() {
    const QList<BaseItemStruct> items = m_tickets->ListByCurrency(m_currency->ItemID());
    m_table->setRowCount(items.size());
    for (int r = 0; r < items.size(); ++r) {
        auto* name = new QTableWidgetItem(items[r].name);
        name->setData(Qt::UserRole, items[r].id);
        m_table->setItem(r, 0, name);
        m_table->setItem(
            r, 1, new QTableWidgetItem(QString::number(items[r].Value("TicketVal").toDouble(), 'f', 2)));
    }
}

int CPageBaseTicket::SelectedID() const {
    const int row = m_table->currentRow();
    return row >= 0 && m_table->item(row, 0) ? m_table->item(row, 0)->data(Qt::UserRole).toInt() : 0;
}

bool CPageBaseTicket::AskTicket(QString& name, double& value) {
    QString text = value > 0 ? QString::number(value) : QString();
    if (!Prompt().AskText(QStringLiteral("券别"), QStringLiteral("券别名称："), name) ||
        name.trimmed().isEmpty())
        return false;
    if (!Prompt().AskText(QStringLiteral("券别"), QStringLiteral("面值："), text))
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

void CPageBaseTicket::ReportResult(int result, const QString& name) {
    if (result == kBaseDuplicate)
        Prompt().Message(BaseUiText::Duplicate(name.trimmed()));
    else if (result <= 0)
        Prompt().Message(BaseUiText::SaveFailed(m_tickets->Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
}

void CPageBaseTicket::AddTicket() {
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
    if (id <= 0 || !m_tickets->GetItem(id, item) ||
        !CBaseRights::Check(CBaseRights::Edit, BaseClassID::Ticket))
        return;
    QString name = item.name;
    double value = item.Value("TicketVal").toDouble();
    if (AskTicket(name, value))
        ReportResult(m_tickets->UpdateTicket(id, name, value), name);
    Refresh();
}

void CPageBaseTicket::CancelTicket() {
    const int id = SelectedID();
    if (id <= 0 || !CBaseRights::Check(CBaseRights::Delete, BaseClassID::Ticket))
        return;
    if (Prompt().Question(QStringLiteral("您确定删除选中的记录吗?"), PromptButtons::YesNo) ==
            PromptAnswer::Yes &&
        !m_tickets->CancelItem(id))
        Prompt().Message(BaseUiText::SaveFailed(m_tickets->Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
    Refresh();
}
