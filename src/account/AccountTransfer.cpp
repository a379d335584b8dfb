/*
 * Carries out backup, restore, export, import and copy of account sets on the server through
 * CDataBaseInfo. It keeps the CN_Account rows (via CAccountInfo) and the CN_BakHistory log in
 * step. Files the user supplies are first copied to the one private scratch file, whose
 * CBackupTrailer is read and cut off before the server restores it. Files the program writes get a
 * trailer appended after the server's backup. Once a scratch copy exists, each later exit removes
 * it, and a failure after a CN_Account row was inserted deletes that row again.
 */
#include "account/AccountTransfer.h"

#include "account/AccountInfo.h"
#include "account/BackupTrailer.h"
#include "account/DataBaseInfo.h"
#include "app/AppState.h"
#include "app/ServerLocal.h"
#include "app/SysParam.h"
#include "db/AdoConnection.h"
#include "db/ConnectionText.h"
#include "platform/AppPaths.h"
#include "platform/PrivateFile.h"
#include "platform/Prompt.h"
#include "widgets/WaitWindow.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Shown whenever ReadAndStrip finds no readable trailer at the end of the scratch copy, in both
// restore and import.
const QString kBadTrailer = QStringLiteral(
    "恢复失失败，原因可能是:\n    (1). 备份的文件不是账套文件;\n    (2). 备份的文件是老版本备份出的文件.");

// Shown by ScratchReady when ScratchFile comes back empty.
const QString kUnsafeScratch =
    QStringLiteral("临时文件夹不是当前用户专用的文件夹，为保护账套数据，操作已取消。");

// Fourteen digits that sort in time order; two calls within the same second give the same text.
QString stamp() {
    return QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
}

// The export marker is what makes ListServerBackups keep this backup; the ID and stamp tell one
// account set's exports apart. Copy uses the same name form.
QString exportName(int id) {
    return CDataBaseInfo::kExportMarker + QString("导出%1%2").arg(id).arg(stamp());
}
} // namespace

// A null SYSTEM means the shared system connection.
CAccountTransfer::CAccountTransfer(CAdoConnection* system)
    : m_system(system ? system : &SystemConnection()) {}

QString CAccountTransfer::ScratchFile() {
    return CAppPaths::PrivateTempFile("PavlinExTmp");
}

// Allowed on any server that is not the embedded kind, and on an embedded one only when it runs on
// this machine.
bool CAccountTransfer::FileOperationsAllowed() {
    const QString server = CAppState::Instance().serverConfig.server;
    return !IsEmbeddedServer(server) || IsServerLocal(server);
}

// The check ignores case: "a.pv6" stays as it is, while "a" becomes "a.PV6".
QString CAccountTransfer::WithExportSuffix(const QString& file) {
    return file.endsWith(".PV6", Qt::CaseInsensitive) ? file : file + ".PV6";
}

bool CAccountTransfer::ScratchReady() {
    if (!ScratchFile().isEmpty())
        return true;
    Prompt().Message(kUnsafeScratch, IPrompt::DefaultCaption(), PromptIcon::Error);
    return false;
}

// A leftover scratch file that cannot be removed stops the operation before the copy. Either
// failure shows its message here and returns false.
bool CAccountTransfer::PrepareScratch(const QString& source, const QString& copyFailedText) {
    if (!ScratchReady())
        return false;
    const QString scratch = ScratchFile();
    if (QFileInfo::exists(scratch) && !QFile::remove(scratch)) {
        Prompt().Message("删除临时文件失败。");
        return false;
    }
    if (!CPrivateFile::Copy(source, scratch)) {
        Prompt().Message(copyFailedText);
        return false;
    }
    return true;
}

