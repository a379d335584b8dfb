/*
 * Stores backup plans in CN_BakPlan and decides when each one is due. LastDueTime turns a plan's
 * cycle type, cycle value and time of day into its latest scheduled moment not after NOW. IsDue
 * compares that moment with the CN_BakHistory rows of the plan's account set. CycleText and
 * RemarkText give the text the plan list shows. Rows are written through a record set, so AddPlan
 * can read back the new row's ID after Update.
 */
#include "account/BakPlanInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"

namespace {
// Indexed by cycValue - 1: Monday is 1 and Sunday 7, as QDate::dayOfWeek counts them.
const char* const kWeekdays[] = {"一", "二", "三", "四", "五", "六", "日"};

// The plan's day in the month of DATE: the last day when the plan day is 0 or beyond the month's length.
QDate planDay(const QDate& month, int cycValue) {
    const int last = month.daysInMonth();
    const int day = cycValue < 1 || cycValue > last ? last : cycValue;
    return QDate(month.year(), month.month(), day);
}

void writePlan(CAdoRecordSet& rs, const BakPlanStruct& plan) {
    rs.SetValue("DBName", plan.dbName);
    rs.SetValue("AcctID", plan.acctId);
    rs.SetValue("CycType", plan.cycType);
    rs.SetValue("CycValue", plan.cycValue);
    rs.SetValue("BakTime", plan.bakTime);
}
} // namespace

CBakPlanInfo::CBakPlanInfo(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

bool CBakPlanInfo::AddPlan(BakPlanStruct& plan) {
    CAdoRecordSet rs(m_system);
    // WHERE 1=0 opens an empty set that has the table's columns, ready for AddNew.
    if (!rs.Open("SELECT * FROM CN_BakPlan WHERE 1=0") || !rs.AddNew())
        return false;
    writePlan(rs, plan);
    if (!rs.Update())
        return false;
    rs.GetValue("ID", plan.id);
    return true;
}

int CBakPlanInfo::UpdatePlan(const BakPlanStruct& plan) {
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT * FROM CN_BakPlan WHERE ID=?", {plan.id}))
        return -1;
    // No row with that ID gives 1, kept apart from the -1 of a failed query or update.
    if (rs.IsEOF())
        return 1;
    writePlan(rs, plan);
    return rs.Update() ? 0 : -1;
}

bool CBakPlanInfo::DeletePlan(int id) {
    return m_system->Execute("DELETE FROM CN_BakPlan WHERE ID=?", {id});
}

QList<BakPlanStruct> CBakPlanInfo::ListPlans() {
    return ReadRows(m_system, "SELECT * FROM CN_BakPlan ORDER BY AcctID,ID", {}, [](const CAdoRecordSet& rs) {
        BakPlanStruct plan;
        rs.GetValue("ID", plan.id);
        rs.GetValue("AcctID", plan.acctId);
        rs.GetValue("DBName", plan.dbName);
        rs.GetValue("CycType", plan.cycType);
        rs.GetValue("CycValue", plan.cycValue);
        rs.GetValue("BakTime", plan.bakTime);
        return plan;
    });
}

QDateTime CBakPlanInfo::LastDueTime(const BakPlanStruct& plan, const QDateTime& now) {
    // A plan with no valid time counts as due at midnight.
    const QTime time = plan.bakTime.isValid() ? plan.bakTime.time() : QTime(0, 0);
    const QDate today = now.date();
    switch (plan.cycType) {
    case BakPlanStruct::Daily: {
        const QDateTime due(today, time);
        // With a plan time of 22:00 and NOW at 09:00, today's 22:00 is still ahead, so yesterday's
        // 22:00 is returned.
        return due > now ? due.addDays(-1) : due;
    }
    case BakPlanStruct::Weekly: {
        if (plan.cycValue < 1 || plan.cycValue > 7)
            return QDateTime();
        // With today a Wednesday (3): a Monday plan gives back = (3-1+7)%7 = 2, and a Friday plan
        // gives back = 5, the Friday before. When back is 0 and the time is still ahead, the week
        // before is taken.
        const int back = (today.dayOfWeek() - plan.cycValue + 7) % 7;
        const QDateTime due(today.addDays(-back), time);
        return due > now ? due.addDays(-7) : due;
    }
    case BakPlanStruct::Monthly: {
        const QDateTime due(planDay(today, plan.cycValue), time);
        if (due <= now)
            return due;
        // Stepping back from the 1st keeps addMonths away from day overflow, and planDay then
        // clamps for the earlier month. For example, plan day 31 checked on a March date before
        // the 31st's due time gives the last day of February.
        const QDate previous = QDate(today.year(), today.month(), 1).addMonths(-1);
        return QDateTime(planDay(previous, plan.cycValue), time);
    }
    default:
        return QDateTime();
    }
}

QString CBakPlanInfo::CycleText(const BakPlanStruct& plan) {
    const QString time = plan.bakTime.time().toString("HH:mm:ss");
    switch (plan.cycType) {
    case BakPlanStruct::Daily:
        return QString("每日 %1").arg(time);
    case BakPlanStruct::Weekly:
        if (plan.cycValue < 1 || plan.cycValue > 7)
            return time;
        return QString("每周%1 ").arg(QString::fromUtf8(kWeekdays[plan.cycValue - 1])) + time;
    case BakPlanStruct::Monthly:
        // Any cycValue below 1 reads as the month's end, matching planDay.
        if (plan.cycValue < 1)
            return QString("每月月末 %1").arg(time);
        return QString("每月%1日 %2").arg(plan.cycValue).arg(time);
    default:
        return time;
    }
}

QString CBakPlanInfo::RemarkText(const BakPlanStruct& plan, const QDateTime& now) {
    // A plan that cannot occur gives an invalid time, whose text is empty.
    return "上次备份:" + LastDueTime(plan, now).toString("yyyy-MM-dd HH:mm:ss");
}

bool CBakPlanInfo::IsDue(const BakPlanStruct& plan, const QDateTime& now) {
    const QDateTime due = LastDueTime(plan, now);
    // A plan that cannot occur is never due.
    if (!due.isValid())
        return false;
    // Plans are matched by account set, not by database name. The bound time uses the same text
    // form that Backup writes into CN_BakHistory.
    return !m_system->HasRows("SELECT ID FROM CN_BakHistory WHERE AcctID=? AND BakTime>=?",
                              {plan.acctId, due.toString("yyyy-MM-dd HH:mm:ss")});
}
