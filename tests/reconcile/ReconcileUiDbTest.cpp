/*
 * Drives the reconciliation windows against a database set up by ReconcileFixture: the bank
 * reconciliation view, the statement window, the adjustment list dialog, the adjustment sheet
 * view, and the rule and balance check dialogs. Each case seeds journal entries and statement
 * lines for the fixture's account and builds a window from a context. It then checks list rows,
 * status and heading text, prompt messages and written files. Replies that a window would ask for
 * come from queued prompt answers or from replaceable hooks such as askRule and editLine, so each
 * flow runs without a user. Output checks pair a context built with ACCTOUTPUT entries, which
 * refuses export, with the default context, which allows it.
 */
#include "ReconcileFixture.h"
#include "reconcile/BankBalanceCheck.h"
#include "reconcile/ui/DlgBAReportMain.h"
#include "reconcile/ui/DlgBalanceCheck.h"
#include "reconcile/ui/DlgBankVerifyACSetup.h"
#include "reconcile/ui/GuardedListOutput.h"
#include "reconcile/ui/ViewBAReport.h"
#include "reconcile/ui/ViewBankBill.h"
#include "reconcile/ui/ViewBankVerify.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QDate kDay(2026, 3, 5);

class ReconcileUiDb : public ReconcileFixture {
protected:
    // The shown "勾对" of each row of LIST.
    static QStringList Ticks(const CListView* list) {
        // Reads the model's Tick column for every row in list order; an empty string means the row
        // is unticked.
        QStringList out;
        const CListModel* m = list->Model();
        const int tick = m->ColumnIndex(QStringLiteral("Tick"));
        for (const QVariantList& row : m->Rows())
            out << row.value(tick).toString();
        return out;
    }
};

TEST_F(ReconcileUiDb, TicksAndStatusLineFollowTheSelectionAndTheMatches) {
    // Two journal entries of 60 and 40 face one statement line of 100, plus a statement credit of
    // 5 that stays out of the match.
    const int a = Entry(kDay, 60, 0), b = Entry(kDay, 40, 0), s = Line(kDay, 100, 0);
    Line(kDay, 0, 5);
    CViewBankVerify view(Ctx());
    view.SetAccount(m_acct);
    EXPECT_EQ(view.Status()->text(), QStringLiteral("选择0条 合计 0.00"));
    EXPECT_EQ(Ticks(view.JournalList()), (QStringList{"", ""}));
    view.Select({a, b}, {s});
    // The count and total cover both lists: 60 + 40 + 100 = 200 over three rows.
    EXPECT_EQ(view.Status()->text(), QStringLiteral("选择3条 合计 200.00"));
    view.Manual();
    // The manual match ticks both journal rows and only the selected statement line; the line of 5
    // stays unticked.
    EXPECT_EQ(Ticks(view.JournalList()), (QStringList{"√", "√"}));
    EXPECT_EQ(Ticks(view.StatementList()), (QStringList{"√", ""}));
    // Canceling from the line unticks the whole job.
    view.Select({}, {s});
    view.Cancel();
    EXPECT_EQ(Ticks(view.JournalList()), (QStringList{"", ""}));
    // The heading starts with the account's name, number and currency and ends with the
    // reconciliation status filter.
    EXPECT_TRUE(
        view.Heading()->text().startsWith(QStringLiteral("账户名称：工行  账号：6222-工行  币种：人民币")));
    EXPECT_TRUE(view.Heading()->text().endsWith(QStringLiteral("对账状态：全部")));
}

