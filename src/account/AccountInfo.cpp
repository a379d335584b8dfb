#include "account/AccountInfo.h"

#include "account/AccountTransfer.h"
#include "account/DataBaseInfo.h"
#include "account/MCInfo.h"
#include "account/UserInfo.h"
#include "account/YearClose.h"
#include "app/AppState.h"
#include "app/ConfiguredServer.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "platform/HostName.h"
#include "platform/Prompt.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

namespace {
AccountStruct& currentAccount() {
    static AccountStruct account;
    return account;
}
} // namespace

CAccountInfo::CAccountInfo(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

QString CAccountInfo::FieldsRefusal(const QString& name, const QString& year) {
    const bool noName = name.trimmed().isEmpty();
    const bool noYear = year.trimmed().isEmpty();
    if (noName && noYear)
        return "账套名称和帐套年度不能为空!";
    if (noName)
        return "帐套名称不能为空!";
    if (noYear)
        return "帐套年度不能为空!";
    return QString();
}

QString CAccountInfo::DatabaseNameOf(int id, int year) {
    return QString::asprintf("Pavlin_%.3d_%d", id, year);
}

void CAccountInfo::Read(CAdoRecordSet& rs, AccountStruct& account) {
    account = AccountStruct();
    rs.GetValue("ID", account.id);
    account.number = QString::asprintf("%.3d", account.id);
    rs.GetValue("AcctName", account.acctName);
    rs.GetValue("AcctYear", account.acctYear);
    rs.GetValue("CreateDate", account.createDate);
    rs.GetValue("UnitName", account.unitName);
    rs.GetValue("UnitAddress", account.unitAddress);
    rs.GetValue("ULAcct", account.ulAcct);
    rs.GetValue("HaveClose", account.haveClose);
}

int CAccountInfo::GetAccount(int id, AccountStruct& account) {
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT * FROM CN_Account WHERE ID=?", {id}) || rs.IsEOF())
        return 1;
    Read(rs, account);
    return 0;
}

QString CAccountInfo::DatabaseName(int id) {
    AccountStruct account;
    return GetAccount(id, account) == 0 ? DatabaseNameOf(id, account.acctYear) : QString();
}

QString CAccountInfo::AccountName(int id) {
    AccountStruct account;
    return GetAccount(id, account) == 0 ? account.acctName : QString();
}

int CAccountInfo::AccountYear(int id) {
    AccountStruct account;
    return GetAccount(id, account) == 0 ? account.acctYear : 0;
}

QList<AccountStruct> CAccountInfo::ListAccounts() {
    QList<AccountStruct> out;
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT * FROM CN_Account ORDER BY ID"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        AccountStruct account;
        Read(rs, account);
        out << account;
    }
    return out;
}

QList<int> CAccountInfo::ListAccountIDs() {
    QList<int> out;
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT ID FROM CN_Account ORDER BY AcctName,HaveClose"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        out << id;
    }
    return out;
}

int CAccountInfo::FindOpenAccount(const QString& name) {
    return m_system->QueryLong("SELECT ID FROM CN_Account WHERE AcctName=? AND HaveClose=0", {name});
}

int CAccountInfo::InsertRow(AccountStruct& account) {
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT * FROM CN_Account WHERE 1=0") || !rs.AddNew())
        return 0;
    rs.SetValue("AcctName", account.acctName);
    rs.SetValue("AcctYear", account.acctYear);
    rs.SetValue("CreateDate", account.createDate);
    rs.SetValue("UnitName", account.unitName);
    rs.SetValue("UnitAddress", account.unitAddress);
    rs.SetValue("ULAcct", account.ulAcct);
    rs.SetValue("HaveClose", account.haveClose);
    if (!rs.Update())
        return 0;
    rs.GetValue("ID", account.id);
    account.number = QString::asprintf("%.3d", account.id);
    return account.id;
}

bool CAccountInfo::DeleteRow(int id) {
    return m_system->Execute("DELETE FROM CN_Account WHERE ID=?", {id});
}

int CAccountInfo::CreateAccount(AccountStruct& account) {
    if (m_system->HasRows("SELECT ID FROM CN_Account WHERE AcctName=?", {account.acctName}))
        return 2;
    account.createDate = QDateTime::currentDateTime();
    account.haveClose = 0;
    if (InsertRow(account) == 0)
        return 1;
    CDataBaseInfo db(m_system);
    if (!db.CreateFromTemplate(DatabaseNameOf(account.id, account.acctYear))) {
        DeleteRow(account.id);
        return 1;
    }
    return 0;
}

int CAccountInfo::ModifyAccount(int id, const AccountStruct& account) {
    if (m_system->HasRows("SELECT ID FROM CN_Account WHERE ID<>? AND AcctName=?", {id, account.acctName}))
        return 2;
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT * FROM CN_Account WHERE ID=?", {id}) || rs.IsEOF())
        return 1;
    rs.SetValue("AcctName", account.acctName);
    rs.SetValue("UnitName", account.unitName);
    rs.SetValue("UnitAddress", account.unitAddress);
    return rs.Update() ? 0 : 1;
}

