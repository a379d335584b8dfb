/*
 * Drives the account dialogs against a real system database supplied by SystemFixture. Each
 * dialog's widgets are reached through accessors, and the messages it raises are read from the
 * fixture's recording prompt (m_prompt). Tests set up account sets and users through the info
 * classes, then act on a dialog as a user would: setting text, clicking, or calling accept or
 * Save. They then check both the widgets and the rows written. Prompt answers are queued before
 * the action that asks, and messages pile up in order until Clear is called.
 */
#include "support/SystemFixture.h"

#include "account/ACLInfo.h"
#include "account/MCInfo.h"
#include "account/ModuleInfo.h"
#include "account/UserInfo.h"
#include "account/ui/DlgAccountChooser.h"
#include "account/ui/DlgAccountEdit.h"
#include "account/ui/DlgAccountManage.h"
#include "account/ui/DlgBakPlan.h"
#include "account/ui/DlgBakPlanEdit.h"
#include "account/ui/DlgChangePassword.h"
#include "account/ui/DlgLogin.h"
#include "account/ui/DlgMControl.h"
#include "account/ui/DlgRights.h"
#include "account/ui/DlgUserEdit.h"
#include "account/ui/PageRights.h"
#include "account/ui/PageRightsAdvanced.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// An empty subclass that gives these tests the fixture's helpers and prompt recorder under this
// suite's name.
class AccountUiDbTest : public SystemFixture {};

// Collects the items in list order, so a whole combo box can be compared in one expectation.
QStringList comboTexts(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST_F(AccountUiDbTest, LoginDialogOnAFreshSystem) {
    CDlgLogin dialog;
    // Prepare fills the boxes; on a system without account sets, it first raises a message
    // pointing the user to system management.
    dialog.Prepare();
    EXPECT_EQ(dialog.windowTitle(), "BrontixPavlin6");
    EXPECT_EQ(m_prompt.Messages(), QStringList({"系统没有可用账套。\n按确定进入系统管理创建新账套。"}));
    // Only the system management entry is offered, and the user box is fixed to the administrator
    // and disabled.
    EXPECT_EQ(comboTexts(dialog.AccountBox()), QStringList({"【系统管理】"}));
    EXPECT_EQ(comboTexts(dialog.UserBox()), QStringList({"管理员"}));
    EXPECT_FALSE(dialog.UserBox()->isEnabled());
    dialog.PasswordEdit()->setText("wrong");
    // A wrong administrator password leaves the result cancelled and adds a message saying the
    // initial password is empty; clearing the field then logs in to system management, which has
    // account id 0.
    dialog.accept();
    EXPECT_TRUE(dialog.Result().cancelled);
    EXPECT_EQ(m_prompt.Messages().last(), "管理员密码错误！初始密码为空");
    dialog.PasswordEdit()->clear();
    dialog.accept();
    EXPECT_FALSE(dialog.Result().cancelled);
    EXPECT_EQ(dialog.Result().accountId, 0);
}

TEST_F(AccountUiDbTest, LoginDialogListsClosedSetsOnRequestAndPreselectsTheLastLogin) {
    const int open = CreateAccountSet("开放");
    const int closed = CreateAccountSet("已结", 2009);
    // Marks the second set as closed at year end, so the default list hides it.
    ASSERT_TRUE(SystemConnection().Execute("UPDATE CN_Account SET HaveClose=1 WHERE ID=?", {closed}));
    int user = 0;
    {
        // The account connection lives only inside this block; the user is added in the set's own
        // database before any dialog opens.
        CAdoConnection c;
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(open, c));
        user = CUserInfo(&c).AddUser("出纳", "Pw");
    }
    {
        CDlgLogin dialog;
        dialog.Prepare();
        EXPECT_TRUE(m_prompt.Messages().isEmpty());
        EXPECT_EQ(comboTexts(dialog.AccountBox()), QStringList({"开放", "【系统管理】"}));
        // Checking the closed box reloads the list: closed sets show their year in angle brackets,
        // and system management stays last.
        dialog.ClosedBox()->setChecked(true);
        EXPECT_EQ(comboTexts(dialog.AccountBox()), QStringList({"开放", "已结<2009>", "【系统管理】"}));
        // Choosing a set loads its users behind the administrator and enables the user box.
        dialog.AccountBox()->setCurrentIndex(0);
        EXPECT_EQ(comboTexts(dialog.UserBox()), QStringList({"管理员", "出纳"}));
        EXPECT_TRUE(dialog.UserBox()->isEnabled());
        dialog.UserBox()->setCurrentIndex(1);
        // Passwords are case-sensitive: the lower-case text fails with a generic message, and the
        // exact text is accepted.
        dialog.PasswordEdit()->setText("pw");
        dialog.accept();
        EXPECT_EQ(m_prompt.Messages(), QStringList({"用户名或密码错误！"}));
        dialog.PasswordEdit()->setText("Pw");
        dialog.accept();
        EXPECT_EQ(dialog.Result().accountId, open);
        EXPECT_EQ(dialog.Result().userId, user);
    }
    // A new dialog preselects the account and user of the last successful login.
    CDlgLogin again;
    again.Prepare();
    EXPECT_EQ(again.AccountBox()->currentData().toInt(), open);
    EXPECT_EQ(again.UserBox()->currentData().toInt(), user);
}

