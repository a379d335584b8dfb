#pragma once

#include <QDialog>
#include <QList>

class CPageRights;
class CPageRightsAdvanced;
class QTabWidget;

// "权限设置": a user's rights, one page per module and the advanced page for single resources.
class CDlgRights : public QDialog {
    Q_OBJECT
public:
    explicit CDlgRights(int userId, QWidget* parent = nullptr);
    // Saves every module's rows; true when all were written.
    bool Save();
    void accept() override;
    QTabWidget* Tabs() const { return m_tabs; }
    const QList<CPageRights*>& Pages() const { return m_pages; }
    CPageRightsAdvanced* Advanced() const { return m_advanced; }

private:
    int m_userId;
    QTabWidget* m_tabs;
    QList<CPageRights*> m_pages;
    CPageRightsAdvanced* m_advanced;
};
