#include "account/AccountInstall.h"
#include "account/ui/AccountUiInstall.h"
#include "app/AppState.h"
#include "app/Prompt.h"
#include "app/Startup.h"
#include "app/ui/QtPrompt.h"
#include "note/NoteInstall.h"
#include "platform/AppPaths.h"
#include "shell/QtStartupUi.h"

#include <QApplication>

int main(int argc, char** argv) {
    CAppPaths::EnsureRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("pavlin");
    CQtPrompt prompt;
    SetPrompt(&prompt);
    InstallAccountSubsystem();
    InstallNoteSubsystem();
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
