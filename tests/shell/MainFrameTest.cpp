/*
 * Tests CMainFrame as it is built from the singleton CUiRegistry. StandIn registers two journal
 * pages, a reconciliation page guarded by a right, and one command. Each test constructs a frame
 * and drives it through navigation clicks, OpenPage calls and actions. SetUp resets the registry,
 * the right check, the prompt, the current account and user, and the saved layout file before
 * installing StandIn; TearDown undoes these global settings. The tests cover menus and tool bar,
 * tab identity by key, refused pages, tab closing, width limits, status texts, per-user layout
 * persistence and re-login.
 */
#include "shell/MainFrame.h"
#include "app/AppState.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "shell/FrameLayout.h"
#include "shell/NavigationPanel.h"
#include "shell/SessionStatus.h"
#include "widgets/UiRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// A stand-in subsystem: two journal pages, a guarded reconciliation page, a menu command with an enabling
// rule and a tool-bar command.
struct StandIn {
    // Counts page factory calls, so a reused tab can be told apart from a newly created page.
    int created = 0;
    int ran = 0;
    bool enabled = false;
    void Install() {
        CUiRegistry& r = CUiRegistry::Instance();
        // Returns a factory whose widget carries NAME as its object name. That is how tests
        // identify the current page.
        auto page = [this](const QString& name) {
            return [this, name] {
                ++created;
                auto* w = new QWidget;
                w->setObjectName(name);
                return w;
            };
        };
        // Order 2 against the cash page's 1 puts cash first in the group, although bank is
        // registered first.
        r.AddNavigation({.id = "journal.bank",
                         .group = "日记账",
                         .caption = "银行日记账",
                         .icon = "x-office-spreadsheet",
                         .create = page("bank"),
                         .order = 2});
        r.AddNavigation({.id = "journal.cash",
                         .group = "日记账",
                         .caption = "现金日记账",
                         .create = page("cash"),
                         .order = 1});
        // SetUp's right check refuses module ACCT, so this page never opens and its third field is
        // the text the prompt shows instead.
        r.AddNavigation({.id = "reconcile",
                         .group = "银行对账",
                         .caption = "银行对账",
                         .create = page("rec"),
                         .right = {"ACCT", "BANKVERIFY", "您没有银行对账的权限。"}});
        // The enabled rule reads StandIn's flag. It goes into the 日记账 menu and, through inToolBar,
        // onto the tool bar as well.
        r.AddCommand({.id = "journal.post",
                      .menu = "日记账",
                      .caption = "过账",
                      .run = [this] { ++ran; },
                      .shortcut = QKeySequence("Ctrl+P"),
                      .enabled = [this] { return enabled; },
                      .inToolBar = true});
    }
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        CAppState::Instance().currentAccountID = 1;
        // The layout is stored per user, so user 3 here and user 4 later see separate saved
        // states.
        CAppState::Instance().currentUserID = 3;
        // Removing the saved layout keeps window size and open tabs from a previous run out of the
        // test.
        QFile::remove(CFrameLayout::FilePath());
        // Clearing before Install keeps entries from an earlier test from doubling up in the
        // singleton.
        CUiRegistry::Instance().Clear();
        // Grants every module except ACCT; the second argument is ignored.
        CUiRegistry::Instance().SetRightCheck([](const QString& m, const QString&) { return m != "ACCT"; });
        // Refusal messages go to the scripted prompt, where Messages() records them.
        SetPrompt(&prompt);
        standIn.Install();
    }
    void TearDown() override {
        CUiRegistry::Instance().Clear();
        CUiRegistry::Instance().SetRightCheck({});
        SetPrompt(nullptr);
        CAppState::Instance().currentAccountID = 0;
        CAppState::Instance().currentUserID = 0;
    }
    // Clicks the item's centre on the tree's viewport, so opening goes through the frame's own
    // click handling. A failed lookup ends only this helper, not the calling test.
    static void Click(CMainFrame& frame, const QString& group, const QString& caption) {
        QTreeWidgetItem* item = frame.Navigation()->FindEntry(group, caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        const QRect rect = frame.Navigation()->visualItemRect(item);
        QTest::mouseClick(frame.Navigation()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static QStringList TabTitles(const CMainFrame& frame) {
        QStringList titles;
        for (int i = 0; i < frame.Documents()->count(); ++i)
            titles << frame.Documents()->tabText(i);
        return titles;
    }
    CScriptedPrompt prompt;
    StandIn standIn;
};
} // namespace

TEST_F(MainFrameTest, BuildsNavigationMenusAndToolBarFromTheRegistry) {
    CMainFrame frame;
    // Only groups with entries show, in the cashier's order.
    EXPECT_EQ(frame.Navigation()->Groups(), QStringList({"日记账", "银行对账"}));
    // Children follow their order field, not registration order.
    QTreeWidgetItem* journal = frame.Navigation()->topLevelItem(0);
    ASSERT_EQ(journal->childCount(), 2);
    EXPECT_EQ(journal->child(0)->text(0), "现金日记账");
    EXPECT_EQ(journal->child(1)->text(0), "银行日记账");
    QStringList menus;
    // Menus are identified by object name. 文件 and 帮助 are the frame's own menus around the
    // registry's 日记账.
    for (QAction* a : frame.menuBar()->actions())
        menus << a->menu()->objectName();
    EXPECT_EQ(menus, QStringList({"文件", "日记账", "帮助"}));
    QStringList fileItems;
    for (QAction* a : frame.menuBar()->findChild<QMenu*>("文件")->actions())
        if (!a->isSeparator())
            fileItems << a->text();
    EXPECT_EQ(fileItems, QStringList({"重新登录(&L)", "切换账套(&S)", "退出(&X)"}));

    auto* post = frame.findChild<QAction*>("journal.post");
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(frame.ToolBar()->actions().contains(post));
    EXPECT_EQ(post->shortcut(), QKeySequence("Ctrl+P"));
    // Disabled at first because the flag is false; the change shows after UpdateCommands
    // re-evaluates the rule.
    EXPECT_FALSE(post->isEnabled());
    standIn.enabled = true;
    frame.UpdateCommands();
    EXPECT_TRUE(post->isEnabled());
    post->trigger();
    EXPECT_EQ(standIn.ran, 1);
}

TEST_F(MainFrameTest, OpensPagesByIdentityAndRefusesWithoutTheRight) {
    CMainFrame frame;
    frame.show();
    Click(frame, "日记账", "现金日记账");
    Click(frame, "日记账", "银行日记账");
    Click(frame, "日记账", "现金日记账"); // a second open brings the tab forward
    // Two factory calls for three clicks prove the third click reused the cash tab.
    EXPECT_EQ(standIn.created, 2);
    EXPECT_EQ(TabTitles(frame), QStringList({"现金日记账", "银行日记账"}));
    ASSERT_NE(frame.CurrentPage(), nullptr);
    EXPECT_EQ(frame.CurrentPage()->objectName(), "cash");

    // Two pages with one title stay apart when their keys differ (two notes of the same name).
    for (const char* key : {"print:{A}", "print:{B}", "print:{A}"})
        OpenPage(key, "转账支票", "document-print", [] { return new QWidget; });
    // The repeated print:{A} adds no tab, while print:{B}, under the same title, gets its own.
    EXPECT_EQ(TabTitles(frame), QStringList({"现金日记账", "银行日记账", "转账支票", "转账支票"}));
    // Index 2 is print:{A}, brought forward by its second open.
    EXPECT_EQ(frame.Documents()->currentIndex(), 2);

    Click(frame, "银行对账", "银行对账");
    EXPECT_EQ(prompt.Messages(), QStringList({"您没有银行对账的权限。"}));
    // The refused click adds neither a tab nor a page.
    EXPECT_EQ(frame.Documents()->count(), 4);
    EXPECT_EQ(frame.Page("reconcile"), nullptr);

    // Ctrl+W closes the current tab (the first of the two cheques).
    QAction* closeTab = nullptr;
    // The close-tab action is found by the standard Close key sequence rather than by name.
    for (QAction* action : frame.actions()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Close))
            closeTab = action;
    }
    ASSERT_NE(closeTab, nullptr);
    closeTab->trigger();
    EXPECT_EQ(TabTitles(frame), QStringList({"现金日记账", "银行日记账", "转账支票"}));
    // Closing the current tab at index 2 removed print:{A}.
    EXPECT_EQ(frame.Page("print:{A}"), nullptr);
    EXPECT_NE(frame.Page("print:{B}"), nullptr);

    // A page that refuses to close keeps its tab.
    struct Keeper : QWidget {
        bool keep = true;
        // Ignoring the close event while keep is true is what makes the frame keep the tab.
        void closeEvent(QCloseEvent* event) override { event->setAccepted(!keep); }
    };
    Keeper* keeper = nullptr;
    // The newly opened page becomes current, so the close action targets it.
    OpenPage("keeper", "票据设计", "document-edit", [&keeper] { return keeper = new Keeper; });
    ASSERT_NE(keeper, nullptr);
    closeTab->trigger();
    EXPECT_EQ(frame.Page("keeper"), keeper);
    keeper->keep = false;
    closeTab->trigger();
    EXPECT_EQ(frame.Page("keeper"), nullptr);
}

