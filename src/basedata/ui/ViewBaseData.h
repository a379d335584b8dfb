#pragma once

#include <QWidget>

class CAdoConnection;
class QListWidget;
class QStackedWidget;

// The base-data panel: the archives by caption on the left ("常用摘要" … "券别信息"), the chosen archive's
// page on the right. Pages are made when first shown. Usable on its own or as a document of the main frame.
class CViewBaseData : public QWidget {
    Q_OBJECT
public:
    explicit CViewBaseData(QWidget* parent = nullptr, CAdoConnection* connection = nullptr);
    static QStringList Captions();
    // Shows the archive of that caption; false when there is none.
    bool ShowArchive(const QString& caption);
    QWidget* CurrentPage() const;
    QListWidget* Navigation() const { return m_navigation; }

private:
    void ShowRow(int row);

    CAdoConnection* m_connection;
    QListWidget* m_navigation;
    QStackedWidget* m_pages;
    QList<QWidget*> m_made;
};
