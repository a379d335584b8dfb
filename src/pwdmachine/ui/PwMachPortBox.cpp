/*
 * A combo of ports COM1 to COM16. Each item's data is the port number and its text is "COMn" plus
 * the device path that CSerialPortPaths gives for it. Port and SetPort work through the item data.
 * ChoosePath edits one port's path in the workstation settings and then refreshes every item text.
 * WithPathButton puts the box and a button that calls ChoosePath into one layout row.
 */
#include "pwdmachine/ui/PwMachPortBox.h"

#include "platform/Prompt.h"
#include "platform/SerialPortPaths.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr int kPorts = 16;
}

CPwMachPortBox::CPwMachPortBox(QWidget* parent) : QComboBox(parent) {
    for (int n = 1; n <= kPorts; ++n)
        addItem(QString(), n);
    ShowPaths();
    // The tooltip is built once, so devices that appear later are not listed until a new box is
    // made.
    setToolTip(QStringLiteral("本机的串口设备：\n") + CSerialPortPaths::Offered().join('\n'));
}

void CPwMachPortBox::ShowPaths() {
    for (int i = 0; i < count(); ++i) {
        const int n = itemData(i).toInt();
        setItemText(i, QStringLiteral("COM%1  %2").arg(n).arg(CSerialPortPaths::PathOf(n)));
    }
}

int CPwMachPortBox::Port() const {
    return currentData().toInt();
}

void CPwMachPortBox::SetPort(int port) {
    const int i = findData(port);
    // A port missing from the list, such as 0 or 20, selects COM1.
    setCurrentIndex(i >= 0 ? i : 0);
}

bool CPwMachPortBox::ChoosePath() {
    const int port = Port();
    const QStringList offered = CSerialPortPaths::Offered();
    QString path = CSerialPortPaths::PathOf(port);
    const QString label =
        QStringLiteral("COM%1 对应的串口设备（留空恢复默认）：").arg(port) +
        (offered.isEmpty() ? QString() : QStringLiteral("\n本机的串口设备：\n") + offered.join('\n'));
    if (!Prompt().AskText(QStringLiteral("串口设备"), label, path))
        return false;
    // Trimmed before the check, so leading spaces cannot get a path past it. An empty answer
    // passes the check and goes to SetPath as the default.
    path = path.trimmed();
    // Only a device is opened as the port: a path elsewhere would read or write an ordinary file.
    if (!path.isEmpty() && !path.startsWith(QStringLiteral("/dev/"))) {
        Prompt().Message(QStringLiteral("串口设备的路径必须在/dev/下。"), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    if (!CSerialPortPaths::SetPath(port, path)) {
        Prompt().Message(QStringLiteral("无法保存串口设置。"), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    ShowPaths();
    return true;
}

QLayout* CPwMachPortBox::WithPathButton() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The button is parented to the box's parent so that it sits beside the box, which means the
    // box needs a parent before this is called.
    auto* button = new QPushButton(QStringLiteral("设备…"), parentWidget());
    button->setObjectName("portPath");
    row->addWidget(this, 1);
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] { ChoosePath(); });
    return row;
}