TEST_F(AccountUiDbTest, AccountManagementListAndEditorRefusals) {
    const int id = CreateAccountSet("列表");
    CDlgAccountManage dialog;
    QTreeWidget* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c)
        headers << list->headerItem()->text(c);
    EXPECT_EQ(headers, QStringList({"账套编号", "名称", "年度", "建账日期", "公司名称", "地址"}));
    const QTreeWidgetItem* row = list->topLevelItem(0);
    // The number column is the id zero-padded to three digits, and the creation date uses a
    // localized year-month-day format.
    EXPECT_EQ(row->text(0), QString::asprintf("%.3d", id));
    EXPECT_EQ(row->text(3), QDate::currentDate().toString("yyyy年MM月dd日"));

    // Resetting the year-end flag asks with the name between the quotes.
    list->setCurrentItem(list->topLevelItem(0));
    // Queues Yes for the confirmation the reset asks for; the message log then holds the question,
    // which quotes the set's name, and the completion notice.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    dialog.Trigger("重置");
    EXPECT_EQ(m_prompt.Messages(), QStringList({"请确定是否要重置账套“列表”的年结标识？", "重置完成。"}));

    // Refusal is static and returns the message for the name and year fields, or an empty string
    // when both are filled; a name of only spaces counts as empty, and two empty fields give one
    // combined message.
    EXPECT_EQ(CDlgAccountEdit::Refusal("", ""), "账套名称和帐套年度不能为空!");
    EXPECT_EQ(CDlgAccountEdit::Refusal(" ", "2010"), "帐套名称不能为空!");
    EXPECT_EQ(CDlgAccountEdit::Refusal("a", ""), "帐套年度不能为空!");
    EXPECT_EQ(CDlgAccountEdit::Refusal("a", "2010"), "");
}

TEST_F(AccountUiDbTest, PlanEditorDayLists) {
    BakPlanStruct plan;
    // A default plan is daily, so the day box starts disabled.
    CDlgBakPlanEdit dialog(plan);
    EXPECT_FALSE(dialog.DayBox()->isEnabled());
    dialog.CycleButton(BakPlanStruct::Weekly)->click();
    EXPECT_EQ(comboTexts(dialog.DayBox()),
              QStringList({"周一", "周二", "周三", "周四", "周五", "周六", "周日"}));
    EXPECT_TRUE(dialog.DayBox()->isEnabled());
    // The monthly list holds the numbered days 1 to 31 plus month end at index 31, and choosing
    // that last entry stores cycValue 0.
    dialog.CycleButton(BakPlanStruct::Monthly)->click();
    const QStringList days = comboTexts(dialog.DayBox());
    ASSERT_EQ(days.size(), 32);
    EXPECT_EQ(days.first(), "1日");
    EXPECT_EQ(days[30], "31日");
    EXPECT_EQ(days.last(), "月末");
    dialog.DayBox()->setCurrentIndex(31);
    EXPECT_EQ(dialog.Plan().cycType, BakPlanStruct::Monthly);
    EXPECT_EQ(dialog.Plan().cycValue, 0);
}

