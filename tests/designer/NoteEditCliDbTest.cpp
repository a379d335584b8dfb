/*
 * Exercises the note command-line tool's import, edit, export and local subcommands against a
 * system database. SetUp creates an account set and imports the sample cheque, keeping the printed
 * note id. Note runs one command into a string and reopens the system database if the command left
 * it closed. Edit prefixes every call with the account and note. StoredParts exports the template
 * to a temporary file and lists its part names, so tests can tell whether anything was saved.
 */
#include "support/SystemFixture.h"

#include "app/AppState.h"
#include "billform/Formex.h"
#include "cli/NoteCommands.h"
#include "db/AdoConnection.h"
#include "note/NoteInfo.h"
#include "note/NotePartProInfo.h"

#include <QTemporaryDir>
#include <QTextStream>

namespace {

class NoteEditCliDbTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_account = QString::number(CreateAccountSet("设计"));
        QString out;
        ASSERT_EQ(Note({"import", "--account", m_account,
                        QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che")},
                       &out),
                  0)
            << Shown();
        // The import prints the new note's id, and every later command uses it.
        m_note = out;
    }
    int Note(const QStringList& args, QString* printed = nullptr) {
        QString text;
        QTextStream out(&text);
        const int code = RunNoteCommandWith(args, out);
        out.flush();
        if (printed)
            *printed = text.trimmed();
        // A command may leave the system connection closed; reconnecting keeps the following
        // commands and fixture queries working.
        if (!SystemConnection().IsOpen()) {
            CStartup startup;
            EXPECT_TRUE(startup.ConnectSystemDatabase());
        }
        return code;
    }
    QStringList Edit(QStringList args, int* code) {
        QString out;
        *code = Note(QStringList{"edit", "--account", m_account, m_note} + args, &out);
        // An empty output gives an empty list rather than the one empty string that split would
        // return.
        return out.isEmpty() ? QStringList() : out.split('\n');
    }
    // The stored template's parts, "name" for every part.
    QStringList StoredParts() {
        // The temporary directory and its export are removed when this returns, after the file has
        // been loaded.
        QTemporaryDir dir;
        QString out;
        EXPECT_EQ(Note({"export", "--account", m_account, m_note, dir.filePath("n.che")}), 0);
        CFormex f;
        EXPECT_TRUE(f.LoadFromFile(dir.filePath("n.che")));
        QStringList names;
        for (int part : f.PartIds())
            names << f.GetPartName(part);
        return names;
    }
    QString m_account;
    QString m_note;
};

TEST_F(NoteEditCliDbTest, EditsSaveAndPrintTheirTrace) {
    int code = -1;
    // Five edits in one run. Only the deletion and the rename print trace lines, with the deletion
    // first; the --set edits print nothing.
    const QStringList lines =
        Edit({"--rename", "收款人=收款人全称", "--delete", "加急", "--yes", "--set", "用途:TAB顺序=7",
              "--set", "收款人全称:宽度=9.30", "--set", ":名称=转账支票(工行)"},
             &code);
    EXPECT_EQ(code, 0) << Shown();
    // A deletion line ends with a space after the part name.
    EXPECT_EQ(lines, QStringList({"删除 加急 ", "改名 收款人 -> 收款人全称"}));
    const QStringList parts = StoredParts();
    EXPECT_TRUE(parts.contains("收款人全称"));
    EXPECT_FALSE(parts.contains("加急"));
    EXPECT_FALSE(parts.contains("收款人"));
}

// Each case must exit with its code, 3 for a refusal and 2 for bad usage, and must leave the
// stored parts exactly as before.
TEST_F(NoteEditCliDbTest, RefusalsSaveNothing) {
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"--rename", "收款人=12"}, 3, "部件名称不能全为数字，请指定另一部件名。"},
        {{"--rename", "收款人=金额"}, 3, "指定部件与现有部件重名，请指定另一部件名。"},
        {{"--rename", "收款人=a", "--delete", "金额"},
         3,
         "确实要删除部件\"金额\"吗?"}, // No is the safe answer
        {{"--set", "收款人:宽度=0"}, 3, "不是有效的度量单位！"},
        {{"--size-cm", "120,8"}, 3, "请输入一个在1和100厘米之间的一个数字"},
        {{"--set", "收款人:没有=1"}, 3, "部件“收款人”没有属性 没有"},
        // The bar code's formula reads the number: the save is refused before anything is written.
        {{"--delete", "票据号码", "--yes"}, 3, "部件“票据号码条码”的公式引用了不存在的部件“票据号码”。"},
        {{"--bogus"}, 2, nullptr},
    };
    const QStringList before = StoredParts();
    for (const auto& c : cases) {
        // Clears the recorded prompts so that Saw only matches this case's message.
        m_prompt.Clear();
        int code = -1;
        Edit(c.args, &code);
        EXPECT_EQ(code, c.code) << c.args.join(' ').toStdString();
        if (c.message) {
            EXPECT_TRUE(m_prompt.Saw(QString::fromUtf8(c.message))) << Shown();
        }
        EXPECT_EQ(StoredParts(), before);
    }
}

TEST_F(NoteEditCliDbTest, DryRunAndLocalisation) {
    int code = -1;
    // A dry run prints the trace but stores nothing: the old name is still there.
    EXPECT_EQ(Edit({"--rename", "用途=附言", "--dry-run"}, &code), QStringList{"改名 用途 -> 附言"});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(StoredParts().contains("用途"));

    QString out;
    // Turning localisation off before it is on is refused with 3.
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "off"}), 3); // not localised yet
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "on"}), 0) << Shown();
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "list"}, &out), 0);
    // Once on, the list has two lines, the first starting with the server template.
    EXPECT_EQ(out.split('\n').size(), 2);
    EXPECT_TRUE(out.startsWith("服务器模板\t")) << out.toStdString();
    // Turning it on twice is refused.
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "on"}), 3);
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "off"}), 0);
    EXPECT_TRUE(m_prompt.Saw("已停用!"));
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "list"}, &out), 0);
    EXPECT_EQ(out.split('\n').size(), 1);
    // An unknown local action is a usage error.
    EXPECT_EQ(Note({"local", "--account", m_account, m_note, "sideways"}), 2);
}
} // namespace
