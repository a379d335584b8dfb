/*
 * Implements the start-up steps with Qt dialogs: server setup, login, a splash screen that the
 * main frame replaces, and the daily tips box. It owns the splash and the main frame, so the frame
 * lives as long as this object does.
 */
#include "shell/QtStartupUi.h"

#include "account/ui/DlgLogin.h"
#include "app/ServerConfig.h"
#include "app/StartupHooks.h"
#include "app/ui/DlgServerConSetup.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>

CQtStartupUi::CQtStartupUi() = default;
CQtStartupUi::~CQtStartupUi() = default;

// CONFIG is changed only when the dialog is accepted.
bool CQtStartupUi::AskServerSetup(ServerConfigStruct& config) {
    CDlgServerConSetup dialog(config);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    config = dialog.Config();
    return true;
}

LoginResultStruct CQtStartupUi::RunLogin() {
    CDlgLogin dialog;
    dialog.exec();
    return dialog.Result();
}

// The splash is created on the first call as a plain filled pixmap; later calls only change its
// text. Processing events lets it repaint while start-up blocks the loop.
void CQtStartupUi::ShowSplash(const QString& text) {
    if (!m_splash) {
        QPixmap pixmap(360, 120);
        pixmap.fill(QColor(0x2c, 0x4a, 0x7a));
        m_splash = std::make_unique<QSplashScreen>(pixmap);
        m_splash->show();
    }
    m_splash->showMessage(text, Qt::AlignCenter, Qt::white);
    QApplication::processEvents();
}

bool CQtStartupUi::CreateMainFrame() {
    m_frame = std::make_unique<CMainFrame>();
    m_frame->show();
    if (m_splash) {
        // Waits until the frame is shown, then hides the splash, which is released right after.
        m_splash->finish(m_frame.get());
        m_splash.reset();
    }
    return true;
}

int CQtStartupUi::ScreenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 1024 when there is no primary screen.
    return screen ? screen->geometry().width() : 1024;
}

void CQtStartupUi::RunInitialSetting() {
    const StartupHooksStruct& hooks = StartupHooksStruct::Instance();
    if (hooks.runInitialSetting)
        hooks.runInitialSetting();
}

void CQtStartupUi::ShowTips() {
    QMessageBox box(QMessageBox::Information, "每日提示",
                    "双击左侧导航中的项目即可打开对应的功能窗口；\n系统管理中可以管理账套、备份计划和站点。",
                    QMessageBox::Ok, m_frame.get());
    auto* never = new QCheckBox("启动时不再显示");
    box.setCheckBox(never);
    box.exec();
    // The box owns the checkbox, which still exists after exec. When it is ticked, TipInfo=1 is
    // written to the SETUP section of Login.Dat.
    if (never->isChecked()) {
        CIniFile ini(CAppPaths::ConfigFile("Login.Dat"));
        ini.Load();
        ini.SetInt("SETUP", "TipInfo", 1);
        ini.Save();
    }
}
