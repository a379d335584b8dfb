#include "reconcile/ui/DlgBAReportMain.h"

#include "reconcile/BAReportSource.h"
#include "widgets/ui/ListView.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ListColumns columns() {
    ListColumns c;
    auto add = [&c](const char* key, const char* caption, int type, int width) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        col.order = int(c.size());
        c << col;
    };
    add("Name", "账户名称", ListText, 140);
    add("BankBalance", "银行账面存款余额", ListAmount, 120);
    add("BankAdd", "加：银行未收账款", ListAmount, 120);
    add("BankSub", "减：银行未付账款", ListAmount, 120);
    add("BankAdjusted", "调整后余额", ListAmount, 120);
    add("BookBalance", "企业账面存款余额", ListAmount, 120);
    add("BookAdd", "加：企业未收账款", ListAmount, 120);
    add("BookSub", "减：企业未付账款", ListAmount, 120);
    add("BookAdjusted", "调整后余额", ListAmount, 120);
    return c;
}

} // namespace

CDlgBAReportMain::CDlgBAReportMain(const JournalContext& context, const QList<int>& acctIds,
                                   const QDate& cutoff, QWidget* parent)
    : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("余额调节表"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("截至日期：%1").arg(cutoff.toString(QStringLiteral("yyyy年MM月dd日")))));
    m_list = new CListView;
    m_list->SetColumns(columns());
    m_list->SetTitle(QStringLiteral("余额调节表"));
    auto rows = std::make_unique<CBAReportSource>(&m_ctx.Conn());
    m_rows = rows.get();
    m_rows->Set(acctIds, cutoff);
    m_list->SetRowSource(std::move(rows));
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1100, 400);
    Refresh();
}

bool CDlgBAReportMain::Refresh() {
    return m_list->Refresh();
}