TEST_F(ReconcileUiDb, AutomaticRunTakesTheRuleDialogsConditionsAndCancelEndsIt) {
    Entry(kDay, 10, 0, "9");
    Line(kDay, 10, 0, "8");
    CViewBankVerify view(Ctx());
    view.SetAccount(m_acct);
    int asked = 0;
    view.askRule = [&](BankAutoRuleStruct& rule) {
        ++asked;
        // The hook receives the view's current rule, which starts with settlement numbers
        // required; returning false cancels the run before any matching.
        EXPECT_TRUE(rule.numberAgree);
        return false; // Cancel
    };
    view.Auto();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Ticks(view.JournalList()), (QStringList{""}));
    view.askRule = [&](BankAutoRuleStruct& rule) {
        rule.numberAgree = false;
        return true;
    };
    // The entry's number 9 and the line's number 8 differ, so the loose rule asks once and the
    // queued Yes accepts the pair.
    m_prompt.QueueAnswer(PromptAnswer::Yes); // the differing numbers
    view.Auto();
    EXPECT_EQ(Ticks(view.JournalList()), (QStringList{"√"}));
    EXPECT_EQ(LastMessage(), QStringLiteral("自动对账完成，共找到匹配账目1条。"));
    // The rule edited in the hook stays on the view, so the next run starts from it.
    EXPECT_FALSE(view.Rule().numberAgree); // kept for the next run
}

TEST_F(ReconcileUiDb, StatementWindowListsOpeningLinesAndTotalAndEditsThroughTheFlow) {
    Line(kDay, 30, 0);
    CViewBankBill view(Ctx());
    view.SetAccount(m_acct);
    const CListModel* m = view.List()->Model();
    // Besides the single line, the list holds an opening balance row first and a total row last.
    ASSERT_EQ(m->Rows().size(), 3u);
    const int summary = m->ColumnIndex(QStringLiteral("Summary"));
    EXPECT_EQ(m->Rows().front().value(summary).toString(), QStringLiteral("期初余额"));
    EXPECT_EQ(m->Rows().back().value(summary).toString(), QStringLiteral("合计"));
    EXPECT_EQ(m->Rows()[1].value(m->ColumnIndex(QStringLiteral("Direction"))).toString(),
              QStringLiteral("借"));
    // The heading states the balance side of the account.
    EXPECT_TRUE(view.Heading()->text().startsWith(QStringLiteral("银行对账单（余额方向在借方）")));

    // editLine fills in the new line in place of the add dialog; returning true commits it, which
    // adds one row to the list.
    view.editLine = [](AcctBookStruct& line) {
        line.acctDate = QDate(2026, 3, 6);
        line.credit = 12;
        return true;
    };
    view.Add();
    EXPECT_EQ(m->Rows().size(), 4u);
    // The newest CN_AcctBook id is the line just added; Delete asks for confirmation, answered Yes
    // here.
    view.SelectIds({Conn().QueryLong("SELECT MAX(ID) FROM CN_AcctBook")});
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    view.Delete();
    EXPECT_EQ(m->Rows().size(), 3u);
}

