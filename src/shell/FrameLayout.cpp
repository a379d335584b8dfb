/*
 * Saves and restores the main window's layout in Layout.ini in the config folder, using QSettings
 * in INI format. The group is per account and user, or "System" when there is no account. Besides
 * the window's geometry and dock/toolbar state it stores the keys of the open pages and the
 * current page. It also stores each page's splitter positions in a subgroup named after the page
 * key. Each call opens the file on its own, so calls can be made in any order.
 */
#include "shell/FrameLayout.h"

#include "platform/AppPaths.h"

#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

namespace {
// A splitter with no object name is stored under its position, for example "splitter0"; this works
// only while the page builds its splitters in the same order when saving and when restoring.
QString splitterName(const QSplitter* splitter, int index) {
    return splitter->objectName().isEmpty() ? QString("splitter%1").arg(index) : splitter->objectName();
}

// QSettings treats '/' as a group separator, so both slash kinds are replaced: the key "a/b"
// becomes the group "Page_a_b".
QString pageGroup(const QString& key) {
    QString safe = key;
    safe.replace('/', '_').replace('\\', '_');
    return "Page_" + safe;
}
} // namespace

CFrameLayout::CFrameLayout(int accountId, int userId)
    : m_group(accountId > 0 ? QString("Account%1_User%2").arg(accountId).arg(userId) : QString("System")) {}

QString CFrameLayout::FilePath() {
    return CAppPaths::ConfigFolder() + "/Layout.ini";
}

void CFrameLayout::SaveFrame(const QMainWindow& frame, const QStringList& openPages,
                             const QString& currentPage) const {
    QSettings ini(FilePath(), QSettings::IniFormat);
    ini.beginGroup(m_group);
    ini.setValue("Geometry", frame.saveGeometry());
    ini.setValue("State", frame.saveState());
    ini.setValue("OpenPages", openPages);
    ini.setValue("CurrentPage", currentPage);
    ini.endGroup();
}

bool CFrameLayout::RestoreFrame(QMainWindow& frame) const {
    QSettings ini(FilePath(), QSettings::IniFormat);
    ini.beginGroup(m_group);
    // Without saved geometry nothing is restored and false is returned. Otherwise the result is
    // the geometry restore's; the state restore's result is ignored.
    if (!ini.contains("Geometry"))
        return false;
    const bool ok = frame.restoreGeometry(ini.value("Geometry").toByteArray());
    frame.restoreState(ini.value("State").toByteArray());
    return ok;
}

QStringList CFrameLayout::OpenPages() const {
    QSettings ini(FilePath(), QSettings::IniFormat);
    // These reads use a "group/key" path instead of beginGroup; a missing value gives an empty
    // list or string.
    return ini.value(m_group + "/OpenPages").toStringList();
}

QString CFrameLayout::CurrentPage() const {
    QSettings ini(FilePath(), QSettings::IniFormat);
    return ini.value(m_group + "/CurrentPage").toString();
}

void CFrameLayout::SavePage(const QString& key, const QWidget& page) const {
    QSettings ini(FilePath(), QSettings::IniFormat);
    ini.beginGroup(m_group + "/" + pageGroup(key));
    const auto splitters = page.findChildren<QSplitter*>();
    for (int i = 0; i < splitters.size(); ++i)
        ini.setValue(splitterName(splitters[i], i), splitters[i]->saveState());
}

void CFrameLayout::RestorePage(const QString& key, QWidget& page) const {
    QSettings ini(FilePath(), QSettings::IniFormat);
    ini.beginGroup(m_group + "/" + pageGroup(key));
    const auto splitters = page.findChildren<QSplitter*>();
    for (int i = 0; i < splitters.size(); ++i) {
        const QVariant state = ini.value(splitterName(splitters[i], i));
        // A splitter with no saved value keeps its current sizes.
        if (state.isValid())
            splitters[i]->restoreState(state.toByteArray());
    }
}
