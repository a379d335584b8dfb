/*
 * Drives the ledger verification windows against a real database. It covers the frame with its
 * summary page and per-account detail pages, the detail page's commands, its selection status line
 * and tick columns, the automatic-rule and filter dialogs, and an optional screenshot run. The
 * detail page's askFilter and askRule callbacks stand in for its dialogs, so each command runs
 * without user input. Column reads a list's model by column key, which lets ticks and names be
 * checked as text.
 */
#include "ReconcileFixture.h"
#include "reconcile/ui/DlgAcctVerifyACSetup.h"
#include "reconcile/ui/DlgAcctVerifyFilter.h"
#include "reconcile/ui/ViewAcctVerify.h"
#include "reconcile/ui/ViewAcctVerifyMain.h"
#include "reconcile/ui/ViewAcctVerifySub.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

namespace {

const QDate kDay(2026, 3, 5);

class LedgerVerifyUiDb : public ReconcileFixture {
protected:
    // Binds the fixture's account to 1002 directly in SQL, so every page opened on it has a
    // subject.
    void SetUp() override {
        ReconcileFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET SubjectCode='1002' WHERE ID=?", {m_acct}));
    }
    // Period 3 is fixed to match the month of the shared day. These lines carry no settlement
    // number, which the automatic test relies on.
    int Voucher(double debit, double credit, int number) {
        const int id = Conn().QueryLong(
            "INSERT INTO CN_GLVouch (IYear, Period, VouchDate, VouchNum, SubjectCode, Summary, Debit, "
            "Credit) "
            "VALUES (2026, 3, ?, ?, '1002', ?, ?, ?) RETURNING ID",
            {QDateTime(kDay, QTime(0, 0)), number, QStringLiteral("凭证%1").arg(number), debit, credit});
        EXPECT_GT(id, 0) << Conn().ErrorText().toStdString();
        return id;
    }
    // Reads the cell of the named column from every row of the model, in list order, each as text.
    static QStringList Column(const CListView* list, const char* key) {
        QStringList out;
        const CListModel* m = list->Model();
        const int c = m->ColumnIndex(QString::fromLatin1(key));
        for (const QVariantList& row : m->Rows())
            out << row.value(c).toString();
        return out;
    }
};

TEST_F(LedgerVerifyUiDb, DetailTicksStatusLineAndCommands) {
    const int a = Entry(kDay, 60, 0), b = Entry(kDay, 40, 0);
    const int v = Voucher(100, 0, 1);
    Voucher(0, 5, 2);
    CViewAcctVerify frame(Ctx());
    // The frame starts with one page, the summary; opening an account adds its detail page.
    CViewAcctVerifySub* sub = frame.Open(m_acct, 1, 12);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(frame.Pages()->count(), 2);
    // Reopening the same account reuses its page and applies the new range, which the heading then
    // shows as 3~3.
    EXPECT_EQ(frame.Open(m_acct, 3, 3), sub); // the same page, its range changed
    EXPECT_EQ(frame.Pages()->count(), 2);
    EXPECT_EQ(sub->Heading()->text(), QStringLiteral("总账科目：1002  出纳账户：工行  对账期间：第3~3期"));
    QStringList commands;
    for (QAction* action : sub->Commands()->actions())
        commands << action->text();
    EXPECT_EQ(commands, (QStringList{"过滤", "刷新", "手工", "自动", "取消", "取消全部", "平衡检查"}));

    EXPECT_EQ(sub->Status()->text(),
              QStringLiteral("当前选中：0条日记账：0.00；0条凭证分录：0.00；差额：0.00"));
    // Selecting a (60) and v (100) gives a difference of 60 − 100 = −40.00.
    sub->Select({a}, {v});
    EXPECT_EQ(sub->Status()->text(),
              QStringLiteral("当前选中：1条日记账：60.00；1条凭证分录：100.00；差额：-40.00"));
    // The selection does not balance, so Manual ticks nothing.
    sub->Manual();
    EXPECT_EQ(Column(sub->JournalList(), "Tick"), (QStringList{"", ""}));
    // a + b = 100 balances v, so both journal rows and the first voucher row are ticked; the
    // credit-5 line is not.
    sub->Select({a, b}, {v});
    sub->Manual();
    EXPECT_EQ(Column(sub->JournalList(), "Tick"), (QStringList{"√", "√"}));
    EXPECT_EQ(Column(sub->VoucherList(), "Tick"), (QStringList{"√", ""}));
    sub->Select({b}, {});
    // Cancelling from b alone clears the whole job, v's tick included.
    sub->Cancel();
    EXPECT_EQ(Column(sub->VoucherList(), "Tick"), (QStringList{"", ""}));

    // The filter narrows to reconciled rows; a refused choice changes nothing.
    sub->askFilter = [](LedgerVerifyScopeStruct&, int& status) {
        status = CLedgerVerifyList::Reconciled;
        return true;
    };
    sub->Filter();
    EXPECT_TRUE(sub->Lists().Journal().isEmpty());
}

TEST_F(LedgerVerifyUiDb, AutomaticRunTakesTheRuleDialogAndCancelEndsIt) {
    // The entry's number is 9 while the voucher line has none, so a rule that requires numbers
    // cannot match them.
    Entry(kDay, 10, 0, "9");
    Voucher(10, 0, 1);
    CViewAcctVerifySub sub(Ctx());
    LedgerVerifyScopeStruct scope;
    scope.acctId = m_acct;
    scope.periodFrom = 1;
    scope.periodTo = 12;
    ASSERT_TRUE(sub.SetScope(scope));
    int asked = 0;
    // The callback receives the page's current rule, with numberAgree on; returning false abandons
    // the run before any matching.
    sub.askRule = [&](LedgerAutoRuleStruct& rule) {
        ++asked;
        EXPECT_TRUE(rule.numberAgree);
        return false;
    };
    sub.Auto();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Column(sub.JournalList(), "Tick"), (QStringList{""}));
    // Accepting the rule with numberAgree off lets the amounts match, and the page keeps the
    // accepted rule for later runs.
    sub.askRule = [](LedgerAutoRuleStruct& rule) {
        rule.numberAgree = false;
        return true;
    };
    sub.Auto();
    EXPECT_EQ(Column(sub.JournalList(), "Tick"), (QStringList{"√"}));
    EXPECT_EQ(LastMessage(), QStringLiteral("自动对账完成，共找到匹配账目1条。"));
    EXPECT_FALSE(sub.Rule().numberAgree);