TEST_F(MainFrameTest, AWidePageDoesNotWidenTheFrame) {
    CMainFrame frame;
    frame.resize(1200, 700);
    frame.show();
    OpenPage("wide", "宽页面", {}, [] {
        auto* w = new QWidget;
        // Far wider than the 1280 limit checked below.
        w->setMinimumWidth(2400);
        return w;
    });
    // Lets pending layout events run before the sizes are read.
    QApplication::processEvents();
    EXPECT_LE(frame.minimumSizeHint().width(), 1280);
    EXPECT_LE(frame.width(), 1280);
}

TEST_F(MainFrameTest, StatusTextsStayWhileAMenuShowsItsTips) {
    // User 0 is shown as the system administrator.
    CAppState::Instance().currentUserID = 0;
    CMainFrame frame;
    frame.show();
    const QStringList before = frame.StatusTexts();
    EXPECT_TRUE(before.contains("用户：系统管理员"));
    // Exactly one site text is present.
    EXPECT_EQ(before.filter("站点：").size(), 1);
    EXPECT_TRUE(before.contains("数据库：嵌入式数据库"));
    // What a menu does as the pointer crosses its items: tips, then an empty tip.
    QStatusTipEvent tip("退出系统");
    QApplication::sendEvent(&frame, &tip);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "退出系统");
    QStatusTipEvent empty("");
    QApplication::sendEvent(&frame, &empty);
    // After a tip and then an empty tip, the permanent status texts must be exactly as before.
    EXPECT_EQ(frame.StatusTexts(), before);
}

