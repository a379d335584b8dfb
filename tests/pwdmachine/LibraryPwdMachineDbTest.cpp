#include "../print/PrintFixture.h"

#include "platform/SharedLibrary.h"
#include "pwdmachine/HxPwdMachine.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/ZsxPwdMachine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The library drivers against stand-in libraries that log each call.
class LibraryPwdMachineTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        qputenv("PAVLIN_STANDIN_LOG", m_dir.filePath("calls.log").toUtf8());
        CPwdMachineSettings settings(&Db(), 0);
        // Port 3 is saved here, and the expected calls of both drivers open port 3.
        ASSERT_TRUE(settings.SaveInt("HXPM_ComNum", 3, "密码器端口号"));
    }
    void TearDown() override {
        qunsetenv("PAVLIN_STANDIN_LOG");
        PrintFixture::TearDown();
    }
    // Puts the stand-in SOURCE in place under the maker's file name.
    void Use(const QString& source, const char* name) {
        // QFile::copy does not overwrite an existing file, so the previous case's file is removed
        // first.
        QFile::remove(m_dir.filePath(name));
        ASSERT_TRUE(QFile::copy(QDir(PAVLIN_STANDIN_DIR).filePath(source), m_dir.filePath(name)))
            << source.toStdString();
    }
    // Reading deletes the log, so the next call lists only what happened since; a missing log
    // gives an empty list.
    QStringList Calls() {
        QFile f(m_dir.filePath("calls.log"));
        const QStringList lines = f.open(QIODevice::ReadOnly)
                                      ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                      : QStringList();
        f.close();
        QFile::remove(m_dir.filePath("calls.log"));
        return lines;
    }

    QTemporaryDir m_dir;
};

TEST_F(LibraryPwdMachineTest, ZsxCallSequencesAndMessages) {
    PAVLIN_REQUIRE_ENGINE();
    struct Case {
        const char* library; // empty: a file that is no library
        QString password;
        QString error;
        QStringList calls;
    };
    const QStringList opening{"SetCommPort 3", "CheckCommStatus"};
    // The amount 1234.5 reaches CalcZfmm as 123450 hundredths, padded with zeros to 15 digits.
    const QString calc = "CalcZfmm 6222 4 00012345 20261213 000000000123450";
    // Without a device, only GetErrMsg follows the opening calls. A library lacking CalcZfmm, or a
    // file that is no library, fails before any call is logged.
    const QList<Case> cases{
        {"libzsx_standin_answering.so", "6222|4|00012345|20261213|000000000123450", "",
         opening + QStringList{calc, "GetVaryCode"}},
        {"libzsx_standin_no_device.so", "", "密码器未连接", opening + QStringList{"GetErrMsg"}},
        {"libzsx_standin_failing.so", "", "计算支付密码失败", opening + QStringList{calc, "GetErrMsg"}},
        {"libzsx_standin_no_calc.so", "", "调用动态链接库函数CalcZfmm失败", {}},
        {"", "", "加载动态链接库失败", {}},
    };
    for (const Case& c : cases) {
        if (*c.library) {
            Use(c.library, CZsxPwdMachine::kLibrary);
        } else {
            QFile f(m_dir.filePath(CZsxPwdMachine::kLibrary));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("not a library");
        }
        CZsxPwdMachine zsx(&Db(), 0, m_dir.path());
        EXPECT_EQ(zsx.ComputePassword("6222", QDate(2026, 12, 13), "00012345", 1234.5, 4), c.password)
            << c.library;
        EXPECT_EQ(zsx.LastError(), c.error) << c.library;
        EXPECT_EQ(Calls(), c.calls) << c.library;
        // The library is unloaded after success and failure alike.
        EXPECT_FALSE(CSharedLibrary::IsMapped(zsx.LibraryPath())) << c.library;
    }
    // The input check comes before the library is touched.
    CZsxPwdMachine zsx(&Db(), 0, m_dir.path());
    // A nine-digit number is refused with no call logged.
    EXPECT_TRUE(zsx.ComputePassword("6222", QDate(2026, 12, 13), "123456789", 1, 4).isEmpty());
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(LibraryPwdMachineTest, HxFindsTheSlotBeforeThePort) {
    PAVLIN_REQUIRE_ENGINE();
    Use("libhx_standin.so", CHxPwdMachine::kLibrary);
    CPwdMachineSettings settings(&Db(), 0);
    CPwdMachineConfig config(settings);
    QString error;
    ASSERT_TRUE(config.Load(&error));
    ASSERT_TRUE(config.Set("HXAccount2", "6222", &error));
    ASSERT_TRUE(config.Set("HXAccount2Pwd", "123456", &error));
    ASSERT_TRUE(config.Set("HXAccount3", "7333", &error));
    // Account 3's password is only spaces, which the lookup treats like a missing password.
    ASSERT_TRUE(config.Set("HXAccount3Pwd", "   ", &error));
    ASSERT_TRUE(config.Set("HXAccount4", "8444", &error));
    ASSERT_TRUE(config.Set("HXAccount4Pwd", "654321", &error));
    ASSERT_TRUE(config.Save(&error)) << error.toStdString();

    CHxPwdMachine hx(&Db(), 0, m_dir.path());
    // The amount 0.1 is passed with two decimals, and the port is closed after a success too.
    EXPECT_EQ(hx.ComputePassword("6222", QDate(2026, 12, 13), "12345", 0.1, 1), "6222|20261213|12345|0.10|1");
    EXPECT_EQ(Calls(), (QStringList{"SetComPort 3", "VerifyPasswordOnline 6222",
                                    "OnLineCalPayCode 6222 20261213 12345 0.10 1", "EndCommunication",
                                    "CloseComPort"}));
    EXPECT_FALSE(CSharedLibrary::IsMapped(hx.LibraryPath()));

    const QString notSet =
        "1.此账号在账号信息中还未设置\n2.密码设置可能为空(包括空格)\n 请到系统设置-->密码器设置 中进行更改!";
    // The unknown account 9999 and the blank-password account 7333 get the same text.
    for (const char* account : {"9999", "7333"}) {
        EXPECT_TRUE(hx.ComputePassword(account, QDate(2026, 12, 13), "1", 1, 1).isEmpty());
        EXPECT_EQ(hx.LastError(), notSet);
        EXPECT_TRUE(Calls().isEmpty()) << account; // the port is never touched
    }
    // A failed verification fetches the library's message, then still ends communication and
    // closes the port.
    EXPECT_TRUE(hx.ComputePassword("8444", QDate(2026, 12, 13), "1", 1, 1).isEmpty());
    EXPECT_EQ(hx.LastError(), "账号密码错误");
    EXPECT_EQ(Calls(), (QStringList{"SetComPort 3", "VerifyPasswordOnline 8444", "GetErrorMessage",
                                    "EndCommunication", "CloseComPort"}));
}
