/*
 * Lists the journal entries that disagree with the ledger vouchers for a chosen period and
 * account. The row source reads both combo boxes each time the list refreshes, runs
 * CAcctBalanceCheck, and maps each finding onto the column keys the view asks for. The constructor
 * fills and preselects the combos before the source is created, and it refreshes once at the end
 * without any message. Run refreshes again and says so when nothing disagrees.
 */
#include "journal/ui/DlgAcctBalanceCheck.h"

#include "journal/AcctBalanceCheck.h"
#include "journal/AcctInfo.h"
#include "journal/AcctPeriod.h"
#include "platform/Prompt.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ListColumns columns() {
    ListColumns c;
    // Every column is filterable, takes its order from its position in the list, and date columns
    // get a yyyy-MM-dd format.
    auto add = [&c](const char* key, const char* caption, int type, int width) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        col.order = int(c.size());
        col.filter = true;
        if (type == ListDate)
            col.format = QStringLiteral("yyyy-MM-dd");
        c << col;
    };
    add("Acct", "账户", ListText, 120);
    add("Date", "日期", ListDate, 90);
    add("CashNo", "出纳", ListText, 70);
    add("Voucher", "凭证", ListText, 80);
    add("Subject", "科目", ListText, 80);
    add("Summary", "摘要", ListText, 180);
    add("Debit", "借方金额", ListAmount, 100);
    add("Credit", "贷方金额", ListAmount, 100);
    add("Reason", "错误原因", ListText, 90);
    return c;
}

// The rows of the check for the list view.
class CBalanceCheckSource : public IListRowSource {
public:
    CBalanceCheckSource(CAdoConnection* conn, const QComboBox* period, const QComboBox* acct)
        : m_conn(conn), m_period(period), m_acct(acct) {}
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override {
        QList<AcctBalanceCheckStruct> found;
        CAcctBalanceCheck check(m_conn);
        // The period number and the account ID come from the combos' item data; account 0 stands
        // for every account.
        if (!check.Run(m_period->currentData().toInt(), m_acct->currentData().toInt(), found)) {
            error = check.ErrorText();
            return false;
        }
        for (const AcctBalanceCheckStruct& f : found) {
            QVariantList row;
            // Values follow the order of the requested keys, and an unknown key gets a null, so
            // each row lines up with the view's columns.
            for (const QString& key : keys) {
                if (key == "Acct")
                    row << f.acct;
                else if (key == "Date")
                    row << (f.date.isValid() ? QVariant(f.date) : QVariant());
                else if (key == "CashNo")
                    row << f.cashNo;
                else if (key == "Voucher")
                    row << f.voucherNo;
                else if (key == "Subject")
                    row << f.subject;
                else if (key == "Summary")
                    row << f.summary;
                else if (key == "Debit")
                    row << f.debit;
                else if (key == "Credit")
                    row << f.credit;
                else if (key == "Reason")
                    row << f.reason;
                else
                    row << QVariant();
            }
            rows.push_back(row);
        }
        return true;
    }

private:
    CAdoConnection* m_conn;
    const QComboBox* m_period;
    const QComboBox* m_acct;
};

} // namespace

CDlgAcctBalanceCheck::CDlgAcctBalanceCheck(const JournalContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("总账对账检查"));
    resize(900, 440);
    m_period = new QComboBox;
    // The period list is fixed at 1 to 12 and is not read from the account set's periods.
    for (int p = 1; p <= 12; ++p)
        m_period->addItem(QStringLiteral("第%1期").arg(p), p);
    m_acct = new QComboBox;
    // Item data 0 is the all-accounts choice that the check receives.
    m_acct->addItem(QStringLiteral("全部账户"), 0);
    for (const AcctInfoStruct& a : CAcctInfo(&m_ctx.Conn()).ListEnabled())
        m_acct->addItem(a.acctName, a.id);
    const QDate today = QDate::currentDate();
    const int current = CAcctPeriod(&m_ctx.Conn()).PeriodOf(today);
    // The preselected period is the one today falls in, or today's month when PeriodOf gives 0; in
    // March that is index 2, "第3期". The max keeps the index at 0 or above.
    m_period->setCurrentIndex(std::max(0, (current > 0 ? current : today.month()) - 1));
    m_list = new CListView;
    m_list->SetTitle(windowTitle());
    m_list->SetColumns(columns());
    // The source keeps pointers to the dialog's combos and reads them on each fetch; the list view
    // owns the source.
    m_list->SetRowSource(std::make_unique<CBalanceCheckSource>(&m_ctx.Conn(), m_period, m_acct));
    auto* run = new QPushButton(QStringLiteral("检查"));
    connect(run, &QPushButton::clicked, this, [this] { Run(); });
    auto* close = new QPushButton(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("会计期间")));
    top->addWidget(m_period);
    top->addWidget(new QLabel(QStringLiteral("账户")));
    top->addWidget(m_acct);
    top->addWidget(run);
    top->addStretch();
    top->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    // The first refresh shows the findings for the default selection without the no-difference
    // message that Run adds.
    m_list->Refresh();
}

bool CDlgAcctBalanceCheck::Run() {
    // A failed refresh returns false before any message is shown.
    if (!m_list->Refresh())
        return false;
    // The consistency message appears only when the check found no rows.
    if (m_list->Model()->Rows().empty())
        Prompt().Message(QStringLiteral("日记账与总账凭证一致。"));
    return true;
}
