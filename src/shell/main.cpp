/*
 * Starts the workstation. It pins the time zone, ensures the runtime folder, creates the
 * application with Qt's Chinese translation and the icon theme, and installs the prompt and the
 * wait window. Next come every subsystem, then every subsystem's UI, then the right check the
 * registry uses. Start-up and the event loop then run in a loop, once more for each relogin or
 * account switch, with the app state reset in between and shut down at the end.
 */
#include "account/ACLInfo.h"
#include "account/AccountInstall.h"
#include "account/ui/AccountUiInstall.h"
#include "app/AppState.h"
#include "app/Startup.h"
#include "app/ui/AppUiInstall.h"
#include "app/ui/QtPrompt.h"
#include "basedata/ui/BasedataUiInstall.h"
#include "journal/JournalInstall.h"
#include "journal/ui/JournalUiInstall.h"
#include "note/NoteInstall.h"
#include "note/ui/NoteUiInstall.h"
#include "platform/AppPaths.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "print/PrintInstall.h"
#include "print/ui/PrintUiInstall.h"
#include "pwdmachine/PwdMachineInstall.h"
#include "pwdmachine/ui/PwdMachineUiInstall.h"
#include "reconcile/ReconcileInstall.h"
#include "reconcile/ui/ReconcileUiInstall.h"
#include "register/RegisterInstall.h"
#include "register/ui/RegisterUiInstall.h"
#include "shell/MainFrame.h"
#include "shell/QtStartupUi.h"
#include "widgets/UiRegistry.h"
#include "widgets/ui/QtWaitWindow.h"
#include "widgets/ui/ThemeIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    PinLocalTimeZone();
    CAppPaths::EnsureRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("pavlin");
    // The program speaks Chinese: Qt's own buttons and dialogs too ("确定" rather than "OK").
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    InstallIconTheme();
    // The prompt and the wait window are local to main, so they outlive every session of the loop
    // below.
    CQtPrompt prompt;
    SetPrompt(&prompt);
    CQtWaitWindow wait;
    SetWaitWindow(&wait);
    InstallAccountSubsystem();
    InstallNoteSubsystem();
    InstallPrintSubsystem();
    InstallRegisterSubsystem();
    InstallJournalSubsystem();
    InstallPwdMachineSubsystem();
    InstallReconcileSubsystem();
    InstallAppUi();
    InstallAccountUi();
    InstallNoteUi();
    InstallBasedataUi();
    InstallPrintUi();
    InstallRegisterUi();
    InstallJournalUi();
    InstallPwdMachineUi();
    InstallReconcileUi();
    // The registry's right checks are answered by HasRight with the module and the function.
    CUiRegistry::Instance().SetRightCheck(
        [](const QString& module, const QString& function) { return HasRight(module, function); });
    // "重新登录" and "切换账套" end the session as exit does and run the login again; the account set and
    // user never change within one session.
    int code = 0;
    for (;;) {
        // Each round gets a fresh start-up UI and frame; the previous frame is destroyed when ui
        // leaves scope at the end of the iteration.
        CQtStartupUi ui;
        CStartup startup(&ui);
        const StartupResult result = startup.Run();
        if (result == StartupResult::Terminated) {
            CAppState::Instance().Shutdown(); // cancelled in the server setup: end at once, without clean-up
            return 1;
        }
        // The event loop runs only after a successful start-up; otherwise the exit code is 1.
        // Example: a failed login gives code 1 and no restart.
        code = result == StartupResult::Ok ? app.exec() : 1;
        // Read before startup.Exit, while the frame still exists.
        const bool again =
            result == StartupResult::Ok && ui.MainFrame() && ui.MainFrame()->RestartRequested();
        startup.Exit();
        if (!again)
            break;
        // Clears the session state so the next round logs in afresh.
        CAppState::Instance().Reset();
    }
    CAppState::Instance().Shutdown();
    return code;
}
