#include "account/AccountInstall.h"
#include "account/ui/AccountUiInstall.h"
#include "app/AppState.h"
#include "app/Startup.h"
#include "app/ui/QtPrompt.h"
#include "note/NoteInstall.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"
#include "register/RegisterInstall.h"
#include "shell/QtStartupUi.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    CAppPaths::EnsureRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("pavlin");
    // The program speaks Chinese: Qt's own buttons and dialogs too ("确定" rather than "OK").
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    CQtPrompt prompt;
    SetPrompt(&prompt);
    InstallAccountSubsystem();
    InstallNoteSubsystem();
    InstallRegisterSubsystem();
    InstallAccountUi();
    CQtStartupUi ui;
    CStartup startup(&ui);
    const StartupResult result = startup.Run();
    if (result == StartupResult::Terminated) {
        CAppState::Instance().Shutdown(); // cancelled in the server setup: end at once, without clean-up
        return 1;
    }
    const int code = result == StartupResult::Ok ? app.exec() : 1;
    startup.Exit();
    CAppState::Instance().Shutdown();
    return code;
}
