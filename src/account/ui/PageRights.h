#pragma once

#include "account/ACLInfo.h"

#include <QWidget>

class QTableWidget;

// One module's page of the rights sheet: each function allowed or not for all its resources, and the note
// amount limit. Rows for single resources are kept as they are (the advanced page edits them).
class CPageRights : public QWidget {
    Q_OBJECT
public:
    CPageRights(int userId, const QString& moduleKey, QWidget* parent = nullptr);
    int ModuleID() const { return m_moduleId; }
    QString ModuleKey() const { return m_moduleKey; }
    // The module's rows as the page shows them, with the rows for single resources given into OUT; false
    // with ERROR when a limit is not an amount.
    bool Rows(const QList<ACLStruct>& single, QList<ACLStruct>& out, QString& error) const;
    // The rows for single resources as loaded.
    QList<ACLStruct> SingleRows() const { return m_single; }
    QTableWidget* Table() const { return m_table; }

private:
    int m_moduleId = 0;
    QString m_moduleKey;
    QList<ACLStruct> m_single;
    QTableWidget* m_table;
};
