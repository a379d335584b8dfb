/*
 * Checks the device rules that need no database: reading the device list and current type from the
 * configuration file, and the input limits on account, note number and amount. It also covers
 * amount conversion to fen, the framing, checksum and receiving of device messages, the error text
 * table, and the signer panel's checks and block layout. Most groups are table-driven: a parameter
 * struct lists the input and the exact result, message or error code expected. The config tests
 * route prompts to a scripted prompt in SetUp and detach it in TearDown, so the messages shown
 * while loading can be compared.
 */
#include "platform/ScriptedPrompt.h"
#include "pwdmachine/CiErrorTable.h"
#include "pwdmachine/CiMessage.h"
#include "pwdmachine/CiReceiver.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/JRSigners.h"
#include "pwdmachine/PwdMachine.h"
#include "pwdmachine/PwdMachineBaseClass.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One configuration file text and what loading it should give, with the prompted messages compared
// joined by '|'.
struct ConfigCase {
    const char* text;
    int load;          // LoadDevices result
    int devices;       // devices listed
    const char* shown; // message, "" for none
    const char* current;
    int currentId;
};

class PwdMachineConfigTest : public ::testing::TestWithParam<ConfigCase> {
protected:
    void SetUp() override { SetPrompt(&m_prompt); }
    void TearDown() override { SetPrompt(nullptr); }
    QString Write(const char* text) {
        const QString path = m_dir.filePath("Pavlin.DLL");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir m_dir;
    CScriptedPrompt m_prompt;
};
} // namespace

TEST_P(PwdMachineConfigTest, LoadsCurrentAndId) {
    const ConfigCase& c = GetParam();
    CPwdMachine m(Write(c.text));
    QList<CPwdMachine::STRU_PWD_MACH> devices;
    EXPECT_EQ(m.LoadDevices(devices), c.load);
    EXPECT_EQ(devices.size(), c.devices);
    EXPECT_EQ(m_prompt.Messages().join('|'), QString::fromUtf8(c.shown));
    EXPECT_EQ(m.CurrentType(), QString::fromUtf8(c.current));
    EXPECT_EQ(m.CurrentId(), c.currentId);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PwdMachineConfigTest,
    ::testing::Values(ConfigCase{"", 0, 0, "", "NO", 0},
                      ConfigCase{"[PwdMachine]\nMachCount=2\nMach1Type=zsx\nMach1Text=甲\nMach2Type="
                                 "JR\nMach2Text=乙\nCurrType=jr\n",
                                 0, 2, "", "JR", 2},
                      // The current type names no installed device: no id, so no password.
                      ConfigCase{"[PwdMachine]\nMachCount=1\nMach1Type=JR\nMach1Text=乙\nCurrType=HX\n", 0, 1,
                                 "", "HX", -1},
                      ConfigCase{"[PwdMachine]\nMachCount=2\nMach1Type=JR\nMach1Text=乙\nMach2Type="
                                 "ABC\nMach2Text=丙\nCurrType=JR\n",
                                 -1, 0, "密码器类型配置出错。", "JR", -1},
                      ConfigCase{"[PwdMachine]\nMachCount=1\nMach1Type=HX\nMach1Text= \nCurrType=HX\n", -1, 0,
                                 "密码器名称配置出错。", "HX", -1},
                      ConfigCase{"[PwdMachine]\nCurrType=XYZ\n", 0, 0, "", "NO", 0}));

TEST(PwdMachineTypes, SetCurrentAndTypeOf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Pavlin.DLL");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PwdMachine]\nMachCount=2\nMach1Type=JR\nMach1Text=a\nMach2Type=HX\nMach2Text=b\n");
    f.close();
    CPwdMachine m(path);
    // An unknown type is refused with -1 and leaves the current type at NO.
    EXPECT_EQ(m.SetCurrentType("bogus"), -1);
    EXPECT_EQ(m.CurrentType(), "NO");
    // A lowercase name is accepted, written back in upper case and read by a new instance; HX is
    // the second listed device, so its id is 2.
    EXPECT_EQ(m.SetCurrentType("hx"), 0);
    EXPECT_EQ(CPwdMachine(path).CurrentType(), "HX");
    EXPECT_EQ(m.CurrentId(), 2);
    // TypeOf counts from 1, and both 0 and positions past the list give NO.
    EXPECT_EQ(m.TypeOf(1), "JR");
    EXPECT_EQ(m.TypeOf(0), "NO");
    EXPECT_EQ(m.TypeOf(3), "NO");
    // A file that cannot be written is reported, not taken as done.
    CPwdMachine unwritable("/proc/pavlin-none/Pavlin.DLL");
    EXPECT_EQ(unwritable.SetCurrentType("JR"), -1);
    EXPECT_FALSE(unwritable.ErrorText().isEmpty());
}

