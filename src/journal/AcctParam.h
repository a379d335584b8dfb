#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// The account-set parameters that steer the journals, the register and the reconciliation (table
// CN_AcctParam). Set-wide keys live in rows with UserID 0; per-user keys in rows of the user, made with the
// default on first read. A key without a row reads as its default.
class CAcctParam {
public:
    struct KeyStruct {
        const char* name;
        bool perUser;
        const char* defaultValue; // "now" for the use-time keys
        const char* description;  // PF
    };
    static const QList<KeyStruct>& Keys();
    static const KeyStruct* Key(const QString& name);
    // The default of KEY ("" for an unknown key).
    static QString Default(const QString& name);

    // LOAD: reads every key at once (Load()); its failure is kept for ErrorText.
    explicit CAcctParam(CAdoConnection* connection = nullptr, int userId = 0, bool load = false);

    // False with "当前数据库结构不是最新的。" when CN_AcctParam lacks its change stamp.
    bool CheckStructure();
    bool Load();
    bool Save();

    // One key; per-user keys are those of the constructor's user.
    QString Value(const QString& name);
    int IntValue(const QString& name) { return Value(name).toInt(); }
    // Inserts or updates the row (never lost for want of one); stamps it.
    bool SetValue(const QString& name, const QString& value);
    bool SetValue(const QString& name, int value) { return SetValue(name, QString::number(value)); }
    // The highest change stamp over every key but the local currency, as text ("0" when none).
    QString Stamp();
    QString ErrorText() const { return m_error; }

    // The keys as plain fields, filled by Load and written by Save.
    unsigned char bankBillConverse = 0, acctSynClose = 0, acctCloseAudit = 0, mustVerifyGL = 0;
    int acctSortRule = 0, vouchNumType = 0, cashNumType = 0, naturalCur = 0;
    unsigned char needUnitType = 0, needWriteOff = 0, settleID4 = 0, autoRegVouch = 0, initSetup = 0;
    int financeSettType = 0;
    QString whoCashSign = QStringLiteral("SC");
    unsigned char isUseCashWord = 0;
    unsigned char cashNumAtuo = 0, needVoucher = 0, needTleType = 0, needTleID = 0, needSummary = 0,
                  needDept = 0, needPerson = 0, needOpUnit = 0, needProject = 0, noteAcctFilter = 0,
                  regAcctBookIsShow = 1;
    QString noteBegin, noteEnd;

private:
    int RowUser(const KeyStruct& key) const { return key.perUser ? m_userId : 0; }
    QList<QPair<QString, QString>> Fields() const;
    void SetField(const QString& name, const QString& value);

    CAdoConnection* m_conn;
    int m_userId;
    QString m_error;
};
