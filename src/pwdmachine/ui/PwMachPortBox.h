#pragma once

#include <QComboBox>

class QLayout;

// A serial port number, each shown with the device path it stands for on this workstation.
class CPwMachPortBox : public QComboBox {
public:
    explicit CPwMachPortBox(QWidget* parent = nullptr);
    int Port() const;
    void SetPort(int port);
    // Asks for the device path of the chosen port and keeps it in the workstation's settings; an empty
    // answer goes back to the port's default path. False when refused, cancelled or not saved.
    bool ChoosePath();
    // The box with its "设备…" button, for a form row (the box stays a child of its own parent).
    QLayout* WithPathButton();

private:
    void ShowPaths();
};
