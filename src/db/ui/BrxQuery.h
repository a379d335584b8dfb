#pragma once

#include <QString>

class CAdoRecordSet;
class QWidget;

// A query window of our own showing the rows of a recordset (a snapshot: the recordset is usually a local
// of the caller). TITLE is the window's title, CAPTION a line shown above the rows.
class CBrxQuery {
public:
    explicit CBrxQuery(QWidget* parent = nullptr) : m_parent(parent) {}
    // False, after telling the user, when the recordset cannot be shown.
    bool ShowData(const CAdoRecordSet& recordset, const QString& title, const QString& caption);
    QWidget* Window() const { return m_window; }

private:
    QWidget* m_parent;
    QWidget* m_window = nullptr;
};