TEST_F(MainFrameTest, StatusDatabaseTexts) {
    const struct {
        const char* server;
        const char* text;
    } cases[] = {{"(local)", "嵌入式数据库"},
                 {"db.example", "PostgreSQL db.example:5432"},
                 {"db.example:6543", "PostgreSQL db.example:6543"},
                 {"10.0.0.5,7000", "PostgreSQL 10.0.0.5:7000"}};
    // "(local)" means the embedded database. A bare host gets port 5432, a colon port is kept, and
    // a comma before the port is shown as a colon.
    for (const auto& c : cases)
        EXPECT_EQ(SessionStatusStruct::DatabaseText(c.server), QString(c.text)) << c.server;
}

TEST_F(MainFrameTest, RemembersLayoutAndOpenPagesPerUser) {
    {
        CMainFrame frame;
        frame.resize(900, 600);
        frame.show();
        Click(frame, "日记账", "银行日记账");
        Click(frame, "日记账", "现金日记账");
        // The first frame is closed and destroyed before the second is built. The second must see
        // its size, its tabs in opening order and its current tab.
        frame.close();
    }
    {
        CMainFrame frame;
        frame.show();
        EXPECT_EQ(frame.size(), QSize(900, 600));
        EXPECT_EQ(TabTitles(frame), QStringList({"银行日记账", "现金日记账"}));
        EXPECT_EQ(frame.CurrentPage()->objectName(), "cash");
    }
    // A different user finds no saved state and gets the default size and no tabs.
    CAppState::Instance().currentUserID = 4; // another user starts from the defaults
    CMainFrame other;
    EXPECT_EQ(other.Documents()->count(), 0);
    EXPECT_NE(other.size(), QSize(900, 600));
}

TEST_F(MainFrameTest, RemembersSplitterPositionsOfAPage) {
    auto page = [] {
        auto* w = new QWidget;
        auto* split = new QSplitter(w);
        split->setObjectName("Split");
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        split->resize(400, 100);
        return w;
    };
    QList<int> sizes;
    {
        CMainFrame frame;
        QWidget* w = OpenPage("split", "分栏", {}, page);
        auto* split = w->findChild<QSplitter*>("Split");
        split->setSizes({100, 300});
        // The sizes are read back rather than using {100, 300}, since the splitter may adjust what
        // it is given.
        sizes = split->sizes();
        frame.close();
    }
    CMainFrame frame;
    OpenPage("split", "分栏", {}, page);
    // The page is reopened under the same key in a fresh frame.
    EXPECT_EQ(frame.Page("split")->findChild<QSplitter*>("Split")->sizes(), sizes);
}

TEST_F(MainFrameTest, ReloginClosesTheFrameAndAsksForTheLoginAgain) {
    CMainFrame frame;
    frame.show();
    EXPECT_FALSE(frame.RestartRequested());
    // Re-login sets RestartRequested and hides the frame.
    frame.findChild<QAction*>("file.relogin")->trigger();
    EXPECT_TRUE(frame.RestartRequested());
    EXPECT_FALSE(frame.isVisible());
}
