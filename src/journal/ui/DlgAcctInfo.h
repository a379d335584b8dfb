#pragma once

#include "journal/JournalContext.h"

#include <QDialog>

class CListView;

// The account list ("账户管理"): every cash and bank account on the shared list view, with "增加", "修改",
// "删除", "启用", "暂停", "清空", "冻结", "反冻结" on the selected account.
class CDlgAcctInfo : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAcctInfo(const JournalContext& context, QWidget* parent = nullptr);
    CListView* List() const { return m_list; }
    // The ID of the account under the cursor; 0 when none.
    int CurrentId() const;
    void Add();
    void Edit();
    // "导入": bank accounts from a table file.
    void Import();

private:
    void Run(bool (*step)(const JournalContext&, int));
    JournalContext m_ctx;
    CListView* m_list;
};
