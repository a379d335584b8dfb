#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// An accounting rule ("记账规则"): how a note changes the cash and the bank account.
struct NoteAcctRuleStruct {
    enum Change { None = 0, Increase = 1, Decrease = 2 };
    int id = 0;
    QString ruleName;
    int cash = None;
    int deposit = None;
};

// The rules (CN_NoteAcctRule) and those offered for a note type (CN_NARelate).
class CNoteAcctRuleInfo {
public:
    explicit CNoteAcctRuleInfo(CAdoConnection* connection = nullptr);
    QList<NoteAcctRuleStruct> List();
    bool Load(int id, NoteAcctRuleStruct& rule);
    // The new rule's ID (also set in RULE), 0 on failure.
    int Add(NoteAcctRuleStruct& rule);
    bool Update(const NoteAcctRuleStruct& rule);
    bool Delete(int id);
    // True when another rule than EXCEPTID is named NAME.
    bool NameUsed(const QString& name, int exceptId);
    // "规则-N" with the lowest N not in use.
    QString NewName();
    QList<NoteAcctRuleStruct> RulesOfType(int noteTypeId);
    QString ErrorText() const;

private:
    CAdoConnection* m_conn;
};