// An unknown ID or an over-long name returns 1 before anything is written. After that, the server
// backup, the trailer and the history row follow in that order.
int CAccountTransfer::Backup(int id, const QString& backupName, QString* file) {
    CAccountInfo accounts(m_system);
    AccountStruct account;
    if (accounts.GetAccount(id, account) != 0)
        return 1;
    // The limit counts QString characters, not bytes.
    if (backupName.size() > kMaxBackupName) {
        Prompt().Message(QString("备份名称不能超过%1个字。").arg(kMaxBackupName));
        return 1;
    }
    // The new marker is what lets ListServerBackups keep this backup.
    const QString name = CDataBaseInfo::kNewMarker + backupName;
    const QDateTime now = QDateTime::currentDateTime();
    const QString database = CAccountInfo::DatabaseNameOf(id, account.acctYear);
    // Two backups within one second must not share a file: the second would replace (or, failing, remove)
    // the first one's.
    const QString stem =
        CSysParam(m_system).GetBackupPath() + '/' + database + now.toString("yyyyMMddHHmmss");
    QString path = stem;
    // If the stem is taken, stem_2 is tried, then stem_3 and so on, until a name that does not
    // exist.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + '_' + QString::number(n);
    CDataBaseInfo db(m_system);
    bool backedUp = false;
    {
        // The wait window lives only for the server call and is closed before any message box
        // appears.
        CWaitScope wait("正在备份账套，请稍候……");
        backedUp = db.BackupDatabase(database, path, name);
    }
    if (!backedUp) {
        Prompt().Message("备份失败。\n" + db.ErrorText());
        return 1;
    }
    // A backup without its trailer cannot be restored, and one missing from the history cannot be found:
    // either failure fails the backup and the unusable file goes.
    QString error;
    if (!CBackupTrailer::Append(path, account))
        error = QString("无法写入备份文件%1。").arg(path);
    else if (!m_system->Execute(
                 "INSERT INTO CN_BakHistory(AcctID,AcctName,BakTime,BakPath,BakName) VALUES(?,?,?,?,?)",
                 {id, account.acctName, now.toString("yyyy-MM-dd HH:mm:ss"), path, name}))
        error = m_system->ErrorText();
    if (!error.isEmpty()) {
        QFile::remove(path);
        Prompt().Message("备份失败。\n" + error);
        return 1;
    }
    if (file)
        *file = path;
    Prompt().Message("备份完成。");
    return 0;
}

// Fills %1 to %10 in the text's order. The years are ints and go through single-argument arg
// calls; the strings go through the multi-argument form, which takes only strings.
QString CAccountTransfer::MismatchText(const AccountStruct& in, const AccountStruct& ex) {
    const QString f = "yyyy年MM月dd日";
    return QString(
               "系统发现要恢复的账套与现有的账套参数不一致:\n  一.要导入的账套参数:\n     1.账套名称: %1\n"
               "     2.账套年度: %2\n     3.单位名称: %3\n     4.单位地址: %4\n     5.建账日期: %5\n"
               "  二.现有的账套参数:\n     1.账套名称: %6\n     2.账套年度: %7\n     3.单位名称: %8\n"
               "     4.单位地址: %9\n     5.建账日期: %10\n  继续恢复会覆盖现有的账套内容,是否继续?")
        .arg(in.acctName)
        .arg(in.acctYear)
        .arg(in.unitName, in.unitAddress, in.createDate.toString(f), ex.acctName)
        .arg(ex.acctYear)
        .arg(ex.unitName, ex.unitAddress, ex.createDate.toString(f));
}

