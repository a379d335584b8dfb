/*
 * Exercises CNotePurchaseFlow, which stores a numbered range of blank notes for a register
 * account, together with CNoteManageInfo's insert and the CPayPwVault key that seals preset
 * payment passwords. The tests cover how ranges are formed and refused, the checks that run before
 * anything is stored, two connections inserting overlapping ranges, and passwords that are sealed,
 * opened, imported from a file or refused under another workstation's key. Messages go to the
 * fixture's scripted prompt and are compared after each step.
 */
#include "RegisterFixture.h"

#include "db/AdoConnection.h"
#include "platform/SecretBox.h"
#include "register/NotePurchaseFlow.h"
#include "register/PayPwVault.h"

#include <QFile>
#include <QStringEncoder>
#include <atomic>
#include <thread>

namespace {

class PurchaseTest : public RegisterFixture {
protected:
    QStringList NumbersOf(int acct) { return Info().Numbers(acct); }
};

TEST_F(PurchaseTest, RangesAreStoredWithTheirWidthOrNotAtAll) {
    const int acct = Acct();
    CNotePurchaseFlow flow(Ctx());
    struct Case {
        const char* prefix;
        const char* start;
        int count;
        bool stored;
        QStringList added;
        const char* message;
    } cases[] = {
        {"X", "000123", 3, true, {"X000123", "X000124", "X000125"}, nullptr},
        {"", "0099", 2, true, {"0099", "0100"}, nullptr},
        {"", "999", 2, true, {"999", "1000"}, nullptr},
        // Overlaps "0100": the first duplicate is named and nothing of the range is stored.
        {"", "0098", 5, false, {}, "编号:0099 的票据已存在，请重新设置票据号段。"},
        {"X", "000125", 1, false, {}, "编号:X000125 的票据已存在，请重新设置票据号段。"},
        {"", "12x", 1, false, {}, "起始号码只能是数字（至多18位），张数至少为1。"},
    };
    QStringList expected;
    // The cases run in order against one account, so expected accumulates: a stored range adds its
    // numbers, a refused one adds none. For example 0098 with count 5 covers 0098 to 0102, which
    // already holds 0099 and 0100 from the second case.
    for (const Case& c : cases) {
        m_prompt.Clear();
        EXPECT_EQ(flow.Purchase({acct, c.prefix, c.start, c.count, {}}), c.stored) << c.start;
        expected += c.added;
        EXPECT_EQ(NumbersOf(acct), expected) << c.start;
        EXPECT_EQ(m_prompt.Messages(), c.message ? QStringList{c.message} : QStringList()) << c.start;
    }
    // 0100 was stored by the second case and is checked as a fresh blank entry.
    const ManageNoteInfoStruct e = Entry(acct, "0100");
    EXPECT_EQ(e.stateId, 0);
    EXPECT_FALSE(e.isCancel);
    EXPECT_FALSE(e.isPrint);
    EXPECT_TRUE(e.createDate.isValid());
    EXPECT_EQ(e.stateDescription, "空白票");
}

TEST_F(PurchaseTest, RefusalsComeFirst) {
    const int acct = Acct();
    // Denying NOTEMANAGEADD stands for a user without the add right, and account 0 for no account
    // chosen; each call is refused with its own message and nothing reaches the table.
    EXPECT_FALSE(CNotePurchaseFlow(Ctx({"NOTEMANAGEADD"})).Purchase({acct, "", "1", 1, {}}));
    EXPECT_FALSE(CNotePurchaseFlow(Ctx()).Purchase({0, "", "1", 1, {}}));
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"您没有添加票据的权限。", "请选择一个票据管理账户。"}));
    EXPECT_EQ(Count(acct), 0);
}

TEST_F(PurchaseTest, TwoConnectionsBuyingOverlappingRangesAtOnceOneWins) {
    const int acct = Acct();
    // Both pass the duplicate check before either stores: the unique index lets only one through.
    auto first = m_db->Connect();
    auto second = m_db->Connect();
    CNoteManageInfo a(first.get()), b(second.get());
    const QStringList rangeA = {"0001", "0002", "0003"}, rangeB = {"0003", "0004"};
    ASSERT_TRUE(a.FirstExisting(acct, rangeA).isEmpty());
    ASSERT_TRUE(b.FirstExisting(acct, rangeB).isEmpty());
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(b.InsertNumbers(acct, {{"0003", ""}, {"0004", ""}}, now));
    // The insert is all or nothing: a's 0001 and 0002 are not kept once its 0003 collides.
    EXPECT_FALSE(a.InsertNumbers(acct, {{"0001", ""}, {"0002", ""}, {"0003", ""}}, now));
    EXPECT_EQ(NumbersOf(acct), (QStringList{"0003", "0004"}));

    // And truly at once, each on its own thread and connection.
    const int acct2 = Acct("并发");
    std::atomic<int> wins{0};
    // Ranges 1000 to 1499 and 1400 to 1899 overlap on 1400 to 1499, so exactly one insert may
    // succeed, and a count of 500 shows the other left no rows.
    auto buy = [&](int start) {
        auto conn = m_db->Connect();
        QList<QPair<QString, QString>> rows;
        for (int i = 0; i < 500; ++i)
            rows << qMakePair(QString::number(start + i), QString());
        if (CNoteManageInfo(conn.get()).InsertNumbers(acct2, rows, QDateTime::currentDateTime()))
            ++wins;
    };
    std::thread t1(buy, 1000), t2(buy, 1400);
    t1.join();
    t2.join();
    EXPECT_EQ(wins.load(), 1);
    EXPECT_EQ(Count(acct2), 500);
}