TEST_F(AccountUiDbTest, UserEditorAndPasswordRefusals) {
    const int id = CreateAccountSet("用户");
    // CUserInfo objects built afterwards without a connection act on this set, as the checks below
    // rely on.
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, AccountConnection()));
    CUserInfo().AddUser("甲", "1");
    CDlgUserEdit editor{UserStruct()};
    // Three refused accepts in a row: an empty name, a name already taken, and a password that
    // differs from its confirmation. Each one leaves the dialog open and adds one message.
    editor.accept();
    editor.NameEdit()->setText("甲");
    editor.accept();
    editor.NameEdit()->setText("乙");
    editor.PasswordEdit()->setText("a");
    editor.ConfirmEdit()->setText("b");
    editor.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList({"用户名不能为空。", "用户名不能重复，请重新输入。",
                                                "登录密码与确认密码不一致，请重新输入。"}));
    editor.ConfirmEdit()->setText("a");
    editor.accept();
    // The fourth accept saves the user and exposes its new id; CheckPassword returns 0 when the
    // password matches.
    ASSERT_GT(editor.UserID(), 0);
    EXPECT_EQ(CUserInfo().CheckPassword(editor.UserID(), "a"), 0);

    m_prompt.Clear();
    // The checks run in order: a confirmation mismatch is reported first, then the old password,
    // which is compared case-sensitively.
    CDlgChangePassword change(editor.UserID());
    change.OldEdit()->setText("a");
    change.NewEdit()->setText("x");
    change.ConfirmEdit()->setText("y");
    change.accept();
    change.OldEdit()->setText("A");
    change.ConfirmEdit()->setText("x");
    change.accept();
    EXPECT_EQ(m_prompt.Messages(),
              QStringList({"新密码与确认密码不一致，请重新输入。", "密码修改失败，旧密码输入错误。"}));
    change.OldEdit()->setText("a");
    // With the right old password the change goes through, and the new password checks.
    change.accept();
    EXPECT_EQ(CUserInfo().CheckPassword(editor.UserID(), "x"), 0);
}

TEST_F(AccountUiDbTest, RightsSheetSavesWhatThePagesShow) {
    const int id = CreateAccountSet("权限页");
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, AccountConnection()));
    const int user = CUserInfo().AddUser("u", "p");
    // Makes the new user the current one in the shared application state before the sheet opens.
    CAppState::Instance().currentUserID = user;
    {
        CDlgRights sheet(user);
        QStringList tabs;
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            tabs << sheet.Tabs()->tabText(i);
        // One tab per module page, then the advanced page last.
        EXPECT_EQ(tabs, QStringList({"票据权限", "票据管理权限", "日记账权限", "基础数据权限", "系统设置权限",
                                     "高级设置"}));
        // The first page is the note module: column 0 holds function names and column 1 the check
        // box that grants each one.
        CPageRights* note = sheet.Pages().first();
        QTableWidget* table = note->Table();
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString name = table->item(r, 0)->text();
            if (name == "打开票据")
                table->item(r, 1)->setCheckState(Qt::Checked);
            if (name == "新建票据")
                table->item(r, 1)->setCheckState(Qt::Checked);
        }
        // An advanced row for one named resource; its allow combo in column 3 is then switched to
        // the deny entry at index 1.
        ACLStruct deny;
        deny.moduleId = note->ModuleID();
        deny.subModuleId = CModuleInfo().FunctionID(deny.moduleId, "NOTEOPEN");
        deny.resource = "{LOCKED}";
        deny.accCtrl = 1;
        sheet.Advanced()->AddRow(deny);
        auto* allow = static_cast<QComboBox*>(sheet.Advanced()->Table()->cellWidget(0, 3));
        allow->setCurrentIndex(1); // 禁止
        ASSERT_TRUE(sheet.Save());
    }
    // After the save, opening is allowed for any resource but denied for the locked one, creating
    // is granted, and deleting, never checked, is not.
    EXPECT_TRUE(HasRight("NOTE", "NOTEOPEN", "{ANY}"));
    EXPECT_FALSE(HasRight("NOTE", "NOTEOPEN", "{LOCKED}"));
    EXPECT_TRUE(HasRight("NOTE", "NOTECREATE"));
    EXPECT_FALSE(HasRight("NOTE", "NOTEDEL", "{ANY}"));
    // Reopened, the sheet shows the saved rows and saving again changes nothing.
    const int rows = AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL");
    {
        CDlgRights sheet(user);
        // Reopening loads the one advanced row; saving with no changes rewrites the same rows, so
        // the count and the denial stay.
        EXPECT_EQ(sheet.Advanced()->Table()->rowCount(), 1);
        ASSERT_TRUE(sheet.Save());
    }
    EXPECT_EQ(AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL"), rows);
    EXPECT_FALSE(HasRight("NOTE", "NOTEOPEN", "{LOCKED}"));
}

