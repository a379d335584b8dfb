#pragma once

#include <QDialog>

class QTextBrowser;

// The program's help pages (compiled in under :/help/), shown in one window that follows the links between
// them. Windows open a topic by its page name, for instance "如何票据查询.htm".
class CHelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit CHelpViewer(QWidget* parent = nullptr);
    // False when the page does not exist.
    bool ShowTopic(const QString& topic);
    QTextBrowser* Browser() const { return m_browser; }

    static bool HasTopic(const QString& topic);
    // Opens TOPIC in the help window (one for the program, raised if open); says so when it is missing.
    static void Open(const QString& topic);
    static QString IndexTopic() { return QStringLiteral("目录.htm"); }

private:
    QTextBrowser* m_browser;
};
