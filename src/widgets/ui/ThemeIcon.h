#pragma once

#include <QIcon>
#include <QString>

// The program's icons come from one icon theme set by the program, so the look does not depend on the
// desktop. Call once after the application object exists.
void InstallIconTheme();
// An icon of that theme by its freedesktop name; an empty icon for an empty or unknown name.
QIcon ThemeIcon(const QString& name);
