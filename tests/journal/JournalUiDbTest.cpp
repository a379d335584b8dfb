/*
 * Drives the journal dialogs directly: the account list and editor, the parameter and period
 * editors, and the period close dialog. Each dialog gets the fixture's administrator context and
 * is changed through its accessors. It is then confirmed with accept or its own action, and the
 * result is checked in the database or the dialog's table.
 */
#include "JournalFixture.h"
#include "journal/AcctParam.h"
#include "journal/ui/DlgAcctClose.h"
#include "journal/ui/DlgAcctInfo.h"
#include "journal/ui/DlgAcctInfoEdit.h"
#include "journal/ui/DlgAcctParamEdit.h"
#include "journal/ui/DlgAcctPeriodEdit.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using JournalUiDb = JournalFixture;

TEST_F(JournalUiDb, AccountListAndEditor) {
    const int id = Acct("工行基本户");
    CDlgAcctInfo list(Ctx());
    // One account gives one model row, which holds the name and the type text 银行.
    ASSERT_EQ(list.List()->Model()->Rows().size(), 1u);
    const QVariantList row = list.List()->Model()->Rows()[0];
    EXPECT_TRUE(row.contains(QVariant(QStringLiteral("工行基本户"))));
    EXPECT_TRUE(row.contains(QVariant(QStringLiteral("银行"))));

    CDlgAcctInfoEdit edit(Ctx(), Load(id));
    // An empty name leaves the dialog rejected with the prompt message. The same dialog accepts
    // once a name is set, and the rename reaches the database.
    edit.NameEdit()->setText("");
    edit.accept();
    EXPECT_EQ(edit.result(), QDialog::Rejected);
    EXPECT_EQ(LastMessage(), "请输入账户名称。");
    edit.NameEdit()->setText("工行一般户");
    edit.accept();
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(Load(id).acctName, "工行一般户");
}

TEST_F(JournalUiDb, ParametersAndPeriods) {
    CDlgAcctParamEdit params(Ctx());
    params.Flag("NeedSummary")->setChecked(true);
    // Choice index 2 is stored as "2" for AcctSortRule, and the ticked flag as "1".
    params.Choice("AcctSortRule")->setCurrentIndex(2);
    params.accept();
    EXPECT_EQ(params.result(), QDialog::Accepted);
    EXPECT_EQ(CAcctParam(&Conn(), 0).Value("NeedSummary"), "1");
    EXPECT_EQ(CAcctParam(&Conn(), 0).Value("AcctSortRule"), "2");

    CDlgAcctPeriodEdit periods(Ctx(), "测试账套");
    ASSERT_EQ(periods.Table()->rowCount(), 12);
    // Row 1 is period 2. MoveEnd(-1) moves its end to 27 February and period 3's begin to 28
    // February.
    periods.Table()->setCurrentCell(1, 0);
    periods.MoveEnd(-1);
    EXPECT_EQ(periods.Table()->item(1, 2)->text(), "2026-02-27");
    EXPECT_EQ(periods.Table()->item(2, 1)->text(), "2026-02-28");
}

TEST_F(JournalUiDb, CloseDialogKeepsEveryAccountTickedWhenClosingTogether) {
    const int a = Acct("A甲"), b = Acct("B乙");
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(a));
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(b));
    // Without AcctSynClose nothing starts ticked. Ticking the first row and closing advances only
    // that account, to period 2.
    CDlgAcctClose free(Ctx());
    EXPECT_TRUE(free.Ticked().isEmpty());
    free.Table()->item(0, 0)->setCheckState(Qt::Checked);
    free.Close();
    EXPECT_EQ(free.Table()->item(0, 2)->text(), "第2期");
    EXPECT_EQ(free.Table()->item(1, 2)->text(), "第1期");
    // Enabling an account that is already enabled returns false.
    ASSERT_TRUE(CAcctFlow(Ctx()).Enable(a) == false); // already enabled: nothing changes
    // With both accounts at period 1 and AcctSynClose set, both rows are ticked and the first row
    // cannot be unticked.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET Period=1"));
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("AcctSynClose", 1));
    CDlgAcctClose together(Ctx());
    EXPECT_EQ(together.Ticked().size(), 2);
    EXPECT_FALSE(together.Table()->item(0, 0)->flags() & Qt::ItemIsUserCheckable);
}

} // namespace
