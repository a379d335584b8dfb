/*
 * Stores print templates keyed by the SHA-256 hex digest of their bytes and loads them back by
 * that key.
 */
#include "print/PrintTemplateStore.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

#include <QCryptographicHash>

CPrintTemplateStore::CPrintTemplateStore(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QString CPrintTemplateStore::HashOf(const QByteArray& templateBytes) {
    // The key is 64 lowercase hex characters, so identical bytes always map to the same key.
    return QString::fromLatin1(QCryptographicHash::hash(templateBytes, QCryptographicHash::Sha256).toHex());
}

// Returns the hash even when the row already existed, because the insert then does nothing but
// still succeeds.
QString CPrintTemplateStore::Keep(const QString& noteId, const QByteArray& templateBytes) {
    const QString hash = HashOf(templateBytes);
    // Two workstations printing the same template at once: the unique key keeps one copy.
    if (!m_conn->Execute("INSERT INTO CN_NotePrintTemplate (TemplateHash, NoteID, Template) VALUES (?, ?, ?) "
                         "ON CONFLICT (TemplateHash) DO NOTHING",
                         {hash, noteId, templateBytes}))
        return QString();
    return hash;
}

bool CPrintTemplateStore::Load(const QString& hash, QByteArray& templateBytes) {
    CAdoRecordSet rs(m_conn);
    // An empty hash, a failed query or a missing row each return false without reading any value
    // into templateBytes.
    if (hash.isEmpty() ||
        !rs.Open("SELECT Template FROM CN_NotePrintTemplate WHERE TemplateHash = ?", {hash}) || rs.IsEOF())
        return false;
    return rs.GetValue("Template", templateBytes);
}
