#pragma once

#include <QDockWidget>
#include <functional>

// "布局": the nine alignment, spacing and same-size commands as buttons with the bar's own texts.
class CDlgDesignLayout : public QDockWidget {
    Q_OBJECT
public:
    // RUN receives the command id of the button pressed.
    explicit CDlgDesignLayout(std::function<void(int)> run, QWidget* parent = nullptr);
};
