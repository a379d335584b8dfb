/*
 * Widget tests for the server connection dialog, the database connection dialog and the system
 * management view. The edits and buttons are found by type and by their position or text. Each
 * test resets any global it set, the prompt or the command providers, before it ends.
 */
#include "app/SystemManagement.h"
#include "app/ui/DlgDBConn.h"
#include "app/ui/DlgServerConSetup.h"
#include "app/ui/ViewServerSetup.h"
#include "platform/ScriptedPrompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(ServerSetupDialog, PrefilledAndEdited) {
    ServerConfigStruct cfg;
    // A default configuration fills the server edit with "(local)" and the user edit with "sa";
    // Config() reads back whatever the edits hold now.
    CDlgServerConSetup dialog(cfg);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "服务器连接设置");
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 3);
    EXPECT_EQ(edits[0]->text(), "(local)");
    EXPECT_EQ(edits[1]->text(), "sa");
    EXPECT_EQ(edits[2]->echoMode(), QLineEdit::Password);
    edits[0]->clear();
    QTest::keyClicks(edits[0], "127.0.0.1:5432");
    EXPECT_EQ(dialog.Config().server, "127.0.0.1:5432");
    bool hasTest = false;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        hasTest |= b->text() == "测试连接";
    EXPECT_TRUE(hasTest);
}

// Each Validate call shows one message, for the first empty field among server, database and user;
// an empty password is accepted.
TEST(DbConnDialog, RefusesMissingFieldsInOrder) {
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    CDlgDBConn dialog;
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 4);
    EXPECT_FALSE(dialog.Validate());
    edits[0]->setText("srv");
    EXPECT_FALSE(dialog.Validate());
    edits[1]->setText("db");
    EXPECT_FALSE(dialog.Validate());
    edits[2]->setText("u");
    EXPECT_TRUE(dialog.Validate());
    EXPECT_EQ(prompt.Messages(),
              QStringList({"服务器名称不能为空!", "数据库名称不能为空!", "用户名称不能为空!"}));
    edits[3]->setText("pw");
    EXPECT_TRUE(dialog.ConnectionText().contains("Initial Catalog=db"));
    // The prompt is detached so later tests do not write to this local object.
    SetPrompt(nullptr);
}

TEST(SystemManagementView, OffersTheCommandsThatHaveProviders) {
    // Setting the account management provider is what enables that button, while year-end closing,
    // which has no provider here, stays disabled.
    SystemCommandsStruct::Instance().accountManagement = [] {};
    CViewServerSetup view;
    view.resize(900, 600);
    view.show();
    for (const char* text :
         {"账套管理", "设置备份计划", "站点管理", "修改管理员密码", "备份路径", "年度结账"})
        ASSERT_NE(view.CommandButton(text), nullptr) << text;
    EXPECT_TRUE(view.CommandButton("账套管理")->isEnabled());
    EXPECT_TRUE(view.CommandButton("备份路径")->isEnabled());
    EXPECT_FALSE(view.CommandButton("年度结账")->isEnabled());
    EXPECT_FALSE(CViewServerSetup::TitleFont().family().isEmpty());
    // The grab must render a non-null image of the shown view.
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    SystemCommandsStruct::Instance().accountManagement = nullptr;
}
