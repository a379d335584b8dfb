#include "pwdmachine/ui/PwMachPortBox.h"

#include "platform/SerialPortPaths.h"

namespace {
constexpr int kPorts = 16;
}

CPwMachPortBox::CPwMachPortBox(QWidget* parent) : QComboBox(parent) {
    for (int n = 1; n <= kPorts; ++n)
        addItem(QStringLiteral("COM%1  %2").arg(n).arg(CSerialPortPaths::PathOf(n)), n);
    // Where a port number points is set in "Pavlin.DLL" ([SerialPorts] COM%d=PATH); these are the candidates.
    setToolTip(QStringLiteral("本机的串口设备：\n") + CSerialPortPaths::Offered().join('\n'));
}

int CPwMachPortBox::Port() const {
    return currentData().toInt();
}

void CPwMachPortBox::SetPort(int port) {
    const int i = findData(port);
    setCurrentIndex(i >= 0 ? i : 0);
}
