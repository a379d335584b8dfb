#pragma once

#include <QString>
#include <QStringList>

class CAdoConnection;

// Which note templates use the payment-password device (CN_SetNotePwdMachine).
class CSetNoteUsePwdMach {
public:
    explicit CSetNoteUsePwdMach(CAdoConnection* connection = nullptr);

    // "1", "0", or empty when the note has no row (not yet decided).
    QString Status(const QString& noteId);
    // Both tell "保存失败" / "删除失败" through the prompt when the row cannot be written.
    bool SetUse(const QString& noteId);
    bool SetNoUse(const QString& noteId);
    QStringList NotesInUse();
    QString ErrorText() const { return m_error; }

private:
    bool Write(const QString& noteId, const QString& status);

    CAdoConnection* m_conn;
    QString m_error;
};
