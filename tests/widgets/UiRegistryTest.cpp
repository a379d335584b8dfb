/*
 * Tests for the CUiRegistry singleton: how navigation entries are ordered and filtered by scope,
 * when commands may run, and how note commands and their double-click default are chosen. SetUp
 * clears the singleton and installs a right check that allows only module "OK". Entries whose
 * right names "NO" are therefore refused and their message goes to the scripted prompt. TearDown
 * clears the entries and the check again, so nothing carries over into other tests through the
 * shared instance.
 */
#include "widgets/UiRegistry.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {
class UiRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CUiRegistry::Instance().Clear();
        SetPrompt(&prompt);
        // The second argument (the right's code) is ignored, so only the module decides.
        CUiRegistry::Instance().SetRightCheck(
            [](const QString& module, const QString&) { return module == "OK"; });
    }
    void TearDown() override {
        CUiRegistry::Instance().Clear();
        CUiRegistry::Instance().SetRightCheck({});
        SetPrompt(nullptr);
    }
    CScriptedPrompt prompt;
};

// Works for any list whose elements have an id member, whether navigation, commands or note
// commands.
QStringList ids(const auto& list) {
    QStringList out;
    for (const auto& x : list)
        out << x.id;
    return out;
}
} // namespace

TEST_F(UiRegistryTest, NavigationFollowsGroupOrderThenEntryOrderAndScope) {
    CUiRegistry& r = CUiRegistry::Instance();
    r.AddNavigation({.id = "journal", .group = "日记账", .caption = "现金日记账"});
    r.AddNavigation({.id = "query", .group = "票据", .caption = "票据查询", .order = 2});
    r.AddNavigation({.id = "custom", .group = "报表", .caption = "自定义"});
    r.AddNavigation({.id = "library", .group = "票据", .caption = "票据库", .order = 1});
    r.AddNavigation(
        {.id = "admin", .group = "系统管理", .caption = "系统管理", .scope = UiScope::SystemManagement});
    r.AddNavigation({.id = "about", .group = "系统管理", .caption = "关于", .scope = UiScope::Everywhere});
    // An unknown group goes before the last known one; system-management entries stay out of an account set.
    EXPECT_EQ(ids(r.Navigation(UiScope::AccountSet)),
              QStringList({"library", "query", "journal", "custom", "about"}));
    EXPECT_EQ(ids(r.Navigation(UiScope::SystemManagement)), QStringList({"admin", "about"}));
    // Registering an id again replaces the entry in place.
    r.AddNavigation({.id = "journal", .group = "日记账", .caption = "银行日记账"});
    EXPECT_EQ(r.Navigation(UiScope::AccountSet)[2].caption, "银行日记账");
    EXPECT_EQ(r.Navigation(UiScope::AccountSet).size(), 5u);
}

TEST_F(UiRegistryTest, CommandsRunOnlyWhenEnabledAndAllowed) {
    CUiRegistry& r = CUiRegistry::Instance();
    int runs = 0;
    bool enabled = false;
    // guarded is refused by the right check and shows its message. ruled has no right but runs
    // only while enabled returns true. allowed passes the check, so its message never appears.
    const UiCommandStruct guarded{.id = "a",
                                  .menu = "系统设置",
                                  .caption = "A",
                                  .run = [&] { ++runs; },
                                  .right = {"NO", "F", "您没有A的权限。"}};
    const UiCommandStruct ruled{.id = "b",
                                .menu = "票据",
                                .caption = "B",
                                .run = [&] { ++runs; },
                                .enabled = [&] { return enabled; }};
    const UiCommandStruct allowed{
        .id = "c", .menu = "票据", .caption = "C", .run = [&] { ++runs; }, .right = {"OK", "F", "不会出现"}};
    EXPECT_FALSE(r.Run(guarded));
    EXPECT_EQ(prompt.Messages(), QStringList({"您没有A的权限。"}));
    // A command refused because it is disabled adds no prompt message, which is why the count
    // stays 1 below.
    EXPECT_FALSE(r.Run(ruled));
    enabled = true;
    EXPECT_TRUE(r.Run(ruled));
    EXPECT_TRUE(r.Run(allowed));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(prompt.Messages().size(), 1);
    r.AddCommand(guarded);
    r.AddCommand(ruled);
    // Only added commands are listed, so "c" is absent, and menus are not sorted by id.
    EXPECT_EQ(ids(r.Commands(UiScope::AccountSet)), QStringList({"b", "a"})); // menus in the frame's order
}

TEST_F(UiRegistryTest, WithoutARightCheckGuardedEntriesAreRefused) {
    // With the check emptied, any entry that carries a right is refused and shows its message.
    CUiRegistry::Instance().SetRightCheck({});
    bool ran = false;
    EXPECT_FALSE(CUiRegistry::Instance().Open(
        {.id = "x", .caption = "X", .run = [&] { ran = true; }, .right = {"OK", "F", "您没有X的权限。"}}));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(prompt.Saw("您没有X的权限。"));
}

TEST_F(UiRegistryTest, NoteCommandsAndTheDoubleClickDefault) {
    CUiRegistry& r = CUiRegistry::Instance();
    QStringList ran;
    // Before any registration there is no default.
    EXPECT_EQ(r.DefaultNoteCommand(), nullptr);
    r.AddNoteCommand({.id = "print",
                      .caption = "打印",
                      .run = [&](const QString& id) { ran << "print " + id; },
                      .isDefault = true,
                      .order = 1});
    r.AddNoteCommand({.id = "design",
                      .caption = "设计",
                      .run = [&](const QString& id) { ran << "design " + id; },
                      .right = {"NO", "NOTEDESIGN", "您没有设计票据的权限。"},
                      .order = 3});
    r.AddNoteCommand({.id = "open",
                      .caption = "打开",
                      .run = [&](const QString& id) { ran << "open " + id; },
                      .isDefault = true,
                      .order = 0});
    EXPECT_EQ(ids(r.NoteCommands()), QStringList({"open", "print", "design"}));
    ASSERT_NE(r.DefaultNoteCommand(), nullptr);
    EXPECT_EQ(r.DefaultNoteCommand()->id, "open"); // the last registered default wins
    EXPECT_TRUE(r.RunNoteCommand(*r.DefaultNoteCommand(), "{N1}"));
    // Index 2 is "design", whose "NO" module is refused with its message.
    EXPECT_FALSE(r.RunNoteCommand(r.NoteCommands()[2], "{N1}"));
    // Index 1 is "print". An empty note id is refused with "请先选择一张票据。" and the command does not
    // run.
    EXPECT_FALSE(r.RunNoteCommand(r.NoteCommands()[1], ""));
    EXPECT_EQ(ran, QStringList({"open {N1}"}));
    EXPECT_EQ(prompt.Messages(), QStringList({"您没有设计票据的权限。", "请先选择一张票据。"}));
}