TEST_F(PurchaseTest, PresetPasswordsAreSealedAndNeverLogged) {
    QStringList logged;
    // The failure log is a static hook, so it is set to nullptr again at the end of the test.
    CAdoConnection::SetFailureLog([&](const QString& line) { logged << line; });
    const int acct = Acct();
    CNotePurchaseFlow flow(Ctx());
    ASSERT_TRUE(flow.Purchase({acct, "", "0001", 2, {{"0001", "123456789012"}}}));
    const QString raw = Conn().QueryString("SELECT PayPW FROM CN_NoteManageList WHERE NoteNumber='0001'");
    // Only the sealed form, marked by the S1: prefix, is stored; 0002, bought without a preset
    // password, has no sealed value.
    EXPECT_TRUE(raw.startsWith("S1:"));
    EXPECT_FALSE(raw.contains("123456789012"));
    EXPECT_TRUE(Info().SealedPayPw(acct, "0002").isEmpty());
    QString plain;
    ASSERT_TRUE(CPayPwVault(&Conn()).Open(raw, plain));
    EXPECT_EQ(plain, "123456789012");
    QFile key(CPayPwVault::KeyPath());
    // The key file may be read or written by its owner only.
    EXPECT_EQ(
        key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    // A failing purchase logs its statement, never a password.
    ASSERT_TRUE(Conn().Execute("DROP TABLE CN_NoteManageList"));
    // With the table dropped the purchase fails in the database, so the failure log gets a
    // statement; neither it nor the prompt may carry the password.
    EXPECT_FALSE(flow.Purchase({acct, "", "0100", 1, {{"0100", "998877665544"}}}));
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& line : logged + m_prompt.Messages())
        EXPECT_FALSE(line.contains("998877665544")) << line.toStdString();
    CAdoConnection::SetFailureLog(nullptr);
}

TEST_F(PurchaseTest, AnotherWorkstationsKeyIsRefusedUntilTheKeyIsImported) {
    const int acct = Acct();
    ASSERT_TRUE(CNotePurchaseFlow(Ctx()).Purchase({acct, "", "0001", 1, {{"0001", "4711"}}}));
    const QString sealed = Info().SealedPayPw(acct, "0001");
    const QString exported = m_home.filePath("carried.key");
    ASSERT_TRUE(CPayPwVault(&Conn()).ExportKey(exported));

    // This workstation now holds another key.
    ASSERT_TRUE(CSecretBox::WriteKeyFile(CPayPwVault::KeyPath(), CSecretBox::NewKey()));
    QString plain, error;
    EXPECT_FALSE(CPayPwVault(&Conn()).Open(sealed, plain, &error));
    EXPECT_EQ(error, "无法解密");
    EXPECT_TRUE(plain.isEmpty());
    m_prompt.Clear();
    EXPECT_FALSE(CNotePurchaseFlow(Ctx()).Purchase({acct, "", "0002", 1, {{"0002", "1"}}}));
    EXPECT_EQ(Count(acct), 1);
    EXPECT_EQ(m_prompt.Messages().size(), 1);

    // Importing the exported key lets the earlier sealed value open again.
    ASSERT_TRUE(CPayPwVault(&Conn()).ImportKey(exported, &error)) << error.toStdString();
    ASSERT_TRUE(CPayPwVault(&Conn()).Open(sealed, plain));
    EXPECT_EQ(plain, "4711");
    // A key of no account set is not taken over the account set's own.
    const QString stranger = m_home.filePath("stranger.key");
    ASSERT_TRUE(CSecretBox::WriteKeyFile(stranger, CSecretBox::NewKey()));
    EXPECT_FALSE(CPayPwVault(&Conn()).ImportKey(stranger, &error));
}

TEST_F(PurchaseTest, PasswordsImportedFromATableFillTheRange) {
    NotePurchaseStruct p{Acct(), "A", "08", 3, {}};
    QStringList numbers;
    // An empty start gives no range to fill, so the numbers must be set before a file is read.
    EXPECT_FALSE(CNotePurchaseFlow::RangeForPasswords({p.acctId, "A", "", 3, {}}, numbers));
    EXPECT_EQ(m_prompt.Messages(), QStringList{"请先指定票据编号范围。"});
    ASSERT_TRUE(CNotePurchaseFlow::RangeForPasswords(p, numbers));
    // Start 08 keeps its two-digit width.
    EXPECT_EQ(numbers, (QStringList{"A08", "A09", "A10"}));

    // GB18030 text with the columns in another order and a number outside the range.
    const QString text = "支付密码,备注,票据编号\n111,甲,A08\n,乙,A09\n333,丙,A10\n444,丁,A11\n";
    QStringEncoder gb("GB18030");
    QFile file(m_home.filePath("pw.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gb.encode(text));
    file.close();
    m_prompt.Clear();
    int imported = 0;
    // Columns are found by header, not position; A09 has an empty password and A11 lies outside
    // numbers, so two of the four rows are taken.
    ASSERT_TRUE(CNotePurchaseFlow::ImportPasswords(file.fileName(), numbers, p.passwords, &imported));
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"共导入支付密码2个。"});
    EXPECT_EQ(p.passwords, (QMap<QString, QString>{{"A08", "111"}, {"A10", "333"}}));
    ASSERT_TRUE(CNotePurchaseFlow(Ctx()).Purchase(p));
    QString plain;
    ASSERT_TRUE(CPayPwVault(&Conn()).Open(Info().SealedPayPw(p.acctId, "A10"), plain));
    EXPECT_EQ(plain, "333");
}

} // namespace