namespace {
struct InputCase {
    int accountLength;
    int numberLength;
    double amount;
    const char* error; // "" passes
};
} // namespace

class CheckInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(CheckInputTest, RefusesInOrder) {
    const InputCase& c = GetParam();
    CPwdMachineBaseClass base;
    // Builds an account of accountLength ones and a note number of numberLength twos, so only the
    // lengths and the amount matter.
    const int rc = base.CheckInput(QString(c.accountLength, '1'), QString(c.numberLength, '2'), c.amount);
    EXPECT_EQ(base.LastError(), QString::fromUtf8(c.error));
    // An empty expected error means success with 0; any other means -1 with exactly that text.
    EXPECT_EQ(rc, *c.error ? -1 : 0);
}

// Checks run in order: an account over 32 characters comes first (the 33/9 case shows only the
// account error), then a note number over 8, then an amount that is zero after rounding to cents,
// then a negative one, then one whose fen form exceeds 15 digits. 9999999999999.99 is
// 999999999999999 fen, 15 digits, and passes; 10000000000000.00 needs 16, and its message ends
// with the amount at two decimals.
INSTANTIATE_TEST_SUITE_P(
    Edges, CheckInputTest,
    ::testing::Values(InputCase{32, 8, 1.0, ""},
                      InputCase{33, 9, 0.0, "密码器最多支持32位的账号，当前的账号已经超过了32位。"},
                      InputCase{32, 9, 0.0, "密码器最多支持8位支票号码/票据号码，当前已经超过了8位。"},
                      InputCase{32, 8, 0.0, "金额不能位0 。"},
                      // Rounds to 0.00: zero in fen.
                      InputCase{32, 8, 0.004, "金额不能位0 。"}, InputCase{32, 8, -5.0, "金额必需大于0"},
                      InputCase{32, 8, 9999999999999.99, ""},
                      InputCase{32, 8, 10000000000000.00,
                                "密码器最多支持15位数的金额，当前的金额已经超过了15位。10000000000000.00"}));

TEST(AmountToFen, DigitsWithTwoDecimals) {
    // Text amounts keep their digits, are padded to two decimals and lose the point: 1234.5
    // becomes 123450, and 0.10 keeps its leading zero as 010.
    const QList<QPair<QString, QString>> texts{
        {"1234.5", "123450"}, {"7", "700"}, {"0.10", "010"}, {"12.34", "1234"}};
    for (const auto& [in, out] : texts)
        EXPECT_EQ(CPwdMachineBaseClass::AmountToFen(in), out) << in.toStdString();
    // Double amounts are rounded to whole fen with no leading zero, so 0.10 gives 10. The doubles
    // for 1.005 and 2.675 lie slightly below the half, yet they must round up to 101 and 268;
    // 0.125 is exact and gives 13.
    const QList<QPair<double, QString>> amounts{{1234.5, "123450"},
                                                {7, "700"},
                                                {0.10, "10"},
                                                {1.005, "101"},
                                                {2.675, "268"},
                                                {0.125, "13"},
                                                {9999999999999.99, "999999999999999"}};
    for (const auto& [in, out] : amounts)
        EXPECT_EQ(CPwdMachineBaseClass::FenOf(in), out) << in;
}

