#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class CAdoConnection;

// A row of CN_BakPlan.
struct BakPlanStruct {
    enum Cycle { Daily = 0, Weekly = 1, Monthly = 2 };
    int id = 0;
    int acctId = 0;
    QString dbName;
    int cycType = Daily;
    int cycValue = 0;  // weekly 1..7 (Monday..Sunday); monthly 1..31, 0 the last day
    QDateTime bakTime; // only the time of day counts
};

// Backup plans of the system database. The plans are carried out by the command-line tool's
// "backup run-due" (for cron or a systemd timer).
class CBakPlanInfo {
public:
    explicit CBakPlanInfo(CAdoConnection* system = nullptr);
    // Sets PLAN.id; false on failure.
    bool AddPlan(BakPlanStruct& plan);
    // 0 done, 1 the row is gone, -1 failed.
    int UpdatePlan(const BakPlanStruct& plan);
    bool DeletePlan(int id);
    QList<BakPlanStruct> ListPlans();

    // The most recent scheduled moment of PLAN not after NOW; invalid for a plan that cannot occur.
    static QDateTime LastDueTime(const BakPlanStruct& plan, const QDateTime& now);
    // The cycle as the plan list shows it ("每日 %s", "每周一 %s", "每月%d日 %s", "每月月末 %s").
    static QString CycleText(const BakPlanStruct& plan);
    static QString RemarkText(const BakPlanStruct& plan, const QDateTime& now);
    // A plan is due when no backup of its account set has been recorded since its last scheduled moment.
    bool IsDue(const BakPlanStruct& plan, const QDateTime& now);

private:
    CAdoConnection* m_system;
};
