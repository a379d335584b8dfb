#include "widgets/ui/ThemeIcon.h"

#include <QStandardPaths>

void InstallIconTheme() {
    // Not every platform plugin (the offscreen one, for instance) looks in the system's icon folders.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                           QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon ThemeIcon(const QString& name) {
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}
