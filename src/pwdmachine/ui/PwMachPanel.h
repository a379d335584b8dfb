#pragma once

#include <QWidget>

class CPwdMachineConfig;

// The settings panel of one device kind on the device page: filled from the user's settings, written back
// into them on OK (the sheet checks and saves).
class CPwMachPanel : public QWidget {
public:
    using QWidget::QWidget;
    virtual void Fill(const CPwdMachineConfig& config) = 0;
    virtual void Store(CPwdMachineConfig& config) const = 0;
};
