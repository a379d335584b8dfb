#include "platform/HostName.h"

#include <QSysInfo>

QString PavlinHostName() {
    const QString name = QSysInfo::machineHostName().trimmed().toLower();
    return name.isEmpty() ? QStringLiteral("UnknowHost") : name;
}
