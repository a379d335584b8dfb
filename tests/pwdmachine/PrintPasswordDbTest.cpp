/*
 * Drives the note printing flow end to end with the JR password device simulated. It checks that a
 * printed record stores the device's password sealed, that a device error stops printing without
 * writing a record, and when the service counts as configured. The fixture fills a form whose part
 * names are mapped to transaction fields, so the flow can build the device's transaction from the
 * amount, payer account, date and note number. It also stubs every environment callback with fixed
 * answers, including the clock. Tests put a local service into the print seam, and TearDown clears
 * it again.
 */
#include "PwdMachineFixture.h"

#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "print/NotePrintFlow.h"
#include "print/NotePrintSeams.h"
#include "pwdmachine/JRPwdMachine.h"
#include "pwdmachine/PwdMachineInstall.h"
#include "pwdmachine/PwdMachineService.h"
#include "pwdmachine/SetNoteUsePwdMach.h"
#include "register/NoteRelateExtInfo.h"
#include "register/PayPwVault.h"

#include <QTemporaryDir>

namespace {
// Note id used both for the field mapping saved in SetUp and for marking the note as using the
// device.
const QString kNote = "{0D0E0F10-0000-4000-8000-0000000000A0}";
}

// A note printed with the JR device in use: the printing window's password step reaches the device through
// the service this subsystem installs, and the record keeps the password sealed.
class PrintPasswordTest : public PwdMachineFixture {
protected:
    void SetUp() override {
        PwdMachineFixture::SetUp();
        // Stops here when the base fixture skipped or failed, since the database and simulator it
        // prepares are needed below.
        if (IsSkipped() || HasFatalFailure())
            return;
        formex.SetDocument(CBillDocument());
        formex.SetBillWidth(2000);
        formex.SetBillHeight(900);
        int top = 10;
        // Creates one part per name, each 60 units high and stacked 70 apart from 10; only the
        // date name gets a date part, and the rest are edit parts.
        for (const char* name : {"金额", "付款人账号", "出票日期", "票据号码", "支付密码"}) {
            const int id =
                formex.AddPart(QString(name) == "出票日期" ? PartDate : PartEdit, 100, top, 900, top + 60);
            formex.SetPartName(id, name);
            top += 70;
        }
        formex.SetPartProperty(formex.FindPartByName("金额"), "inputMode", 1);
        // These texts match the transaction the test later rebuilds for the expected password, so
        // changing one without the other breaks the comparison; the password part is left empty
        // for the flow to fill.
        formex.SetPartText(formex.FindPartByName("金额"), "1234.5");
        formex.SetPartText(formex.FindPartByName("付款人账号"), "6222000011112222");
        formex.SetPartText(formex.FindPartByName("出票日期"), "2026-12-13");
        formex.SetPartText(formex.FindPartByName("票据号码"), "00012345");
        // Maps each part name to the transaction field the password step reads it as.
        ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(kNote, {{"金额", "Money"},
                                                              {"付款人账号", "PayerAcct"},
                                                              {"出票日期", "Date"},
                                                              {"票据号码", "NoteNumber"},
                                                              {"支付密码", "PayPw"}}));
        ctx.noteId = kNote;
        ctx.noteName = "转账支票";
        ctx.noteTypeName = "转账支票";
        ctx.pdfTarget = m_dir.filePath("note.pdf");
        env.connection = &Db();
        env.userId = 0;
        env.userName = "系统管理员";
        env.hostName = "ws1";
        // The stubs grant every right and return no approvers, printer or driver names, and the
        // clock returns one fixed instant so the run does not depend on when it runs.
        env.hasRight = [](const QString&, const QString&, const QString&) { return true; };
        env.noteLimit = [](const QString&) { return -1.0; };
        env.approvers = [](const QString&, double) { return QStringList(); };
        env.defaultPrinter = [] { return QString(); };
        env.driverOf = [](const QString&) { return QString(); };
        env.printSetup = [](const QString&, PrinterParamStruct&) { return true; };
        env.now = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)); };
    }
    void TearDown() override {
        // The seam is pointed at a service that lives inside a test body; clearing it keeps a
        // pointer to that destroyed object from outliving the test.
        CNotePrintSeams::SetPayPwDevice(nullptr);
        PwdMachineFixture::TearDown();
    }

    QTemporaryDir m_dir;
    CFormex formex;
    NotePrintContextStruct ctx;
    NotePrintEnvStruct env;
};

