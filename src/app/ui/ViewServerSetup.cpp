/*
 * Builds the system management view: a grid of command buttons taken from the shared
 * SystemCommandsStruct, below a title painted directly onto the widget. The buttons are kept in
 * m_buttons in creation order so they can be looked up by their text.
 */
#include "app/ui/ViewServerSetup.h"

#include "app/SystemManagement.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CViewServerSetup::CViewServerSetup(QWidget* parent) : QWidget(parent) {
    setObjectName("ViewServerSetup");
    const SystemCommandsStruct& commands = SystemCommandsStruct::Instance();
    auto* grid = new QGridLayout;
    grid->setSpacing(16);
    // An empty std::function means the command is absent, and AddCommand disables its button; the
    // backup path entry is a lambda, so that button is always enabled.
    const QList<QPair<QString, std::function<void()>>> entries = {
        {"账套管理", commands.accountManagement}, {"设置备份计划", commands.backupPlans},
        {"站点管理", commands.workstations},      {"修改管理员密码", commands.changeAdminPassword},
        {"备份路径", [] { ChangeBackupPath(); }}, {"年度结账", commands.yearClose},
    };
    int i = 0;
    for (const auto& [text, action] : entries) {
        // Three buttons per row: the fifth entry (i = 4) goes to row 1, column 1.
        grid->addWidget(AddCommand(text, action), i / 3, i % 3);
        ++i;
    }
    auto* layout = new QVBoxLayout(this);
    // Leaves room for the title, which paintEvent draws in the band from y 30 to y 120.
    layout->addSpacing(140);
    layout->addLayout(grid);
    layout->addStretch();
    layout->setContentsMargins(60, 20, 60, 20);
}

QPushButton* CViewServerSetup::AddCommand(const QString& text, const std::function<void()>& action) {
    auto* button = new QPushButton(text);
    button->setMinimumSize(150, 56);
    button->setEnabled(static_cast<bool>(action));
    if (action)
        connect(button, &QPushButton::clicked, this, action);
    m_buttons << button;
    return button;
}

QPushButton* CViewServerSetup::CommandButton(const QString& text) const {
    // Returns the first button whose text matches exactly, or nullptr when none does.
    for (QPushButton* b : m_buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QFont CViewServerSetup::TitleFont() {
    const QStringList families = QFontDatabase::families();
    QString family = "隶书";
    if (!families.contains(family)) {
        family.clear();
        for (const char* candidate :
             {"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC", "WenQuanYi Zen Hei"}) {
            if (families.contains(candidate)) {
                family = candidate;
                break;
            }
        }
    }
    // When none of the candidates is installed, the family stays empty and Qt falls back to its
    // default font.
    QFont font(family);
    font.setPixelSize(48);
    font.setBold(true);
    return font;
}

void CViewServerSetup::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setFont(TitleFont());
    painter.setPen(QColor(0x20, 0x40, 0x80));
    painter.drawText(QRect(0, 30, width(), 90), Qt::AlignCenter, "系统管理");
}
