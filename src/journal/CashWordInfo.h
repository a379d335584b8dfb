#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// One cashier category word ("出纳类别字") and the ledger voucher word it stands for.
struct CashWordStruct {
    int id = 0;
    QString word;   // "类别字", at most 8 characters
    QString text;   // "类别名称", at most 30 characters
    QString glWord; // "对应的总账凭证类别字"
};

// The cashier category words (table CN_CashSerialNumber).
class CCashWordInfo {
public:
    explicit CCashWordInfo(CAdoConnection* connection = nullptr);

    QList<CashWordStruct> List();
    bool Exists(const QString& word);
    // The first rule WORD breaks (empty, too long, a word or name another row has), empty when none.
    QString Check(const CashWordStruct& word);
    // Adds (ID 0) or updates the row; false on failure (ErrorText).
    bool Save(CashWordStruct& word);
    bool Remove(int id);
    // The cashier word a ledger voucher word maps to; empty when none.
    QString WordOfLedger(const QString& glWord);
    QString ErrorText() const { return m_error; }

private:
    CAdoConnection* m_conn;
    QString m_error;
};
