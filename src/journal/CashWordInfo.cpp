/*
 * Reads and maintains the cashier category words of table CN_CashSerialNumber on one connection,
 * which is the account-set connection unless another is given. Check tests a word against the
 * length and uniqueness rules, and Save then writes the trimmed fields. Save inserts when the ID
 * is 0 and updates otherwise. When Save or Remove fails, it copies the connection's error text
 * into m_error for ErrorText.
 */
#include "journal/CashWordInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/RowReader.h"

CCashWordInfo::CCashWordInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QList<CashWordStruct> CCashWordInfo::List() {
    return ReadRows(m_conn, "SELECT ID, SNWord, SNText, OrbisVouchSign FROM CN_CashSerialNumber ORDER BY ID",
                    {}, [](const CAdoRecordSet& rs) {
                        CashWordStruct w;
                        w.id = rs.Value(0).toInt();
                        w.word = rs.Value(1).toString();
                        w.text = rs.Value(2).toString();
                        w.glWord = rs.Value(3).toString();
                        return w;
                    });
}

bool CCashWordInfo::Exists(const QString& word) {
    // An empty word is reported as absent without querying.
    return !word.isEmpty() && m_conn->HasRows("SELECT ID FROM CN_CashSerialNumber WHERE SNWord=?", {word});
}

QString CCashWordInfo::Check(const CashWordStruct& w) {
    // Lengths and duplicates are tested on the trimmed text, which is what Save stores; " AB "
    // counts as 2 characters.
    const QString word = w.word.trimmed(), text = w.text.trimmed();
    if (word.isEmpty())
        return QStringLiteral("出纳类别字不能为空。");
    if (word.size() > 8)
        return QStringLiteral("出纳类别字数据过长。");
    if (text.isEmpty())
        return QStringLiteral("出纳类别名称不能为空。");
    if (text.size() > 30)
        return QStringLiteral("出纳类别名称数据过长。");
    // Excluding the row's own ID lets an update keep its current word; a new row has ID 0, so it
    // is compared with every row.
    if (m_conn->HasRows("SELECT ID FROM CN_CashSerialNumber WHERE SNWord=? AND ID<>?", {word, w.id}))
        return QStringLiteral("类别字不能重复");
    if (m_conn->HasRows("SELECT ID FROM CN_CashSerialNumber WHERE SNText=? AND ID<>?", {text, w.id}))
        return QStringLiteral("类别名称不能重复");
    return {};
}

bool CCashWordInfo::Save(CashWordStruct& w) {
    // A blank ledger word is written as NULL, not as text.
    const QVariant gl = w.glWord.trimmed().isEmpty() ? QVariant() : QVariant(w.glWord.trimmed());
    w.word = w.word.trimmed();
    w.text = w.text.trimmed();
    if (w.id == 0) {
        w.id = m_conn->QueryLong(
            "INSERT INTO CN_CashSerialNumber (SNWord,SNText,OrbisVouchSign) VALUES (?,?,?) RETURNING ID",
            {w.word, w.text, gl});
        // A returned ID of 0 or less means the insert produced no row.
        if (w.id > 0)
            return true;
        // Resetting the ID keeps the struct marked as new, so the next Save inserts again rather
        // than updating a row that does not exist.
        w.id = 0;
    } else if (m_conn->Execute(
                   "UPDATE CN_CashSerialNumber SET SNWord=?, SNText=?, OrbisVouchSign=? WHERE ID=?",
                   {w.word, w.text, gl, w.id})) {
        return true;
    }
    m_error = m_conn->ErrorText();
    return false;
}

bool CCashWordInfo::Remove(int id) {
    if (m_conn->Execute("DELETE FROM CN_CashSerialNumber WHERE ID=?", {id}))
        return true;
    m_error = m_conn->ErrorText();
    return false;
}

QString CCashWordInfo::WordOfLedger(const QString& glWord) {
    return m_conn->QueryString("SELECT SNWord FROM CN_CashSerialNumber WHERE OrbisVouchSign=?", {glWord});
}
