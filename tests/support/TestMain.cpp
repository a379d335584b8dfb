#include "app/AppState.h"
#include "platform/AppPaths.h"
#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test process gets its own configuration and data folders and a widget-capable application.
int main(int argc, char** argv) {
    PinLocalTimeZone();
    QTemporaryDir home;
    QTemporaryDir data;
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CAppPaths::EnsureRuntimeFolder();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int code = RUN_ALL_TESTS();
    CAppState::Instance().Shutdown();
    return code;
}