    // The dialog shows the kept conditions and gives a week for a window below one day.
    LedgerAutoRuleStruct kept;
    kept.dateWindow = true;
    kept.bySettleDate = true;
    // The dialog is filled from the kept rule; dateWindow being on enables the days box.
    CDlgAcctVerify_ACSetup dlg(kept);
    EXPECT_TRUE(dlg.BySettleDate()->isChecked());
    EXPECT_TRUE(dlg.Days()->isEnabled());
    // A window of 0 days comes back from Rule() as 7.
    dlg.Days()->setValue(0);
    dlg.VoucherAgree()->setChecked(true);
    const LedgerAutoRuleStruct r = dlg.Rule();
    EXPECT_EQ(r.days, 7);
    EXPECT_TRUE(r.voucherAgree && r.bySettleDate && r.dateWindow);
}

TEST_F(LedgerVerifyUiDb, SummaryTableOpensAccountsTheUserMayReconcile) {
    Entry(kDay, 10, 0);
    Voucher(10, 0, 1);
    // The context denies reconciling this account, yet the summary still lists it; only opening it
    // is refused.
    CViewAcctVerify frame(Ctx({QStringLiteral("ACCTCAVERIFY:%1").arg(m_acct)}));
    CViewAcctVerifyMain* main = frame.Main();
    // A reversed range is refused with a message, before anything is loaded.
    EXPECT_FALSE(main->SetPeriods(4, 2));
    EXPECT_EQ(LastMessage(), QStringLiteral("开始会计期间:4 不能大于 终止会计期间:2"));
    ASSERT_TRUE(main->SetPeriods(1, 3));
    EXPECT_EQ(Column(main->List(), "AcctName"), (QStringList{"工行"}));
    EXPECT_EQ(Column(main->List(), "Result"), (QStringList{"平"}));
    // With no row selected, OpenSelected only asks for a selection.
    main->OpenSelected();
    EXPECT_EQ(LastMessage(), QStringLiteral("请选择账户。"));
    // A refused open returns null and adds no page, so only the summary remains.
    EXPECT_EQ(frame.Open(m_acct, 1, 3), nullptr);
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有对账户‘工行’进行对账的权限。"));
    EXPECT_EQ(frame.Pages()->count(), 1);
}

