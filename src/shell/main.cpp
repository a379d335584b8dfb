#include "account/AccountInstall.h"
#include "account/ui/AccountUiInstall.h"
#include "app/Prompt.h"
#include "app/Startup.h"
#include "app/ui/QtPrompt.h"
#include "shell/QtStartupUi.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("pavlin");
    CQtPrompt prompt;
    SetPrompt(&prompt);
    InstallAccountSubsystem();
    InstallAccountUi();
    CQtStartupUi ui;
    CStartup startup(&ui);
    const StartupResult result = startup.Run();
    if (result == StartupResult::Terminated)
        return 1; // cancelled in the server setup: end at once
    if (result != StartupResult::Ok) {
        startup.Exit();
        return 1;
    }
    const int code = app.exec();
    startup.Exit();
    return code;
}