// Returns 1 for an unknown ID or any failure. Returns -1 when the user answers no to the mismatch
// question or declines the session check.
int CAccountTransfer::Restore(int id, const QString& backupFile) {
    CAccountInfo accounts(m_system);
    AccountStruct existing;
    if (accounts.GetAccount(id, existing) != 0)
        return 1;
    if (!PrepareScratch(backupFile, "复制文件失败，C盘没有空间或受保护。"))
        return 1;
    const QString scratch = ScratchFile();
    AccountStruct incoming;
    // On success the scratch copy is a plain server backup again and INCOMING holds the trailer's
    // fields.
    if (!CBackupTrailer::ReadAndStrip(scratch, incoming)) {
        QFile::remove(scratch);
        Prompt().Message(kBadTrailer);
        return 1;
    }
    // Only name, year, unit name, unit address and creation date are compared; ulAcct is not.
    const bool same = incoming.acctName == existing.acctName && incoming.acctYear == existing.acctYear &&
                      incoming.unitName == existing.unitName &&
                      incoming.unitAddress == existing.unitAddress &&
                      incoming.createDate == existing.createDate;
    if (!same &&
        Prompt().Question(MismatchText(incoming, existing), PromptButtons::YesNo) != PromptAnswer::Yes) {
        QFile::remove(scratch);
        return -1;
    }
    // Sessions are ended only after the user has accepted any mismatch, and before the database is
    // replaced.
    if (accounts.CheckSessions(id) < 0) {
        QFile::remove(scratch);
        return -1;
    }
    CDataBaseInfo db(m_system);
    bool ok = false;
    {
        CWaitScope wait("正在恢复账套，请稍候……");
        // The target name is built from the registered row's year, not the backup's.
        ok = db.RestoreDatabase(CAccountInfo::DatabaseNameOf(id, existing.acctYear), scratch);
    }
    // The scratch copy goes whether the restore worked or not.
    QFile::remove(scratch);
    if (!ok) {
        Prompt().Message("恢复失败。\n" + db.ErrorText());
        return 1;
    }
    // Only the name and the unit's name and address come from the backup. ID, number, year,
    // creation date, ulAcct and haveClose stay as registered.
    AccountStruct described = existing;
    described.acctName = incoming.acctName;
    described.unitName = incoming.unitName;
    described.unitAddress = incoming.unitAddress;
    // The data is back; a description that cannot follow is said, not passed over.
    const int renamed = accounts.ModifyAccount(id, described);
    if (renamed == 2) {
        Prompt().Message(QString("账套数据已恢复，但账套名称“%1”已被其他账套使用，账套信息未更新。")
                             .arg(described.acctName));
        return 1;
    }
    if (renamed != 0) {
        Prompt().Message("账套数据已恢复，但账套信息更新失败。\n" + m_system->ErrorText());
        return 1;
    }
    Prompt().Message("恢复完成。");
    return 0;
}

// Returns -1 when the user cancels the file dialog and 1 on any failure. Only the server's copy of
// the data is written to the scratch file, then copied to the chosen file.
int CAccountTransfer::Export(int id, const QString& chosen) {
    if (!FileOperationsAllowed()) {
        Prompt().Message("账套导出必须在服务器上进行。");
        return 1;
    }
    AccountStruct account;
    if (CAccountInfo(m_system).GetAccount(id, account) != 0)
        return 1;
    QString file = chosen;
    if (file.isEmpty())
        file = Prompt().ChooseSaveFile("导出账套", "Pavlin6账套格式(*.PV6)|*.PV6|");
    if (file.isEmpty())
        return -1;
    file = WithExportSuffix(file);
    if (!ScratchReady())
        return 1;
    const QString scratch = ScratchFile();
    // Any scratch file left from an earlier run is removed before the server writes a new one; the
    // result is not checked.
    QFile::remove(scratch);
    CDataBaseInfo db(m_system);
    const QString database = CAccountInfo::DatabaseNameOf(id, account.acctYear);
    const QString name = exportName(id);
    bool exported = false;
    {
        CWaitScope wait("正在导出账套，请稍候……");
        // Because of the short-circuit, the trailer is appended only after the backup succeeded.
        exported = db.BackupDatabase(database, scratch, name) && CBackupTrailer::Append(scratch, account);
    }
    if (!exported) {
        QFile::remove(scratch);
        Prompt().Message("备份当前账套时出错：" + db.ErrorText());
        return 1;
    }
    if (QFileInfo::exists(file))
        QFile::remove(file);
    QString copyError;
    const bool copied = CPrivateFile::Copy(scratch, file, &copyError);
    QFile::remove(scratch);
    if (!copied) {
        Prompt().Message("备份当前账套时出错：" + copyError);
        return 1;
    }
    // The exported file is what a later advanced restore can use; the scratch copy is gone.
    db.Server().RecordBackup(
        {QFileInfo(file).absoluteFilePath(), database, QDateTime::currentDateTime(), name});
    Prompt().Message("账套导出完成。");
    return 0;
}

