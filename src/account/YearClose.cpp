#include "account/YearClose.h"

#include "account/AccountInfo.h"
#include "account/DataBaseInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/ConnectionText.h"
#include "platform/Prompt.h"

QList<CYearClose::Step>& CYearClose::CarryForwardSteps() {
    static QList<Step> steps;
    return steps;
}

CYearClose::CYearClose(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

bool CYearClose::LedgerReady(const QString& ledger, int nextYear) {
    CDataBaseInfo db(m_system);
    CAdoConnection master;
    master.CreateConnection();
    if (!db.Server().OpenMaster(master)) {
        Prompt().Message("连接失败:" + master.ErrorText());
        return false;
    }
    const QString name = ledger + QString::number(nextYear);
    return IsValidDatabaseName(name) && db.DatabaseExists(name);
}

int CYearClose::Close(int id, int* newId) {
    CAccountInfo accounts(m_system);
    AccountStruct old;
    if (accounts.GetAccount(id, old) != 0 || old.haveClose != 0)
        return 1;
    if (!old.ulAcct.isEmpty() && !LedgerReady(old.ulAcct, old.acctYear + 1)) {
        Prompt().Message(
            QString("系统发现出纳账套[%1]对应的挂接程序账套[%2]还未结转, 请先进行挂接程序的年度结转。")
                .arg(old.acctName, old.ulAcct));
        return 1;
    }
    AccountStruct next;
    next.acctName = old.acctName;
    next.unitName = old.unitName;
    next.unitAddress = old.unitAddress;
    next.ulAcct = old.ulAcct;
    next.acctYear = old.acctYear + 1;
    next.createDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    next.haveClose = 0;
    const int successor = accounts.CopyAccount(id, next);
    if (successor < 0) {
        Prompt().Message("年度结账失败。");
        return 1;
    }
    if (!CarryForwardSteps().isEmpty()) {
        CAdoConnection connection;
        if (!accounts.OpenAccountDatabase(successor, connection)) {
            Prompt().Message("连接失败:" + connection.ErrorText());
            return 1;
        }
        const YearCloseContextStruct context{id, successor, &connection, m_system};
        for (const Step& step : CarryForwardSteps()) {
            QString error;
            if (!step(context, error)) {
                Prompt().Message("年度结账失败。\n" + error);
                return 1;
            }
        }
    }
    if (!m_system->Execute("UPDATE CN_Account SET HaveClose=1 WHERE ID=?", {id}))
        return 1;
    if (newId)
        *newId = successor;
    Prompt().Message("年度结账完成。");
    return 0;
}