TEST_F(ReconcileUiDb, StatementColumnsAreKeptPerAccountAndUserAndOutputNeedsTheRight) {
    Line(kDay, 30, 0);
    // User 3 hid "摘要", renamed "结算号" and kept a key the list does not have.
    for (const auto& [key, caption, visible, order] :
         {std::tuple{"SettleID", "票号", 1, 0}, std::tuple{"Summary", "摘要", 0, 1},
          std::tuple{"Gone", "旧列", 1, 2}})
        ASSERT_TRUE(
            Conn().Execute("INSERT INTO CN_AcctReportDisRule (ReportType,AcctID,UserID,ColName,ColWidth,"
                           "ColVisible,KeyName,ColOrder) VALUES (2,?,3,?,90,?,?,?)",
                           {m_acct, QString::fromUtf8(caption), visible, QString::fromLatin1(key), order}));
    // User 5 has no saved columns of its own.
    JournalContext user5 = Ctx({QStringLiteral("ACCTOUTPUT")});
    user5.userId = 5;
    CViewBankBill view(user5);
    view.SetAccount(m_acct);
    // The saved "Gone" key matches no list column, which raises a prompt carrying that message.
    EXPECT_TRUE(m_prompt.Saw(QStringLiteral("没有与关键字对应的列(20071229125606)")));
    CListModel* m = view.List()->Model();
    const ListColumnStruct& summary = m->Columns()[m->ColumnIndex(QStringLiteral("Summary"))];
    EXPECT_FALSE(summary.visible); // user 5 has none: the lowest user's settings
    // The caption renamed by user 3 is taken as well.
    EXPECT_EQ(m->Columns()[m->ColumnIndex(QStringLiteral("SettleID"))].caption, QStringLiteral("票号"));

    // A change is saved as user 5's own, user 3's stay.
    m->SetColumnVisible(QStringLiteral("Summary"), true);
    EXPECT_EQ(Conn().QueryLong("SELECT ColVisible FROM CN_AcctReportDisRule WHERE ReportType=2 AND AcctID=? "
                               "AND UserID=5 AND KeyName='Summary'",
                               {m_acct}),
              1);
    // User 3's three rows are untouched, including the one whose key has no column.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctReportDisRule WHERE UserID=3"), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath("bill.txt");
    // The queued text is the file path the export is asked to write.
    m_prompt.QueueText(path);
    // Export is refused before any file is written.
    EXPECT_FALSE(view.Output()->Export(CListExport::Text));
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有打印与导出的权限。"));
    EXPECT_FALSE(QFile::exists(path));
    CViewBankBill allowed(Ctx());
    allowed.SetAccount(m_acct);
    m_prompt.QueueText(path);
    EXPECT_TRUE(allowed.Output()->Export(CListExport::Text));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ReconcileUiDb, AdjustmentListHasOneRowPerAccountAndTheTotal) {
    // A second account makes the list hold two account rows and a total.
    const int other = Acct(QStringLiteral("建行"));
    Entry(kDay, 10, 0);
    Row(2, kDay, 4, 0, {}, other);
    CDlgBAReportMain dlg(Ctx(), {m_acct, other}, QDate(2026, 12, 31));
    const CListModel* m = dlg.List()->Model();
    ASSERT_EQ(m->Rows().size(), 3u);
    const int name = m->ColumnIndex(QStringLiteral("Name"));
    const int bookAdjusted = m->ColumnIndex(QStringLiteral("BookAdjusted"));
    const int bankAdjusted = m->ColumnIndex(QStringLiteral("BankAdjusted"));
    // The total row's adjusted book and bank balances both sum the two accounts: 10 + 4 = 14.
    EXPECT_EQ(m->Rows()[2].value(name).toString(), QStringLiteral("总计"));
    EXPECT_EQ(m->Rows()[2].value(bookAdjusted).toDouble(), 14);
    EXPECT_EQ(m->Rows()[2].value(bankAdjusted).toDouble(), 14);
}

