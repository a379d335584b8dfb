#pragma once

#include "journal/CashWordInfo.h"
#include "journal/JournalContext.h"

#include <QDialog>

class QTableWidget;

// "出纳类别字": the cashier category words with "添加", "修改", "删除".
class CDlgCashWord : public QDialog {
    Q_OBJECT
public:
    explicit CDlgCashWord(const JournalContext& context, QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }
    void Reload();
    // Stores WORD after the rules (refusals through the prompt); false when refused or failed.
    bool Store(CashWordStruct& word);
    void Add();
    void Edit();
    void Remove();

private:
    // Asks for the fields of WORD; false when cancelled.
    bool Ask(CashWordStruct& word, const QString& title);
    int CurrentRow() const;

    JournalContext m_ctx;
    QList<CashWordStruct> m_words;
    QTableWidget* m_table;
};