// A note's amount limit is typed on either page; text that is not an amount stops the save with a message
// and writes nothing, and a function without resources keeps the row an upgrade granted it.
TEST_F(AccountUiDbTest, RightsSheetLimitsAreAmountsAndUpgradedRowsStay) {
    const int id = CreateAccountSet("限额页");
    ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, AccountConnection()));
    const int user = CUserInfo().AddUser("u", "p");
    CAppState::Instance().currentUserID = user;
    CModuleInfo modules;
    const int acct = modules.ModuleID("ACCT");
    // Inserts a granted row directly, standing for one that an upgrade added, for a function with
    // no resources, so the saves below must keep it.
    ASSERT_TRUE(AccountConnection().Execute(
        "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResID,AccCtrl,Type) VALUES (?,?,?,'-1',1,0)",
        {user, acct, modules.FunctionID(acct, "REACCTCLOSEOFF")}));
    const int note = modules.ModuleID("NOTE");
    const int limit = modules.FunctionID(note, "NOTELIMIT");
    // Reads the stored limit for one resource: the page's row uses resource -1, and advanced rows
    // use their typed resource.
    auto limitOf = [&](const QString& resource) {
        return AccountConnection().QueryString(
            "SELECT AccCtrl FROM CN_ACL WHERE UserID=? AND SubModuleID=? AND ModuleID=? AND KernelResID=?",
            {user, limit, note, resource});
    };
    // Returns the column-2 cell of the note page's limit row, or null when no such row exists.
    auto limitCell = [](CDlgRights& sheet) {
        QTableWidget* table = sheet.Pages().first()->Table();
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == "票据限额")
                return table->item(r, 2);
        }
        return static_cast<QTableWidgetItem*>(nullptr);
    };
    const QString refused = "限额“%1”不是有效的金额，请输入数字（-1表示不限额）。";
    {
        CDlgRights sheet(user);
        QTableWidgetItem* cell = limitCell(sheet);
        ASSERT_NE(cell, nullptr);
        const int rows = AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL");
        // Each bad text (a thousands separator, letters, a negative other than -1, or nothing)
        // fails the save with one message quoting it and writes no rows, so the count stays the
        // same.
        for (const QString bad : {"5,000", "abc", "-2", ""}) {
            SCOPED_TRACE(bad.toStdString());
            m_prompt.Clear();
            cell->setText(bad);
            EXPECT_FALSE(sheet.Save());
            EXPECT_EQ(m_prompt.Messages(), QStringList{refused.arg(bad)});
            EXPECT_EQ(AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL"), rows);
        }
        // A plain number lets the later save pass.
        cell->setText("5000");

        CPageRightsAdvanced* advanced = sheet.Advanced();
        // Choosing the limit function by its displayed text enables the amount field.
        advanced->FunctionBox()->setCurrentIndex(advanced->FunctionBox()->findText("票据 - 票据限额"));
        ASSERT_TRUE(advanced->AmountEdit()->isEnabled());
        advanced->ResourceEdit()->setText("{N1}");
        advanced->AmountEdit()->setText("12.5元");
        m_prompt.Clear();
        // AddTyped checks the amount before adding the row: an amount with a unit after it is
        // refused, and the table stays empty.
        advanced->AddTyped();
        EXPECT_EQ(m_prompt.Messages(), QStringList{refused.arg("12.5元")});
        EXPECT_EQ(advanced->Table()->rowCount(), 0);
        advanced->AmountEdit()->setText("1234.5");
        advanced->AddTyped();
        ASSERT_EQ(advanced->Table()->rowCount(), 1);
        ASSERT_TRUE(sheet.Save()) << Shown();
    }
    // The page's limit lands on resource -1 and the typed one on its own resource, while the
    // directly inserted row survives the save.
    EXPECT_EQ(limitOf("-1").toDouble(), 5000.0);
    EXPECT_EQ(limitOf("{N1}").toDouble(), 1234.5);
    EXPECT_TRUE(HasRight("ACCT", "REACCTCLOSEOFF"));
    {
        // Reopened: the typed amount is shown and edited in place.
        CDlgRights sheet(user);
        QTableWidget* table = sheet.Advanced()->Table();
        ASSERT_EQ(table->rowCount(), 1);
        // The stored amount shows with two decimals and is edited in column 4; an invalid edit
        // blocks the save just as it does on the page.
        EXPECT_EQ(table->item(0, 4)->text(), "1234.50");
        table->item(0, 4)->setText("x");
        m_prompt.Clear();
        EXPECT_FALSE(sheet.Save());
        EXPECT_EQ(m_prompt.Messages(), QStringList{refused.arg("x")});
        table->item(0, 4)->setText("80");
        ASSERT_TRUE(sheet.Save()) << Shown();
    }
    EXPECT_EQ(limitOf("{N1}").toDouble(), 80.0);
    EXPECT_TRUE(HasRight("ACCT", "REACCTCLOSEOFF"));
}