TEST_F(ReconcileUiDb, AdjustmentListOutputNeedsTheRightOnEveryAccountAndDetailASelection) {
    const int other = Acct(QStringLiteral("建行"));
    Entry(kDay, 10, 0);
    QTemporaryDir dir;
    // The ACCTOUTPUT entry names only the second account, yet export and print are both refused
    // for the whole list.
    CDlgBAReportMain dlg(Ctx({QStringLiteral("ACCTOUTPUT:%1").arg(other)}), {m_acct, other},
                         QDate(2026, 12, 31));
    const QString path = dir.filePath("list.txt");
    m_prompt.QueueText(path);
    EXPECT_FALSE(dlg.Export(CListExport::Text));
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有打印与导出的权限。"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(dlg.Print());

    m_prompt.Clear();
    // With no row selected, Detail only shows a message; the total row also maps to no account, so
    // SelectedAccount returns 0 for it.
    dlg.Detail(); // nothing selected
    EXPECT_EQ(LastMessage(), QStringLiteral("请选择账户。"));
    EXPECT_EQ(dlg.SelectedAccount(), 0);
    dlg.List()->Table()->selectRow(1);
    EXPECT_EQ(dlg.SelectedAccount(), other);
    dlg.List()->Table()->selectRow(2); // "总计"
    EXPECT_EQ(dlg.SelectedAccount(), 0);

    CDlgBAReportMain allowed(Ctx(), {m_acct, other}, QDate(2026, 12, 31));
    m_prompt.QueueText(path);
    ASSERT_TRUE(allowed.Export(CListExport::Text));
    EXPECT_EQ(LastMessage(), QStringLiteral("导出完成。"));
    // The entry just before the completion message is the export's heading text.
    EXPECT_EQ(m_prompt.Entries()[m_prompt.Entries().size() - 2].text, QStringLiteral("导出余额调节表信息"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Bank side 0 + 10 unreconciled, book side 10: both adjusted balances 10.
    const QString written = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(
        written.contains(QStringLiteral("\n总计\t0.00\t10.00\t0.00\t10.00\t10.00\t0.00\t0.00\t10.00\n")))
        << written.toStdString();
    // The written file also carries the preparer line.
    EXPECT_TRUE(written.contains(QStringLiteral("制表人：出纳")));
}

TEST_F(ReconcileUiDb, SheetWindowShowsTheLayoutAndGuardsExport) {
    Entry(kDay, 10, 0, QStringLiteral("X9"));
    Line(kDay.addDays(1), 0, 4);
    QTemporaryDir dir;
    CViewBAReport denied(Ctx({QStringLiteral("ACCTOUTPUT")}), m_acct, QDate(2026, 12, 31));
    // The table reproduces the grid layout row for row: the title spans ten columns, the first
    // detail row at index 7 holds the entry's number and amount in columns 1 and 3 and the
    // statement line's 4 in column 9, and the total label sits at row 17, column 5.
    const QTableWidget* t = denied.Table();
    ASSERT_EQ(t->rowCount(), denied.Grid().rowCount);
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("银行存款余额调节表"));
    EXPECT_EQ(t->columnSpan(0, 0), 10);
    EXPECT_EQ(t->item(7, 1)->text(), QStringLiteral("X9"));
    EXPECT_EQ(t->item(7, 3)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(t->item(7, 9)->text(), QStringLiteral("4.00"));
    EXPECT_EQ(t->item(17, 5)->text(), QStringLiteral("合计"));
    const QString path = dir.filePath("sheet.txt");
    m_prompt.QueueText(path);
    // Export is refused for the context built with ACCTOUTPUT, and no file appears.
    EXPECT_FALSE(denied.Export(CViewBAReport::Text));
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有打印与导出的权限。"));
    EXPECT_FALSE(QFile::exists(path));

    CViewBAReport sheet(Ctx(), m_acct, QDate(2026, 12, 31));
    m_prompt.QueueText(path);
    ASSERT_TRUE(sheet.Export(CViewBAReport::Text));
    EXPECT_EQ(LastMessage(), QStringLiteral("导出完成。"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).startsWith(QStringLiteral("银行存款余额调节表\n")));
}

// Pictures for scripts/screenshot (only when PAVLIN_SCREENSHOT_DIR is set): the statement list, the
// reconciliation window with ticks and a selection, the rule dialog, the balance check, the adjustment list
// and the sheet.
TEST_F(ReconcileUiDb, WindowsRenderWithData) {
    // Runs only when the screenshot directory variable is set; otherwise the case is skipped, so
    // ordinary runs write no images.
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PAVLIN_SCREENSHOT_DIR not set";
    const struct {
        int kind;
        int day;
        double debit, credit;
        const char* number;
        const char* summary;
    } rows[] = {
        {1, 3, 12000, 0, "ZZ1001", "收上海华东贸易货款"},
        {1, 5, 0, 3250, "ZP2001", "付杭州明远材料款"},
        {1, 9, 0, 860.5, "", "付办公用品"},
        {1, 12, 45800, 0, "ZZ1002", "收北京远航科技货款"},
        {1, 20, 0, 1500, "XJ3001", "提取备用金"},
        {1, 26, 0, 7600, "ZP2002", "付三月房租"},
        {2, 3, 12000, 0, "ZZ1001", ""},
        {2, 6, 0, 3250, "ZP2001", ""},
        {2, 12, 45800, 0, "ZZ1002", ""},
        {2, 21, 0, 1500, "XJ3001", ""},
        {2, 25, 0, 35, "", "银行手续费"},
        {2, 31, 128.6, 0, "", "存款利息"},
    };
    for (const auto& r : rows) {
        const int id = Row(r.kind, QDate(2026, 3, r.day), r.debit, r.credit, QString::fromUtf8(r.number));
        ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET Summary=? WHERE ID=?",
                                   {QString::fromUtf8(r.summary), id}));
    }
    // Each window is resized and shown, and events are processed so layout and painting happen; it
    // is then grabbed to a PNG in the directory and hidden again, and a failed save fails the
    // case.
    const auto shoot = [&](QWidget& w, const QString& name, QSize size) {
        w.resize(size);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + "/" + name));
        w.hide();
    };
    CViewBankBill bill(Ctx());
    bill.SetAccount(m_acct);
    shoot(bill, "reconcile-bill.png", {1200, 460});

    CViewBankVerify verify(Ctx());
    verify.SetAccount(m_acct);
    // Accepts the rule unchanged, so the automatic run uses the view's current rule.
    verify.askRule = [](BankAutoRuleStruct&) { return true; };
    verify.Auto();
    const QList<BankVerifyRowStruct>& journal = verify.Lists().Journal();
    const QList<BankVerifyRowStruct>& statement = verify.Lists().Statement();
    // Selects one journal row and one statement row by their position in the loaded lists, so the
    // picture shows a selection next to the ticks.
    verify.Select({journal[2].id}, {statement[4].id});
    shoot(verify, "reconcile-verify.png", {1660, 520});

    CDlgBankVerify_ACSetup rule{BankAutoRuleStruct{}};
    shoot(rule, "reconcile-rule.png", rule.sizeHint());
    // The balance check figures come from the same lists and balance side that the view loaded.
    CDlgBalanceCheck check(BankBalanceCheckStruct::Compute(journal, statement, verify.Lists().Sense()));
    shoot(check, "reconcile-balance-check.png", check.sizeHint());

    const int other = Acct(QStringLiteral("建设银行基本户"));
    // A row on a second account gives the adjustment list more than one account row.
    Row(1, QDate(2026, 3, 8), 2000, 0, {}, other);
    CDlgBAReportMain list(Ctx(), {m_acct, other}, QDate(2026, 3, 31));
    shoot(list, "reconcile-ba-list.png", {1200, 300});
    CViewBAReport sheet(Ctx(), m_acct, QDate(2026, 3, 31));
    shoot(sheet, "reconcile-ba-sheet.png", {1180, 660});
}

