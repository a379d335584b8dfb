#pragma once

#include "widgets/ListColumnStore.h"

#include <QList>
#include <QString>

class CAdoConnection;

// One column of a journal-style report as a user set it.
struct AcctReportRuleStruct {
    QString colName; // header
    int colWidth = 80;
    int colVisible = 1;
    QString keyName; // the data key
    int colOrder = 0;
};

// The users' column settings of the journal-style reports per report type and account (table
// CN_AcctReportDisRule). A user without settings of their own sees those of the lowest user ID that has
// some for the report and account. Also the column store of the journal window's list.
class CAcctReportRuleInfo : public IListColumnStore {
public:
    enum ReportType { Journal = 1 };
    CAcctReportRuleInfo(CAdoConnection* connection, int reportType, int acctId, int userId);

    // The columns by order; VISIBLE_ONLY leaves hidden ones out.
    QList<AcctReportRuleStruct> Read(bool visibleOnly = false);
    // Replaces the user's columns (one transaction).
    bool Write(const QList<AcctReportRuleStruct>& rules);

    ListColumns Load(const ListColumns& defaults) override;
    bool Save(const ListColumns& columns) override;
    bool Reset() override;

private:
    QList<AcctReportRuleStruct> ReadOf(int userId, bool visibleOnly);

    CAdoConnection* m_conn;
    int m_reportType, m_acctId, m_userId;
};
