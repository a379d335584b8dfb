#include "platform/HostName.h"

#include <QSysInfo>

QString NormalizeHostName(const QString& host) {
    static const QString unknown = QStringLiteral("UnknowHost");
    const QString name = host.trimmed().toLower();
    // The name of a workstation without one keeps its one spelling wherever it is written or looked up.
    if (name.isEmpty() || name.compare(unknown, Qt::CaseInsensitive) == 0)
        return unknown;
    return name;
}

QString PavlinHostName() {
    return NormalizeHostName(QSysInfo::machineHostName());
}
