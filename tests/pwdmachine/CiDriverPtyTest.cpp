/*
 * Exercises CCiDriver's request-and-answer exchange against CPwdMachineSimulator on a
 * pseudo-terminal. The parameterised test injects one fault per case, runs command '1', and checks
 * both the result code and the answer length. It then runs a clean exchange on the same port to
 * show that the faulty round left nothing behind. Separate tests cover the timeout window,
 * port-open failures, the payload length limit and the wrap of the sequence counter.
 */
#include "platform/SerialPort.h"
#include "pwdmachine/CiDriver.h"
#include "pwdmachine/CiErrorTable.h"
#include "pwdmachine/PwdMachineSimulator.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

// The driver against a simulated device on a real pseudo-terminal.
namespace {
// A fault spec in the form ParseFault reads, paired with the code Exchange must return and the
// answer length expected afterwards.
struct FaultCase {
    const char* fault;
    int code;       // Exchange result
    int answerSize; // bytes after the status on success
};

class CiDriverPtyTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        QString error;
        // Open creates the pseudo-terminal; each test calls Start only after setting its fault.
        ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
    }
    CPwdMachineSimulator sim;
};
} // namespace

TEST_P(CiDriverPtyTest, AnswerOrTransportError) {
    const FaultCase& c = GetParam();
    CPwdMachineSimulator::FaultStruct fault;
    ASSERT_TRUE(CPwdMachineSimulator::ParseFault(c.fault, fault)) << c.fault;
    sim.SetFault(fault);
    sim.Start();
    QByteArray answer;
    // Each exchange uses a new driver, which opens the port itself.
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('1', {}, answer), c.code) << c.fault;
    EXPECT_EQ(answer.size(), c.answerSize) << c.fault;
    // The next exchange on the same line is not disturbed by what the last one left behind.
    sim.SetFault({});
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('1', {}, answer), 0) << c.fault;
    // A clean answer is always these five bytes, so any byte left over from the faulty round would
    // show up here.
    EXPECT_EQ(answer.toHex(), QByteArray("2009100191"));
}

// Split answers, stale input and a status fault aimed at command 8 still succeed with five bytes.
// A bad checksum or leading garbage fails with a transport code. Status 0x63 becomes the result
// itself, and "short" succeeds with only two bytes.
INSTANTIATE_TEST_SUITE_P(Faults, CiDriverPtyTest,
                         ::testing::Values(FaultCase{"pieces:1", 0, 5},
                                           FaultCase{"checksum", CiError::BadFrame, 0},
                                           FaultCase{"status:63", 0x63, 0},
                                           FaultCase{"garbage", CiError::NoStart, 0},
                                           FaultCase{"short", 0, 2}, FaultCase{"stale", 0, 5},
                                           FaultCase{"pieces:5", 0, 5}, FaultCase{"status:8@8", 0, 5}));

TEST(CiDriverTiming, SilenceTimesOutAnswerAtTwoAndAHalfSecondsSucceeds) {
    CPwdMachineSimulator sim;
    ASSERT_TRUE(sim.Open());
    sim.SetFault({CPwdMachineSimulator::Fault::Silence, 0, 0});
    sim.Start();
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('1', {}, answer), CiError::Timeout);
    // Silence times out between 2.9 and 3.6 seconds, yet a reply delayed 2.5 seconds must still be
    // taken, so the wait outlasts that delay.
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_LE(clock.elapsed(), 3600);
    sim.SetFault({CPwdMachineSimulator::Fault::Delay, 2500, 0});
    clock.restart();
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('1', {}, answer), 0);
    EXPECT_GE(clock.elapsed(), 2500);
}

TEST(CiDriverPort, SecondOpenerAndMissingPortGet801) {
    CPwdMachineSimulator sim;
    ASSERT_TRUE(sim.Open());
    sim.Start();
    CSerialPort holder;
    // While another CSerialPort holds the line, the driver's open fails with PortOpen; after Close
    // the port works again.
    ASSERT_EQ(holder.Open(sim.PortPath()), CSerialPort::OpenResult::Ok) << holder.ErrorText().toStdString();
    QByteArray answer;
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('1', {}, answer), CiError::PortOpen);
    holder.Close();
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('1', {}, answer), 0);
    EXPECT_EQ(CCiDriver("/dev/pavlin-no-such-port").Exchange('1', {}, answer), CiError::PortOpen);
    // A 129-byte payload for command '8' is refused with TooLong.
    EXPECT_EQ(CCiDriver(sim.PortPath()).Exchange('8', QByteArray(129, '\0'), answer), CiError::TooLong);
}

TEST(CiDriverSequence, WrapsAfter255) {
    // NextSequence is called without an instance, so the test starts from whatever value earlier
    // calls left. 600 steps cross the 255-to-0 wrap at least twice, and quint8(last + 1) makes 255
    // expect 0.
    quint8 last = CCiDriver::NextSequence();
    for (int i = 0; i < 600; ++i) {
        const quint8 next = CCiDriver::NextSequence();
        EXPECT_EQ(next, quint8(last + 1));
        last = next;
    }
}
