#pragma once

#include "widgets/ListRowSource.h"

#include <QHash>
#include <memory>

class CAdoConnection;

// The rows of a job list with the approval state of each submitted job under key "ApprovalState"
// ("待审批", "已批准", "已拒绝"), worked out over the approvers the job's amount calls for.
class CPrintJobStateSource : public IListRowSource {
public:
    static QString Key() { return QStringLiteral("ApprovalState"); }
    CPrintJobStateSource(std::unique_ptr<IListRowSource> rows, CAdoConnection& account,
                         CAdoConnection* system);
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;

private:
    QString StateOf(int jobId);

    std::unique_ptr<IListRowSource> m_rows;
    CAdoConnection& m_account;
    CAdoConnection* m_system;
    QHash<int, QString> m_states;
};
