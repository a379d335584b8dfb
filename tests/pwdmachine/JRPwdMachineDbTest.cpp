/*
 * Runs CJRPwdMachine end to end: signer settings saved through the fixture, a real serial line and
 * the fixture's simulator. Compute and Expected share one fixed date and kind, so tests vary only
 * the account, number and amount. Compute keeps the driver's LastError in error for the
 * assertions. The tests check the command sequence in the simulator trace, the text of each
 * refusal and the device number a connection test reads.
 */
#include "PwdMachineFixture.h"

#include "pwdmachine/CiErrorTable.h"
#include "pwdmachine/JRPwdMachine.h"

#include <functional>

// The JR driver end to end: the user's settings, the serial line, a simulated device.
class JRPwdMachineTest : public PwdMachineFixture {
protected:
    QString Compute(const QString& account = "6222000011112222", const QString& number = "12345",
                    double amount = 1234.5) {
        // A new driver is built for each call, so settings saved just before are read afresh.
        CJRPwdMachine jr(&Db(), 0);
        const QString pw = jr.ComputePassword(account, QDate(2026, 12, 13), number, amount, 1);
        error = jr.LastError();
        return pw;
    }
    QString Expected(const QString& account = "6222000011112222", const QString& number = "12345",
                     double amount = 1234.5) {
        return CPwdMachineSimulator::PasswordFor(
            sim.DeviceNumber(),
            CJRPwdMachine::TransactionData(account, QDate(2026, 12, 13), number, amount, 1));
    }
    QString error;
};

TEST_F(JRPwdMachineTest, ComputesWithEachSignerVariant) {
    PAVLIN_REQUIRE_ENGINE();
    QStringList trace;
    sim.SetTrace([&](const QString& line) { trace << line; });
    sim.Start();
    EXPECT_EQ(Compute(), Expected());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Read the number, verify by password, compute; the signers' passwords never show in a trace.
    ASSERT_EQ(trace.size(), 3);
    // The second field of a trace line is the command letter.
    EXPECT_EQ(trace[1].section(' ', 1, 1), "e");
    EXPECT_FALSE(trace[1].contains("135790"));
    EXPECT_EQ(trace[2].section(' ', 1, 1), "8");

    // With an assessor and an accredit signer configured, a fourth exchange appears, and the third
    // one uses command d.
    signers.hasAssessor = true;
    signers.assessorNum = 4;
    signers.assessorPwd = "246802";
    signers.hasAccredit = true;
    signers.accreditNum = 5;
    signers.accreditPwd = "A1B2C3D4"; // a card
    SaveSigners();
    trace.clear();
    // Spaces in the account are dropped, so the expected password uses the bare digits.
    EXPECT_EQ(Compute("6222 0000 1111 2222", "1", 0.10), Expected("6222000011112222", "1", 0.10));
    ASSERT_EQ(trace.size(), 4);
    EXPECT_EQ(trace[2].section(' ', 1, 1), "d");
    EXPECT_EQ(trace[3].section(' ', 1, 1), "8");
}

TEST_F(JRPwdMachineTest, RefusalsCarryTheirTexts) {
    PAVLIN_REQUIRE_ENGINE();
    sim.Start();
    struct Case {
        std::function<void()> arrange;
        QString text;
    };
    const QList<Case> cases{
        {[&] { signers.signatoryPwd = "000000"; }, "签发口令错误"},
        {[&] { signers.signatoryNum = 9; }, "无该签发员"},
        {[&] {
             signers.hasAccredit = true;
             signers.accreditNum = 5;
             signers.accreditPwd = "A1B2C3D5";
         },
         "授权口令错误"},
        {[&] { signers.enabled = false; }, CCiErrorTable::Message(CiError::BadParameters)},
        {[&] {
             // The third fault field picks the command the fault hits, '1' or '8' here.
             sim.SetFault({CPwdMachineSimulator::Fault::ShortAnswer, 0, '1'});
         },
         CCiErrorTable::Message(CiError::WrongModel)},
        {[&] {
             sim.SetFault({CPwdMachineSimulator::Fault::Status, 0x20, '1'});
         },
         CCiErrorTable::Message(CiError::DeviceNumber)},
        // A transport error keeps its own code even on the first step.
        {[&] {
             sim.SetFault({CPwdMachineSimulator::Fault::BadChecksum, 0, '1'});
         },
         CCiErrorTable::Message(CiError::BadFrame)},
        {[&] {
             sim.SetFault({CPwdMachineSimulator::Fault::Status, 0x24, '8'});
         },
         CCiErrorTable::Message(0x024)},
        {[&] {
             sim.SetFault({CPwdMachineSimulator::Fault::ShortAnswer, 0, '8'});
         },
         CCiErrorTable::Message(CiError::BadFrame)},
    };
    const JRSignersStruct good = signers;
    // Each case starts from the good signers and no fault, so only its own change can cause the
    // refusal. It must yield an empty password and exactly its text.
    for (const Case& c : cases) {
        signers = good;
        sim.SetFault({});
        c.arrange();
        SaveSigners();
        EXPECT_TRUE(Compute().isEmpty()) << c.text.toStdString();
        EXPECT_EQ(error, c.text);
    }
    signers = good;
    SaveSigners();
    sim.SetFault({});
    // A malformed account and a zero amount are refused with their own texts. The normal
    // computation afterwards shows that no refusal left state behind.
    EXPECT_TRUE(Compute("6222-0000").isEmpty());
    EXPECT_TRUE(error.contains("6222-0000"));
    EXPECT_TRUE(Compute("1", "1", 0).isEmpty());
    EXPECT_EQ(error, "金额不能位0 。");
    EXPECT_EQ(Compute(), Expected());
}

TEST_F(JRPwdMachineTest, TestConnectionReadsTheDeviceNumber) {
    PAVLIN_REQUIRE_ENGINE();
    sim.SetDeviceNumber(0x0A0B0C0D);
    sim.Start();
    CJRPwdMachine jr(&Db(), 0);
    QString number;
    ASSERT_TRUE(jr.TestConnection(number)) << jr.LastError().toStdString();
    // The number is printed as eight uppercase hex digits: 0x0A0B0C0D reads as 0A0B0C0D.
    EXPECT_EQ(number, "0A0B0C0D");
}