TEST(CiMessage, GoldenFramesAndChecksum) {
    // s1 runs 1, 0x32, 0x32, 0x32; s2 sums them to 0x97.
    EXPECT_EQ(CCiMessage::Frame({1, '1', {}}), QByteArray("\x02"
                                                          "013100000097"
                                                          "\x03"));
    // Each byte adds to s1 and each new s1 adds to s2, so 300 bytes of 0xFF give s2 = 0xFF × (1 +
    // … + 300) = 0xFF × 300 × 301 / 2, kept to 16 bits.
    EXPECT_EQ(CCiMessage::Checksum(QByteArray(300, char(0xFF))), quint16((0xFF * 300 * 301 / 2) & 0xFFFF));
    QString error;
    // The account's space is dropped and its digits are packed two per byte, right-aligned in 16
    // bytes. Then come the byte 31, the note number in 4 bytes, the date as yyyymmdd in 4 bytes,
    // the amount as 10 fen in 8 bytes and 15 zero bytes: 48 bytes in all.
    const QByteArray data =
        CJRPwdMachine::TransactionData("1234 567890", QDate(2024, 3, 5), "12345", 0.10, 1, &error);
    EXPECT_EQ(data.toHex(), QByteArray("00000000000000000000001234567890"
                                       "31"
                                       "00012345"
                                       "20240305"
                                       "0000000000000010"
                                       "000000000000000000000000000000"));
    const QByteArray frame = CCiMessage::Frame({7, '8', data});
    // Header and data are sent as hex digits: 6 header bytes plus 48 data bytes give 108
    // characters, plus the start and end bytes.
    EXPECT_EQ(frame.size(), 2 * (48 + 6) + 2);
    // The header reads id 07, command '8' as 38, and data length 0030, which is 48.
    EXPECT_EQ(frame.left(9), QByteArray("\x02"
                                        "07380030"));
    CCiBufferSource source(frame);
    CiMessageStruct back;
    // Decoding the frame with the matching id and command must return the original data.
    ASSERT_EQ(CCiReceiver::Receive(source, 7, '8', back), 0);
    EXPECT_EQ(back.data, data);
}

TEST(CiMessage, TransactionRefusesWhatBcdCannotCarry) {
    QString error;
    // Fields that cannot be packed as decimal digits give empty data: a letter in the account
    // (which the error names), a non-digit note number, and an invalid date.
    EXPECT_TRUE(CJRPwdMachine::TransactionData("12A4", QDate(2024, 1, 1), "1", 1, 1, &error).isEmpty());
    EXPECT_TRUE(error.contains("12A4"));
    EXPECT_TRUE(CJRPwdMachine::TransactionData("1234", QDate(2024, 1, 1), "N0.1", 1, 1, &error).isEmpty());
    EXPECT_TRUE(CJRPwdMachine::TransactionData("1234", QDate(), "1", 1, 1, &error).isEmpty());
}

TEST(CiReceiver, DecodesOrNamesTheFault) {
    const QByteArray good = CCiMessage::Frame({3, '8', QByteArray("\x00\x12", 2)});
    QByteArray badSum = good;
    // Flips the last checksum digit before the end byte between 0 and 1, so the sum no longer
    // matches whatever it was.
    badSum[badSum.size() - 2] = badSum.at(badSum.size() - 2) == '0' ? '1' : '0';
    // A well-formed frame for id 2, which a receiver waiting for id 3 must pass over.
    const QByteArray stale = CCiMessage::Frame({2, '8', QByteArray("\x00\x99", 2)});
    const QByteArray tooLong = QByteArray("\x02"
                                          "03380081") +
                               QByteArray(600, '0') + "\x03";
    // A stale frame before the wanted one is skipped; no data or no end byte times out; a byte
    // before the start is NoStart. A wrong checksum, a non-hex header digit or more than kMaxStray
    // stray bytes before the end byte is BadFrame, while two stray bytes are tolerated; a body of
    // 600 hex digits is TooLong.
    const QList<QPair<QByteArray, int>> cases{
        {good, 0},
        {stale + good, 0},
        {QByteArray(), CiError::Timeout},
        {good.left(good.size() - 1), CiError::Timeout},
        {"x" + good, CiError::NoStart},
        {badSum, CiError::BadFrame},
        {good.left(good.size() - 1) + QByteArray(CCiReceiver::kMaxStray + 1, 'z') + "\x03",
         CiError::BadFrame},
        {good.left(good.size() - 1) + "zz\x03", 0},
        {QByteArray("\x02"
                    "0338G002") +
             "\x03",
         CiError::BadFrame},
        {tooLong, CiError::TooLong},
        {stale, CiError::Timeout},
    };
    for (int i = 0; i < cases.size(); ++i) {
        CCiBufferSource source(cases[i].first);
        CiMessageStruct m;
        EXPECT_EQ(CCiReceiver::Receive(source, 3, '8', m), cases[i].second) << "case " << i;
        // Only successful cases must carry the good frame's data.
        if (cases[i].second == 0) {
            EXPECT_EQ(m.data, QByteArray("\x00\x12", 2)) << "case " << i;
        }
    }
}

