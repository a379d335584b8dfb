#pragma once

#include "register/NoteAcctRuleFlow.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QListWidget;

// "管理记账规则": the rules, the chosen rule's name and how it changes the cash and the bank account.
class CNoteAcctRuleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNoteAcctRuleDlg(RegisterContext context, QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QButtonGroup* CashGroup() const { return m_cash; }
    QButtonGroup* DepositGroup() const { return m_deposit; }
    void AddRule();
    bool SaveCurrent();
    void DeleteCurrent();

private:
    void Load(int selectId = 0);
    void ShowRule();
    RegisterContext m_ctx;
    QList<NoteAcctRuleStruct> m_rules;
    QListWidget* m_list;
    QLineEdit* m_name;
    QButtonGroup* m_cash;
    QButtonGroup* m_deposit;
};
