/*
 * Keeps a JSON list of backups in one file. Add reads the whole list, appends an entry, and writes
 * the whole file back through QSaveFile. List filters the entries for one server and database and
 * sorts them by time.
 */
#include "db/BackupCatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace {

// A missing or unreadable file gives an empty list, so the first Add starts a new catalogue.
QJsonArray load() {
    QFile file(CBackupCatalog::File());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("backups")).toArray();
}

// Seconds are the finest unit kept, so backup times are stored and read back without milliseconds.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QString CBackupCatalog::File() {
    return CDbServer::BackupFolder() + QStringLiteral("/BackupCatalog.json");
}

QString CBackupCatalog::ServerKey(const QString& server) {
    return server.trimmed().toLower();
}

bool CBackupCatalog::Add(const QString& server, const DbBackupStruct& backup) {
    QJsonArray entries = load();
    QJsonObject entry;
    entry[QStringLiteral("server")] = ServerKey(server);
    entry[QStringLiteral("database")] = backup.database;
    entry[QStringLiteral("name")] = backup.name;
    entry[QStringLiteral("file")] = backup.file;
    entry[QStringLiteral("time")] = backup.time.toString(kTimeFormat);
    entries.append(entry);
    QJsonObject root;
    root[QStringLiteral("format")] = 1;
    root[QStringLiteral("backups")] = entries;
    // QSaveFile replaces the old file only when commit succeeds, so a failed write leaves the
    // previous catalogue in place.
    QSaveFile file(File());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson());
    return file.commit();
}

QList<DbBackupStruct> CBackupCatalog::List(const QString& server, const QString& database) {
    QList<DbBackupStruct> list;
    const QString key = ServerKey(server);
    for (const QJsonValue& value : load()) {
        const QJsonObject o = value.toObject();
        // Server keys are stored already normalized and compared exactly. Database names are
        // compared without letter case.
        if (o.value(QStringLiteral("server")).toString() != key ||
            o.value(QStringLiteral("database")).toString().compare(database, Qt::CaseInsensitive) != 0)
            continue;
        DbBackupStruct b;
        b.database = o.value(QStringLiteral("database")).toString();
        b.name = o.value(QStringLiteral("name")).toString();
        b.file = o.value(QStringLiteral("file")).toString();
        b.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), kTimeFormat);
        list.append(b);
    }
    // A stable sort keeps entries with equal times in the order they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const DbBackupStruct& a, const DbBackupStruct& b) { return a.time < b.time; });
    return list;
}
