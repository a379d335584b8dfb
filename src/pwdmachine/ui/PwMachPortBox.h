#pragma once

#include <QComboBox>

// A serial port number, each shown with the device path it stands for on this workstation.
class CPwMachPortBox : public QComboBox {
public:
    explicit CPwMachPortBox(QWidget* parent = nullptr);
    int Port() const;
    void SetPort(int port);
};
