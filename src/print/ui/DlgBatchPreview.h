#pragma once

#include <QDialog>
#include <QImage>
#include <QList>

class QLabel;
class QPushButton;

// "预览": the pages of a batch print one at a time, in the order they will print.
class CDlgBatchPreview : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBatchPreview(const QList<QImage>& pages, QWidget* parent = nullptr);
    void ShowPage(int index);
    int CurrentPage() const { return m_current; }
    QLabel* PageLabel() const { return m_page; }
    QLabel* CountLabel() const { return m_count; }

private:
    QList<QImage> m_pages;
    int m_current = -1;
    QLabel* m_page;
    QLabel* m_count;
    QPushButton* m_previous;
    QPushButton* m_next;
};
