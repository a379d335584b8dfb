/*
 * Declares the Qt implementation of the start-up interface, which owns the splash screen and the
 * main frame it creates.
 */
#pragma once

#include "app/StartupUi.h"

#include <memory>

class CMainFrame;
class QSplashScreen;

// Start-up's windows in the workstation.
class CQtStartupUi : public IStartupUi {
public:
    CQtStartupUi();
    ~CQtStartupUi() override;
    bool AskServerSetup(ServerConfigStruct& config) override;
    LoginResultStruct RunLogin() override;
    void ShowSplash(const QString& text) override;
    bool CreateMainFrame() override;
    int ScreenWidth() const override;
    void ShowTips() override;
    void RunInitialSetting() override;
    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    std::unique_ptr<QSplashScreen> m_splash;
    // Kept after start-up, so main can ask the frame for RestartRequested.
    std::unique_ptr<CMainFrame> m_frame;
};