TEST_F(PrintPasswordTest, PrintedNoteCarriesTheDevicePasswordSealed) {
    PAVLIN_REQUIRE_ENGINE();
    // Installing must put a device into the seam; the test then replaces it with a service bound
    // to this test's database.
    InstallPwdMachineSubsystem();
    ASSERT_NE(CNotePrintSeams::PayPwDevice(), nullptr);
    CPwdMachineService service(&Db());
    CNotePrintSeams::SetPayPwDevice(&service);
    ASSERT_TRUE(CSetNoteUsePwdMach(&Db()).SetUse(kNote));
    sim.Start();

    // The prompted messages are added to the failure output to show why printing did not finish.
    EXPECT_EQ(CNotePrintFlow(formex, ctx, env).Run(NotePrintCommand::Print), NotePrintResult::Printed)
        << m_prompt.Messages().join('|').toStdString();
    // Rebuilds the transaction from the same account, date, note number and amount the form holds,
    // and asks the simulator which password its device number gives for it.
    const QString expected = CPwdMachineSimulator::PasswordFor(
        sim.DeviceNumber(),
        CJRPwdMachine::TransactionData("6222000011112222", QDate(2026, 12, 13), "00012345", 1234.5, 1));
    ASSERT_GT(ctx.recordId, 0);
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(ctx.recordId, r));
    QString sealed;
    for (const PrintPartStruct& p : r.parts)
        if (p.partName == "支付密码")
            sealed = p.dataValue;
    // The stored value carries the vault's sealed prefix rather than the plain password, and
    // opening it must give back exactly the device's password.
    EXPECT_TRUE(sealed.startsWith("S1:"));
    QString plain;
    ASSERT_TRUE(CPayPwVault(&Db()).Open(sealed, plain));
    EXPECT_EQ(plain, expected);

    // With the device silent, the step shows the driver's text and nothing more is printed.
    sim.SetFault({CPwdMachineSimulator::Fault::BadChecksum, 0, 0});
    m_prompt.Clear();
    // Rows are counted before and after so that a stopped run is shown to add no print record.
    const int before = Count("SELECT COUNT(*) FROM CN_NotePrintInfo");
    EXPECT_EQ(CNotePrintFlow(formex, ctx, env).Run(NotePrintCommand::Print), NotePrintResult::Stopped);
    EXPECT_EQ(m_prompt.Messages(), QStringList{"密码器返回错误(816)"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), before);
}

TEST_F(PrintPasswordTest, NoCurrentDeviceMeansNoStep) {
    PAVLIN_REQUIRE_ENGINE();
    CPwdMachineService service(&Db());
    // A current type of NO and a type that no device lists both leave the service unconfigured.
    for (const char* current : {"NO", "HX-missing"}) {
        WriteConfig(current);
        EXPECT_FALSE(service.Configured()) << current;
    }
    // A type no installed device has.
    QFile f(CAppPaths::ConfigFile("Pavlin.DLL"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Lists only a JR device while the current type is HX.
    f.write("[PwdMachine]\nMachCount=1\nMach1Type=JR\nMach1Text=乙\nCurrType=HX\n");
    f.close();
    EXPECT_FALSE(service.Configured());
    // Rewriting the fixture's three-device file with JR as current makes the service configured
    // again; each write replaces the whole file.
    WriteConfig("JR");
    EXPECT_TRUE(service.Configured());
}
