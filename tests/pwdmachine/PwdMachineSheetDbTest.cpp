/*
 * Drives the device settings sheet with real widgets under the offscreen platform on an account
 * set, reaching widgets by object name or by their order among a panel's direct children. The
 * sheet reads the configuration file's device list when it is built. On accept it validates the
 * chosen panel before writing the current type and per-user settings, and a refusal keeps the
 * dialog open with result 0. Tests write the configuration file first, inspect the file and the
 * settings after accept, and remove the file in TearDown. Screenshots are saved only when the
 * screenshot directory variable is set.
 */
#include "support/AccountSetFixture.h"

#include "platform/AppPaths.h"
#include "platform/SerialPortPaths.h"
#include "pwdmachine/PwdMachine.h"
#include "pwdmachine/PwdMachineConfig.h"
#include "pwdmachine/PwdMachineSettings.h"
#include "pwdmachine/SetNoteUsePwdMach.h"
#include "pwdmachine/ui/DlgPwMachineMach.h"
#include "pwdmachine/ui/PageSetNoteUsePwdMach.h"
#include "pwdmachine/ui/ProSheetPwdMach62.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>

// The settings sheet under the offscreen platform, on a real account set.
class PwdMachineSheetTest : public AccountSetFixture {
protected:
    void TearDown() override {
        QFile::remove(CAppPaths::ConfigFile("Pavlin.DLL"));
        AccountSetFixture::TearDown();
    }
    static void WriteConfig(const QByteArray& text) {
        QFile f(CAppPaths::ConfigFile("Pavlin.DLL"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static QByteArray Config() {
        QFile f(CAppPaths::ConfigFile("Pavlin.DLL"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Looks up a named child anywhere below w and records a non-fatal failure when it is missing,
    // so callers still check for null.
    template <typename T> static T* Find(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(PwdMachineSheetTest, JRRefusalsKeepTheSheetOpen) {
    WriteConfig(
        "[PwdMachine]\nMachCount=2\nMach1Type=HX\nMach1Text=甲\nMach2Type=JR\nMach2Text=乙\nCurrType=NO\n");
    CProSheetPwdMach62 sheet;
    EXPECT_EQ(sheet.windowTitle(), "密码器设置");
    EXPECT_EQ(sheet.Tabs()->tabText(0), "密码器选择");
    EXPECT_EQ(sheet.Tabs()->tabText(1), "票据选择");
    QComboBox* device = sheet.DevicePage()->DeviceBox();
    // The first item is the no-device choice, followed by the listed devices in file order, so
    // index 2 is JR.
    ASSERT_EQ(device->count(), 3);
    EXPECT_EQ(device->itemText(0), "不使用密码器");
    device->setCurrentIndex(2);
    QWidget* jr = sheet.findChild<QWidget*>("jrPanel");
    ASSERT_NE(jr, nullptr);
    Find<QCheckBox>(jr, "enabled")->setChecked(true);
    struct Step {
        std::function<void()> arrange;
        const char* refusal;
    };
    // The helpers index the panel's direct children of one widget type; the steps treat spin box
    // and line edit 0, 1 and 2 as signatory, assessor and accreditor, and check boxes 1 and 2 as
    // the assessor and accreditor switches.
    auto spin = [&](int index, int v) {
        jr->findChildren<QSpinBox*>(QString(), Qt::FindDirectChildrenOnly)[index]->setValue(v);
    };
    auto edit = [&](int index, const char* v) {
        jr->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)[index]->setText(v);
    };
    auto check = [&](int index, bool v) {
        jr->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)[index]->setChecked(v);
    };
    // The steps build on each other: each fixes the previous refusal and causes the next one in
    // the panel's check order.
    const QList<Step> steps{
        {[&] { spin(0, 17); }, "请正确输入签发人的编号。1到16。"},
        {[&] { spin(0, 3), edit(0, "12345"); }, "请输入6位签发人员密码。"},
        {[&] { edit(0, "123456"), check(1, true); }, "请正确输入审核人的编号。1到16。"},
        {[&] { spin(1, 2), edit(1, "1"); }, "请输入6位审核人密码。"},
        {[&] { edit(1, "222222"), check(2, true); }, "请正确输入授权人的编号。1到16。"},
        {[&] { spin(2, 4), edit(2, "1234567"); }, "请输入6位授权人口令或者8位授权卡口令。"},
    };
    for (const Step& s : steps) {
        m_prompt.Clear();
        s.arrange();
        sheet.accept();
        EXPECT_EQ(m_prompt.Messages(), QStringList{s.refusal});
        EXPECT_EQ(sheet.result(), 0);
        // A refused accept must leave the file's current type at NO.
        EXPECT_TRUE(Config().contains("CurrType=NO"));
    }
    m_prompt.Clear();
    // An 8-character accreditor password clears the last refusal, so this accept succeeds.
    edit(2, "12345678");
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(sheet.grab().save(dir + "/pwdmachine-sheet.png"));
    }
    sheet.accept();
    EXPECT_EQ(sheet.result(), int(QDialog::Accepted)) << Shown();
    EXPECT_EQ(CPwdMachine().CurrentType(), "JR");
    CPwdMachineSettings settings;
    CPwdMachineConfig saved(settings);
    QString error;
    ASSERT_TRUE(saved.Load(&error));
    EXPECT_EQ(saved.jr.accreditPwd, "12345678");
    // The password comes back through the settings loader while the stored row stays sealed.
    EXPECT_TRUE(settings.Read("JRPM_AccreditPwd").startsWith("S1:"));
}

TEST_F(PwdMachineSheetTest, FaultyDeviceListDisablesThePageAndWritesNothing) {
    WriteConfig("[PwdMachine]\nMachCount=1\nMach1Type=QQ\nMach1Text=甲\nCurrType=JR\n");
    CProSheetPwdMach62 sheet;
    // A type outside the known set is reported when the sheet is built, and the device page is
    // disabled.
    EXPECT_TRUE(m_prompt.Saw("密码器类型配置出错。"));
    EXPECT_FALSE(sheet.DevicePage()->isEnabled());
    sheet.accept();
    EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
    // Accept still succeeds but leaves the current type in the file untouched.
    EXPECT_TRUE(Config().contains("CurrType=JR"));
}

TEST_F(PwdMachineSheetTest, NotePageAddsOnceAndSavesTheGrid) {
    CSetNoteUsePwdMach store;
    // The first sheet only supplies two note ids from the account set's preset notes.
    CProSheetPwdMach62 first;
    CPageSetNoteUsePwdMach* page = first.NotePage();
    ASSERT_GE(page->NoteBox()->count(), 2) << "the account set's preset notes";
    const QString a = page->NoteBox()->itemData(0).toString(), b = page->NoteBox()->itemData(1).toString();
    ASSERT_TRUE(store.SetUse(a));

    CProSheetPwdMach62 sheet;
    page = sheet.NotePage();
    // The note already marked shows as the single grid row, and adding it again is refused with a
    // prompt.
    ASSERT_EQ(page->Grid()->count(), 1);
    page->NoteBox()->setCurrentIndex(0);
    page->Add();
    EXPECT_EQ(m_prompt.Messages(), QStringList{"已经添加,请重新选择!"});
    EXPECT_EQ(page->Grid()->count(), 1);
    page->Grid()->setCurrentRow(0);
    page->Remove();
    page->NoteBox()->setCurrentIndex(1);
    page->Add();
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_TRUE(sheet.grab().save(dir + "/pwdmachine-notes.png"));
    }
    sheet.accept();
    EXPECT_EQ(sheet.result(), int(QDialog::Accepted)) << Shown();
    // On accept the removed note is stored as 0 and the added one as 1.
    EXPECT_EQ(store.Status(a), "0");
    EXPECT_EQ(store.Status(b), "1");
    EXPECT_EQ(store.NotesInUse(), QStringList{b});
}

TEST_F(PwdMachineSheetTest, HxGridAndPortRoundTrip) {
    WriteConfig(
        "[PwdMachine]\nMachCount=2\nMach1Type=HX\nMach1Text=甲\nMach2Type=JR\nMach2Text=乙\nCurrType=NO\n");
    {
        CProSheetPwdMach62 sheet;
        sheet.DevicePage()->DeviceBox()->setCurrentIndex(1);
        QWidget* hx = sheet.findChild<QWidget*>("hxPanel");
        ASSERT_NE(hx, nullptr);
        // Port index 2 is COM3, which is saved below as port number 3.
        hx->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->setCurrentIndex(2); // COM3
        QTableWidget* grid = Find<QTableWidget>(hx, "hxGrid");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "账号");
        // Grid row 1 maps to HXAccount2; the account is saved trimmed and the password sealed.
        static_cast<QLineEdit*>(grid->cellWidget(1, 1))->setText(" 6222 ");
        static_cast<QLineEdit*>(grid->cellWidget(1, 2))->setText("123456");
        sheet.accept();
        EXPECT_EQ(sheet.result(), int(QDialog::Accepted)) << Shown();
    }
    EXPECT_EQ(CPwdMachine().CurrentType(), "HX");
    CPwdMachineSettings settings;
    EXPECT_EQ(settings.ReadInt("HXPM_ComNum"), 3);
    EXPECT_EQ(settings.Read("HXAccount2"), "6222");
    EXPECT_TRUE(settings.Read("HXAccount2Pwd").startsWith("S1:"));
    // Opened again, the panel shows what was saved.
    CProSheetPwdMach62 again;
    QTableWidget* grid = again.findChild<QTableWidget*>("hxGrid");
    ASSERT_NE(grid, nullptr);
    // Reopening shows the trimmed account and the opened password.
    EXPECT_EQ(static_cast<QLineEdit*>(grid->cellWidget(1, 1))->text(), "6222");
    EXPECT_EQ(static_cast<QLineEdit*>(grid->cellWidget(1, 2))->text(), "123456");
    EXPECT_EQ(again.DevicePage()->ChosenType(), "HX");
}

TEST_F(PwdMachineSheetTest, PortPathIsChosenInTheSheetAndOnlyUnderDev) {
    WriteConfig("[PwdMachine]\nMachCount=1\nMach1Type=JR\nMach1Text=乙\nCurrType=NO\n");
    CProSheetPwdMach62 sheet;
    sheet.DevicePage()->DeviceBox()->setCurrentIndex(1);
    QWidget* jr = sheet.findChild<QWidget*>("jrPanel");
    ASSERT_NE(jr, nullptr);
    auto* port = jr->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(port, nullptr);
    // Index 6 is COM7, whose default path is /dev/ttyS6.
    port->setCurrentIndex(6); // COM7
    auto* button = Find<QPushButton>(jr, "portPath");
    ASSERT_NE(button, nullptr);
    // Each click takes the next queued text as the path; a path outside /dev is refused with a
    // message and the default stays.
    m_prompt.QueueText("/home/someone/file");
    button->click();
    EXPECT_TRUE(m_prompt.Messages().contains("串口设备的路径必须在/dev/下。")) << Shown();
    EXPECT_EQ(CSerialPortPaths::PathOf(7), "/dev/ttyS6");
    // Surrounding spaces are trimmed, and the combo entry then shows the port name followed by the
    // path.
    m_prompt.QueueText(" /dev/serial/by-id/usb-adapter-port0 ");
    button->click();
    EXPECT_EQ(CSerialPortPaths::PathOf(7), "/dev/serial/by-id/usb-adapter-port0");
    EXPECT_EQ(port->currentText(), "COM7  /dev/serial/by-id/usb-adapter-port0");
    m_prompt.QueueText(""); // back to the default
    button->click();
    EXPECT_EQ(CSerialPortPaths::PathOf(7), "/dev/ttyS6");
    button->click(); // cancelled: nothing changes, nothing said
    EXPECT_EQ(CSerialPortPaths::PathOf(7), "/dev/ttyS6");
    // Counts only message entries, leaving out text requests, so across four clicks the refusal is
    // the only thing shown.
    int said = 0;
    for (const CScriptedPrompt::Entry& e : m_prompt.Entries())
        said += e.kind == CScriptedPrompt::Entry::Message ? 1 : 0;
    EXPECT_EQ(said, 1); // the refusal only
}