TEST_F(AccountUiDbTest, PlanListWorkstationListAndChooser) {
    const int id = CreateAccountSet("站点");
    const int closed = CreateAccountSet("关闭的", 2009);
    // The closed set is left out of the chooser below.
    ASSERT_TRUE(SystemConnection().Execute("UPDATE CN_Account SET HaveClose=1 WHERE ID=?", {closed}));
    BakPlanStruct plan;
    plan.acctId = id;
    plan.cycType = BakPlanStruct::Monthly;
    plan.cycValue = 0;
    plan.bakTime = QDateTime(QDate(2000, 1, 1), QTime(3, 0));
    // A monthly plan for the last day at 03:00; its list row shows the set name, the cycle text
    // and a remark with the last due time.
    ASSERT_TRUE(CBakPlanInfo().AddPlan(plan));
    CDlgBakPlan plans;
    ASSERT_EQ(plans.List()->topLevelItemCount(), 1);
    EXPECT_EQ(plans.List()->topLevelItem(0)->text(0), "站点");
    EXPECT_EQ(plans.List()->topLevelItem(0)->text(1), "每月月末 03:00:00");
    EXPECT_TRUE(plans.List()->topLevelItem(0)->text(2).startsWith("上次备份:"));

    {
        CAdoConnection c;
        ASSERT_TRUE(CAccountInfo().OpenAccountDatabase(id, c));
        // Registers a workstation with a user of the set; leaving the block closes that set's
        // connection.
        ASSERT_TRUE(CMCInfo().Register("pc-2", id, CUserInfo(&c).AddUser("王五", "")));
    }
    // User id 0 is shown as the system administrator.
    ASSERT_TRUE(CMCInfo().Register("pc-1", id, 0));
    CDlgMControl stations;
    // pc-1 comes first even though pc-2 was registered earlier.
    ASSERT_EQ(stations.List()->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = stations.List()->topLevelItem(0);
    EXPECT_EQ(first->text(0), "pc-1");
    EXPECT_EQ(first->text(2), "站点");
    EXPECT_EQ(first->text(3), "系统管理员");
    EXPECT_EQ(stations.List()->topLevelItem(1)->text(3), "王五");

    // The chooser lists only open sets, each as its name with the id in angle brackets. It refuses
    // an accept with nothing checked, and Chosen returns the checked ids.
    CDlgAccountChooser chooser(true);
    ASSERT_EQ(chooser.List()->count(), 1);
    EXPECT_EQ(chooser.List()->item(0)->text(), QString("站点<%1>").arg(id));
    chooser.accept();
    EXPECT_EQ(m_prompt.Messages(), QStringList({"请至少选择一个账套。"}));
    chooser.List()->item(0)->setCheckState(Qt::Checked);
    chooser.accept();
    EXPECT_EQ(chooser.Chosen(), QList<int>({id}));
}

} // namespace
