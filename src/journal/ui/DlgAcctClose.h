#pragma once

#include "journal/JournalContext.h"

#include <QDialog>

class QTableWidget;

// "期末结账": the enabled accounts with "账户名称", "当前期间" and a tick "选择"; "全选", "结账", "反结账".
// With "所有账户必须同时结账" every account is ticked and cannot be unticked.
class CDlgAcctClose : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAcctClose(const JournalContext& context, QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }
    QList<int> Ticked() const;
    void Reload();
    void TickAll();
    void Close();
    void ReverseClose();

private:
    JournalContext m_ctx;
    QTableWidget* m_table;
    bool m_fixed = false;
};