TEST_F(LedgerVerifyUiDb, FilterDialogRefusesWhatCannotBeRead) {
    LedgerVerifyScopeStruct scope;
    scope.acctId = m_acct;
    scope.periodFrom = 2;
    scope.periodTo = 5;
    // The dialog is preloaded from the given scope, so the start period shows 2.
    CDlgAcctVerifyFilter dlg(Conn(), scope, CLedgerVerifyList::All);
    EXPECT_EQ(dlg.PeriodFrom()->currentData().toInt(), 2);
    // Filtering by auxiliary items with none chosen is refused, and the dialog is not accepted.
    dlg.ByAux()->setChecked(true);
    dlg.accept();
    EXPECT_EQ(LastMessage(), QStringLiteral("至少要选择一个辅助核算项目。"));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.ByAux()->setChecked(false);
    // An end period below the start of 2 is refused in the same way as in the list reader.
    dlg.PeriodTo()->setCurrentIndex(dlg.PeriodTo()->findData(1));
    dlg.accept();
    EXPECT_EQ(LastMessage(), QStringLiteral("开始会计期间:2 不能大于 终止会计期间:1"));
    // A valid range is accepted, and Scope() returns the edited end period.
    dlg.PeriodTo()->setCurrentIndex(dlg.PeriodTo()->findData(6));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Scope().periodTo, 6);
}

TEST_F(LedgerVerifyUiDb, WindowsRenderWithData) {
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    // The run only takes screenshots, so it is skipped unless a target directory is given.
    if (dir.isEmpty())
        GTEST_SKIP() << "PAVLIN_SCREENSHOT_DIR not set";
    // Five journal entries, one of them without a settlement number.
    const struct {
        int day;
        double debit, credit;
        const char* number;
        const char* summary;
    } entries[] = {{3, 12000, 0, "ZZ1001", "收上海华东贸易货款"},
                   {5, 0, 3250, "ZP2001", "付杭州明远材料款"},
                   {9, 0, 860.5, "", "付办公用品"},
                   {12, 45800, 0, "ZZ1002", "收北京远航科技货款"},
                   {20, 0, 1500, "XJ3001", "提取备用金"}};
    for (const auto& e : entries) {
        const int id = Entry(QDate(2026, 3, e.day), e.debit, e.credit, QString::fromUtf8(e.number));
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET Summary=? WHERE ID=?",
                                   {QString::fromUtf8(e.summary), id}));
    }
    int number = 0;
    for (const auto& e : entries) {
        // Every other entry gets a voucher line with the same amounts, number and summary, so an
        // automatic run leaves this one unmatched.
        if (e.day == 9)
            continue; // not yet in the ledger
        const int v = Voucher(e.debit, e.credit, ++number);
        ASSERT_TRUE(Conn().Execute("UPDATE CN_GLVouch SET SettleID=?, Summary=? WHERE ID=?",
                                   {QString::fromUtf8(e.number), QString::fromUtf8(e.summary), v}));
    }
    // A second account bound to 1001 gives the summary page two rows.
    const int cash = Acct(QStringLiteral("现金"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET SubjectCode='1001' WHERE ID=?", {cash}));
    // Showing the widget and processing events lets layout and painting finish before the grab;
    // the image is saved as a PNG under the directory and the widget is hidden again.
    const auto shoot = [&](QWidget& w, const QString& name, QSize size) {
        w.resize(size);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + "/" + name));
        w.hide();
    };
    CViewAcctVerify frame(Ctx());
    ASSERT_TRUE(frame.Main()->SetPeriods(1, 3));
    shoot(frame, "ledger-main.png", {900, 360});
    CViewAcctVerifySub* sub = frame.Open(m_acct, 1, 3);
    ASSERT_NE(sub, nullptr);
    // Accepting the default rule unchanged runs the automatic match so that the shot shows ticks.
    sub->askRule = [](LedgerAutoRuleStruct&) { return true; };
    sub->Auto();
    // Selecting one journal row gives the status line a non-empty selection to show.
    sub->Select({sub->Lists().Journal()[2].id}, {});
    shoot(frame, "ledger-sub.png", {1500, 480});
    CDlgAcctVerify_ACSetup rule{LedgerAutoRuleStruct{}};
    shoot(rule, "ledger-rule.png", rule.sizeHint());
    CDlgAcctVerifyFilter filter(Conn(), sub->Scope(), CLedgerVerifyList::All);
    shoot(filter, "ledger-filter.png", filter.sizeHint());
}

} // namespace
