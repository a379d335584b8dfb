#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

// "系统管理": the administrator's view of server-wide data. Commands whose subsystem is not present are
// disabled.
class CViewServerSetup : public QWidget {
    Q_OBJECT
public:
    explicit CViewServerSetup(QWidget* parent = nullptr);
    // The font the title is painted in: "隶书" when installed, else a CJK serif.
    static QFont TitleFont();
    QPushButton* CommandButton(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* AddCommand(const QString& text, const std::function<void()>& action);
    QList<QPushButton*> m_buttons;
};
