#pragma once

#include <QByteArray>
#include <QString>

class CAdoConnection;

// The templates print records were printed with, stored once per content (CN_NotePrintTemplate), so that a
// record shows what went on paper even after its note was redesigned.
class CPrintTemplateStore {
public:
    explicit CPrintTemplateStore(CAdoConnection* connection = nullptr);
    // The content's hash (the key a record keeps in TemplateHash), the template stored when it is new; empty
    // when it could not be stored.
    QString Keep(const QString& noteId, const QByteArray& templateBytes);
    // The template of HASH; false when there is none.
    bool Load(const QString& hash, QByteArray& templateBytes);
    static QString HashOf(const QByteArray& templateBytes);

private:
    CAdoConnection* m_conn;
};