int CAccountInfo::CheckSessions(int id) {
    const QString database = DatabaseName(id);
    if (database.isEmpty())
        return 0;
    CDbServer server = ConfiguredServer();
    CAdoConnection master;
    master.CreateConnection();
    if (!server.OpenMaster(master))
        return 0;
    QList<int> sessions;
    master.ListDatabaseSessions(database, sessions);
    if (sessions.isEmpty())
        return 0;

    const QString self = PavlinHostName();
    QStringList hosts;
    for (int session : sessions) {
        QString host;
        if (master.SessionHostName(session, host) != 0 || host.isEmpty() || hosts.contains(host) ||
            host.compare(self, Qt::CaseInsensitive) == 0)
            continue;
        hosts << host;
    }
    QString lines;
    if (!hosts.isEmpty()) {
        CMCInfo registry(m_system);
        CAdoConnection account;
        account.CreateConnection();
        const bool open = server.OpenDatabase(account, database);
        for (const QString& host : hosts) {
            const int user = registry.UserOnHost(host, id);
            if (user < 0)
                continue;
            const QString name = open || user == 0 ? CUserInfo(&account, m_system).UserName(user) : QString();
            if (name.isEmpty())
                continue;
            lines += QString::asprintf("   登录用户：%-20s   计算名称：%s\n", name.toUtf8().constData(),
                                       host.toUtf8().constData());
        }
        account.Close();
    }
    if (!lines.isEmpty() && Prompt().Question("程序发现下列计算机还在访问此账套：\n\n" + lines +
                                                  "\n继续操作会对上面已经登录的客户端造成影响，是否继续？",
                                              PromptButtons::YesNo) != PromptAnswer::Yes)
        return -1;
    for (int session : sessions)
        master.KillSession(session);
    // Ending a session is asynchronous on the server: wait until they are gone (a drop would fail).
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        master.ListDatabaseSessions(database, sessions);
        if (sessions.isEmpty())
            break;
        QThread::msleep(50);
    }
    return 0;
}

int CAccountInfo::DeleteAccount(int id) {
    if (id == CurrentAccountID())
        return 3;
    if (Prompt().Question("删除账套将丢失该账套所有数据，确定要删除吗？", PromptButtons::YesNo, "警告",
                          PromptIcon::Warning) != PromptAnswer::Yes)
        return -1;
    const QString database = DatabaseName(id);
    if (database.isEmpty() || CheckSessions(id) < 0)
        return database.isEmpty() ? 1 : -1;
    CDataBaseInfo db(m_system);
    // The plans of a deleted account set would fail at every run: they go with its row.
    if ((db.DatabaseExists(database) && !db.DropDatabase(database)) ||
        !m_system->ExecuteBatch(QList<SqlStatement>{
            SqlStatement("DELETE FROM CN_Account WHERE ID=?", {id}),
            SqlStatement("DELETE FROM CN_BakPlan WHERE AcctID=?", {id}),
        })) {
        Prompt().Message("账套删除失败。请先关闭所有账套连接再尝试删除。");
        return 1;
    }
    return 0;
}

bool CAccountInfo::ResetYearClose(int id) {
    return m_system->Execute("UPDATE CN_Account SET HaveClose=0 WHERE ID=?", {id});
}

bool CAccountInfo::OpenAccountDatabase(int id, CAdoConnection& connection) {
    const QString database = DatabaseName(id);
    if (database.isEmpty())
        return false;
    connection.CreateConnection();
    connection.SetCursorLocation(adUseClient);
    return ConfiguredServer().OpenDatabase(connection, database);
}

int CAccountInfo::BackupAccount(int id, const QString& backupName, QString* file) {
    return CAccountTransfer(m_system).Backup(id, backupName, file);
}

int CAccountInfo::RestoreAccount(int id, const QString& backupFile) {
    return CAccountTransfer(m_system).Restore(id, backupFile);
}

int CAccountInfo::ExportAccount(int id, const QString& file) {
    return CAccountTransfer(m_system).Export(id, file);
}

int CAccountInfo::ImportAccount(const QString& file, int* newId) {
    return CAccountTransfer(m_system).Import(file, newId);
}

int CAccountInfo::CopyAccount(int sourceId, AccountStruct& account) {
    return CAccountTransfer(m_system).Copy(sourceId, account);
}

int CAccountInfo::CloseYear(int id) {
    return CYearClose(m_system).Close(id);
}

void CAccountInfo::LoadCurrent() {
    AccountStruct account;
    if (CAccountInfo().GetAccount(CurrentAccountID(), account) != 0)
        account = AccountStruct();
    currentAccount() = account;
}

const AccountStruct& CAccountInfo::Current() {
    return currentAccount();
}
