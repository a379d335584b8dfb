#pragma once

#include <QString>
#include <QStringList>

class QMainWindow;
class QWidget;

// Remembers, per account set and user, the frame's size and position, its docks and tool bars, the keys of
// the open tabs and the splitter positions inside pages, in "Layout.ini" of the configuration folder.
class CFrameLayout {
public:
    CFrameLayout(int accountId, int userId);
    void SaveFrame(const QMainWindow& frame, const QStringList& openPages, const QString& currentPage) const;
    // False when nothing was stored (the frame keeps its default size).
    bool RestoreFrame(QMainWindow& frame) const;
    QStringList OpenPages() const;
    QString CurrentPage() const;
    // Splitters of a page are told apart by their object name, else by their position among the page's
    // splitters.
    void SavePage(const QString& key, const QWidget& page) const;
    void RestorePage(const QString& key, QWidget& page) const;
    static QString FilePath();

private:
    QString m_group;
};