// Returns -1 when the dialog is cancelled, 2 when the name is taken and 1 on other failures. NEWID
// is set only on success.
int CAccountTransfer::Import(const QString& chosen, int* newId) {
    if (!FileOperationsAllowed()) {
        Prompt().Message("账套导入必须在服务器上进行。");
        return 1;
    }
    QString file = chosen;
    if (file.isEmpty())
        file = Prompt().ChooseOpenFile("导入账套", "Pavlin6账套格式(*.PV6)|*.PV6|");
    if (file.isEmpty())
        return -1;
    if (!PrepareScratch(file, "C盘空间不足,无法导入账套。"))
        return 1;
    const QString scratch = ScratchFile();
    AccountStruct account;
    if (!CBackupTrailer::ReadAndStrip(scratch, account)) {
        QFile::remove(scratch);
        Prompt().Message(kBadTrailer);
        return 1;
    }
    // The new row always starts with haveClose 0, whatever the file described.
    account.haveClose = 0;
    CAccountInfo accounts(m_system);
    // Names stay unique as when creating: an imported set never takes the name of a registered one.
    if (m_system->HasRows("SELECT ID FROM CN_Account WHERE AcctName=?", {account.acctName})) {
        QFile::remove(scratch);
        Prompt().Message("账套名称不能重复。");
        return 2;
    }
    CDataBaseInfo db(m_system);
    int result = 0;
    // InsertRow returns 0 on failure; on success the new database is named from account.id as
    // InsertRow left it.
    const bool inserted = accounts.InsertRow(account) != 0;
    bool restored = false;
    if (inserted) {
        CWaitScope wait("正在导入账套，请稍候……");
        restored = db.RestoreAsNew(CAccountInfo::DatabaseNameOf(account.id, account.acctYear), scratch);
    }
    if (!inserted) {
        Prompt().Message("建立账套错误\n" + m_system->ErrorText());
        result = 1;
    } else if (!restored) {
        // A failed restore takes its new CN_Account row out again, so no row names a database that
        // was never made.
        accounts.DeleteRow(account.id);
        Prompt().Message("建立账套错误\n" + db.ErrorText());
        result = 1;
    }
    // The scratch copy is removed on every outcome from here on; the warning appears only if it
    // still exists after a failed removal.
    if (!QFile::remove(scratch) && QFileInfo::exists(scratch))
        Prompt().Message("账套模版临时文件异常，请手工清楚C盘根目录下PavlinExTmp文件。");
    if (result != 0)
        return result;
    if (newId)
        *newId = account.id;
    Prompt().Message("账套导入完成。");
    return 0;
}

// Backs the source database up to the scratch file and restores it as a new database for a new
// CN_Account row built from ACCOUNT. No trailer or history row is written. Returns -1 when the
// source is unknown, the scratch folder is refused or the backup fails.
int CAccountTransfer::Copy(int sourceId, AccountStruct& account) {
    AccountStruct source;
    CAccountInfo accounts(m_system);
    if (accounts.GetAccount(sourceId, source) != 0)
        return -1;
    if (!ScratchReady())
        return -1;
    const QString scratch = ScratchFile();
    QFile::remove(scratch);
    CDataBaseInfo db(m_system);
    if (!db.BackupDatabase(CAccountInfo::DatabaseNameOf(sourceId, source.acctYear), scratch,
                           exportName(sourceId))) {
        QFile::remove(scratch);
        return -1;
    }
    // An ID of 0 means InsertRow failed, so nothing is restored. A failed restore deletes the row
    // and sets ID to -1.
    int id = accounts.InsertRow(account);
    if (id != 0 && !db.RestoreAsNew(CAccountInfo::DatabaseNameOf(id, account.acctYear), scratch)) {
        accounts.DeleteRow(id);
        id = -1;
    }
    QFile::remove(scratch);
    // Both 0 (no row) and -1 (failed restore) end as -1.
    return id == 0 ? -1 : id;
}
