/*
 * Turns the scratch names into paths in the user's private temporary folder, and writes or reads
 * whole files there.
 */
#include "note/NoteScratch.h"

#include "platform/AppPaths.h"

#include <QFile>

namespace NoteScratch {
QString Path(const char* name) {
    return CAppPaths::PrivateTempFile(QString::fromLatin1(name)); // empty: no private folder, nothing written
}

bool Write(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success requires that every byte is written and flushed.
    return file.write(data) == data.size() && file.flush();
}

bool Read(const QString& path, QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}
} // namespace NoteScratch