TEST(ReconcileDialogs, RuleDialogDefaultsAndBalanceCheckFigures) {
    // A default rule shows settlement numbers required, every other condition off, and seven days.
    CDlgBankVerify_ACSetup dlg{BankAutoRuleStruct{}};
    EXPECT_FALSE(dlg.ConfirmEach()->isChecked());
    EXPECT_TRUE(dlg.NumberAgree()->isChecked());
    EXPECT_FALSE(dlg.ModeAgree()->isChecked());
    EXPECT_FALSE(dlg.UnitAgree()->isChecked());
    EXPECT_FALSE(dlg.DateWindow()->isChecked());
    EXPECT_EQ(dlg.Days()->value(), 7);
    dlg.DateWindow()->setChecked(true);
    // A zero day count is read back as 7, the same normalization the tester applies.
    dlg.Days()->setValue(0);
    EXPECT_EQ(dlg.Rule().days, 7);
    EXPECT_TRUE(dlg.Rule().dateWindow);

    BankBalanceCheckStruct f;
    f.journalIncome = 1234.5;
    f.bankNet = -3;
    CDlgBalanceCheck check(f);
    // Figures use thousands separators and two decimals, and negatives take a leading minus.
    EXPECT_EQ(check.FigureText(0, 0), QStringLiteral("1,234.50"));
    EXPECT_EQ(check.FigureText(1, 2), QStringLiteral("-3.00"));
}

} // namespace