TEST(CiErrorTable, ShortTextLineBreakAdvice) {
    // A message is the short text with the code as three hex digits, then the advice after a line
    // break when the entry has one; 0x052 has none, and unlisted codes give the unknown-error text
    // with the code in lowercase hex.
    EXPECT_EQ(CCiErrorTable::Message(0x001), "芯片校验错误(001)\n芯片检验错误：请关闭密码器稍后打开");
    EXPECT_EQ(CCiErrorTable::Message(0x052), "签发口令错误");
    EXPECT_EQ(CCiErrorTable::Message(0xABC), "未知错误(abc)");
    EXPECT_TRUE(CCiErrorTable::Message(0x811).startsWith(
        "串口通讯超时(811)\n串口通讯超时:首先，请检查密码器是否在合适的状态;\n"));
    // Each of these codes must have an entry with advice of at most 1024 characters.
    for (int code : {0x001, 0x006, 0x024, 0x026, 0x800, 0x801, 0x810, 0x811, 0x817, 0x888}) {
        const CCiErrorTable::EntryStruct* e = CCiErrorTable::Find(code);
        ASSERT_TRUE(e && e->advice) << std::hex << code;
        EXPECT_LE(QString::fromUtf8(e->advice).size(), 1024);
    }
}

namespace {
struct SignerCase {
    int sigNum;
    const char* sigPwd;
    bool assessor;
    int assNum;
    const char* assPwd;
    bool accredit;
    int accNum;
    const char* accPwd;
    const char* refusal;
};
} // namespace

class JRRefusalTest : public ::testing::TestWithParam<SignerCase> {};

TEST_P(JRRefusalTest, FirstFailingCheck) {
    const SignerCase& c = GetParam();
    JRSignersStruct s{true,     c.sigNum,   c.sigPwd, c.assessor, c.assNum,
                      c.assPwd, c.accredit, c.accNum, c.accPwd};
    // Refusal gives the text of the first failing check, and Block is empty exactly when there is
    // a refusal; a disabled panel refuses nothing.
    EXPECT_EQ(s.Refusal(), QString::fromUtf8(c.refusal));
    EXPECT_EQ(s.Block().isEmpty(), *c.refusal != 0);
    s.enabled = false;
    EXPECT_TRUE(s.Refusal().isEmpty());
}

// Cases walk the check order: the signatory's number within 1 to 16 and a 6-character password,
// then the assessor's number and 6-character password when enabled, then the accreditor's number
// and a password of 6 or 8 characters. An unchecked role's zero number and empty password are not
// checked.
INSTANTIATE_TEST_SUITE_P(
    Panel, JRRefusalTest,
    ::testing::Values(
        SignerCase{0, "123456", false, 0, "", false, 0, "", "请正确输入签发人的编号。1到16。"},
        SignerCase{17, "123456", false, 0, "", false, 0, "", "请正确输入签发人的编号。1到16。"},
        SignerCase{16, "12345", false, 0, "", false, 0, "", "请输入6位签发人员密码。"},
        SignerCase{1, "123456", true, 0, "", false, 0, "", "请正确输入审核人的编号。1到16。"},
        SignerCase{1, "123456", true, 2, "1234567", false, 0, "", "请输入6位审核人密码。"},
        SignerCase{1, "123456", true, 2, "222222", true, 17, "", "请正确输入授权人的编号。1到16。"},
        SignerCase{1, "123456", false, 0, "", true, 3, "1234567", "请输入6位授权人口令或者8位授权卡口令。"},
        SignerCase{1, "123456", false, 0, "", true, 3, "12345678", ""},
        SignerCase{16, "abcdef", true, 2, "222222", true, 3, "333333", ""}));

TEST(JRSigners, BlockLayout) {
    // Block yields three groups of ten hex digits, one per signer in signatory, assessor,
    // accreditor order, with short passwords padded by ff.
    JRSignersStruct s{true, 16, "abcdef", true, 2, "222222", true, 11, "3333ff"};
    EXPECT_EQ(s.Block(), QByteArray("ffabcdefff"
                                    "11222222ff"
                                    "2a3333ffff"));
    // A password ending in "ff" is still the password variant: only its length chooses the card.
    EXPECT_FALSE(s.CardVariant());
    s.accreditPwd = "12345678";
    EXPECT_TRUE(s.CardVariant());
    // With false, the third group is all ff while the first two stay the same.
    EXPECT_EQ(s.Block(false), QByteArray("ffabcdefff"
                                         "11222222ff"
                                         "ffffffffff"));
}
