/*
 * Performs the year-end closing of an account set. Close copies it into a successor for the next
 * year, runs the registered carry-forward steps on the successor's database, and only then marks
 * the old set closed in CN_Account. CarryForwardSteps is one shared list; while it is empty, the
 * successor is just the copy. Any failure after the copy calls Undo, which drops the successor's
 * database and deletes its row. A linked ledger (ULAcct) must have its next-year database on the
 * server before closing starts.
 */
#include "account/YearClose.h"

#include "account/AccountInfo.h"
#include "account/DataBaseInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/ConnectionText.h"
#include "platform/Prompt.h"

QList<CYearClose::Step>& CYearClose::CarryForwardSteps() {
    // Function-local static: created on first use and shared by every CYearClose.
    static QList<Step> steps;
    return steps;
}

CYearClose::CYearClose(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

CYearClose::Ledger CYearClose::LedgerState(const QString& ledger, int nextYear) {
    CDataBaseInfo db(m_system);
    CAdoConnection master;
    master.CreateConnection();
    if (!db.Server().OpenMaster(master)) {
        Prompt().Message("连接失败:" + master.ErrorText());
        return Ledger::Unreachable;
    }
    // The linked ledger's next-year database is the ledger name followed by the year's digits; an
    // invalid name counts as not closed, not as an error.
    const QString name = ledger + QString::number(nextYear);
    return IsValidDatabaseName(name) && db.DatabaseExists(name) ? Ledger::Ready : Ledger::NotClosed;
}

void CYearClose::Undo(int successor, int year) {
    CDataBaseInfo db(m_system);
    const QString database = CAccountInfo::DatabaseNameOf(successor, year);
    // The drop runs only when the database exists, so Undo can run whatever stage the successor
    // reached.
    if (db.DatabaseExists(database))
        db.DropDatabase(database);
    CAccountInfo(m_system).DeleteRow(successor);
}

bool CYearClose::CarryForward(int id, int successor, QString& error) {
    // Without registered steps there is nothing to carry forward, and the successor's database is
    // not even opened.
    if (CarryForwardSteps().isEmpty())
        return true;
    CAdoConnection connection;
    if (!CAccountInfo(m_system).OpenAccountDatabase(successor, connection)) {
        error = "连接失败:" + connection.ErrorText();
        return false;
    }
    // Every step gets the old and new IDs, the successor's connection and the system connection;
    // the first failing step stops the rest, with its message prefixed.
    const YearCloseContextStruct context{id, successor, &connection, m_system};
    for (const Step& step : CarryForwardSteps()) {
        if (!step(context, error)) {
            error = "年度结账失败。\n" + error;
            return false;
        }
    }
    return true;
}

int CYearClose::Close(int id, int* newId) {
    CAccountInfo accounts(m_system);
    AccountStruct old;
    // A missing account set or one already closed returns 1 without a message.
    if (accounts.GetAccount(id, old) != 0 || old.haveClose != 0)
        return 1;
    if (!old.ulAcct.isEmpty()) {
        const Ledger ledger = LedgerState(old.ulAcct, old.acctYear + 1);
        if (ledger == Ledger::Unreachable)
            return 1;
        if (ledger == Ledger::NotClosed) {
            Prompt().Message(
                QString("系统发现出纳账套[%1]对应的挂接程序账套[%2]还未结转, 请先进行挂接程序的年度结转。")
                    .arg(old.acctName, old.ulAcct));
            return 1;
        }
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
    // A negative ID means the copy failed; nothing exists yet to undo.
    if (successor < 0) {
        Prompt().Message("年度结账失败。");
        return 1;
    }
    // Whatever fails from here on undoes the closing: a retry must not find a half-made successor.
    QString error;
    if (!CarryForward(id, successor, error)) {
        Undo(successor, next.acctYear);
        Prompt().Message(error);
        return 1;
    }
    // The old set is marked closed last, so any earlier failure leaves it open and the closing can
    // be retried.
    if (!m_system->Execute("UPDATE CN_Account SET HaveClose=1 WHERE ID=?", {id})) {
        error = m_system->ErrorText();
        Undo(successor, next.acctYear);
        Prompt().Message("年度结账失败。\n" + error);
        return 1;
    }
    if (newId)
        *newId = successor;
    Prompt().Message("年度结账完成。");
    return 0;
}
