/*
 * Runs the note command-line tool in process against a newly created account set and checks its
 * exit codes and printed output. It expects 0 on success, 1 when an import or export is refused,
 * and 2 for a list without an account. The helper reopens the system connection the tool closes,
 * so each call starts connected.
 */
#include "support/SystemFixture.h"

#include "billform/Formex.h"
#include "cli/NoteCommands.h"

#include <QTextStream>

namespace {

class NoteCliDbTest : public SystemFixture {
protected:
    // Runs a command as the tool does; it closes the system connection on its way out.
    int Note(const QStringList& args, QString* printed = nullptr) {
        QString text;
        QTextStream out(&text);
        const int code = RunNoteCommandWith(args, out);
        out.flush();
        // Trimmed so that one printed id can be used directly as a note id.
        if (printed)
            *printed = text.trimmed();
        if (!SystemConnection().IsOpen()) {
            CStartup startup;
            EXPECT_TRUE(startup.ConnectSystemDatabase());
        }
        return code;
    }
};

TEST_F(NoteCliDbTest, ImportListExport) {
    const QString account = QString::number(CreateAccountSet("票据"));
    const QString cheque = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che");
    const QString slip = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/deposit-slip.che");
    QString out;
    ASSERT_EQ(Note({"import", "--account", account, cheque, "--folder", "银行/工行"}, &out), 0)
        << m_prompt.Messages().join('|').toStdString();
    const QString chequeId = out;
    EXPECT_EQ(chequeId.size(), 38);
    ASSERT_EQ(Note({"import", "--account", account, slip, "--type", "其它票据"}, &out), 0);
    const QString slipId = out;
    // A known bill id needs an answer.
    EXPECT_EQ(Note({"import", "--account", account, slip}), 1);
    // --as-new stores the known file under a new id; an unknown type or account set fails with 1.
    ASSERT_EQ(Note({"import", "--account", account, slip, "--as-new"}, &out), 0);
    EXPECT_NE(out, slipId);
    EXPECT_EQ(Note({"import", "--account", account, slip, "--type", "没有的类型"}), 1);
    EXPECT_EQ(Note({"import", "--account", "999", slip}), 1);

    ASSERT_EQ(Note({"list", "--account", account}, &out), 0);
    // One tab-separated line per imported note with id, name, type and folder path, the path empty
    // for a note at the root.
    const QStringList lines = out.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.contains(chequeId + "\t转账支票\t转账支票\t银行/工行")) << out.toStdString();
    EXPECT_TRUE(lines.contains(slipId + "\t现金缴款单\t其它票据\t")) << out.toStdString();

    const QString file = m_home.filePath("out.ch6");
    ASSERT_EQ(Note({"export", "--account", account, chequeId, file}), 0);
    CFormex formex;
    ASSERT_TRUE(formex.LoadFromFile(file));
    EXPECT_EQ(formex.GetBillID(), chequeId);
    EXPECT_EQ(Note({"export", "--account", account, "{nope}", file}), 1);
    EXPECT_EQ(Note({"list"}), 2);
}
} // namespace
