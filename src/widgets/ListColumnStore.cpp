/*
 * Keeps list column settings in an INI file through QSettings, with one group per list, account
 * set and user, and one key per column holding eight values.
 */
#include "widgets/ListColumnStore.h"

#include "platform/AppPaths.h"

#include <QSettings>

namespace {
QString filePath() {
    return CAppPaths::ConfigFolder() + "/ListColumns.ini";
}
} // namespace

// Slashes in the list ID become underscores, since QSettings treats a slash as a group separator.
// Example: list "note/list", account 3 and user 5 give the group "note_list_A3_U5".
CIniColumnStore::CIniColumnStore(const QString& listId, int accountId, int userId)
    : m_group(QString("%1_A%2_U%3").arg(QString(listId).replace('/', '_')).arg(accountId).arg(userId)) {}

// Starts from DEFAULTS, so columns with nothing stored keep their defaults, and stored keys
// without a default column are ignored. Caption, type, filter flag and format always come from the
// defaults. An entry with fewer than eight values leaves its column at the default.
ListColumns CIniColumnStore::Load(const ListColumns& defaults) {
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(m_group);
    ListColumns columns = defaults;
    for (ListColumnStruct& c : columns) {
        const QStringList v = ini.value(c.key).toStringList();
        // width, order, visible, sum, sortType, sort, filter1, filter2
        if (v.size() < 8)
            continue;
        c.width = v[0].toInt();
        c.order = v[1].toInt();
        c.visible = v[2] == "1";
        c.sum = v[3] == "1";
        c.sortType = v[4].toInt();
        c.sort = v[5].toInt();
        c.filter1 = v[6];
        c.filter2 = v[7];
    }
    return columns;
}

// Writes every column passed, overwriting its earlier values; stored keys of columns no longer
// passed remain. sync flushes at once, so the returned status reflects the write.
bool CIniColumnStore::Save(const ListColumns& columns) {
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(m_group);
    for (const ListColumnStruct& c : columns)
        ini.setValue(c.key, QStringList{QString::number(c.width), QString::number(c.order),
                                        c.visible ? "1" : "0", c.sum ? "1" : "0", QString::number(c.sortType),
                                        QString::number(c.sort), c.filter1, c.filter2});
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// Removing the group drops every column of this list, account set and user, so the next Load
// returns the defaults.
bool CIniColumnStore::Reset() {
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.remove(m_group);
    ini.sync();
    return ini.status() == QSettings::NoError;
}
