#pragma once

#include <QString>

class CAdoConnection;

// A user's device settings: rows of CN_AcctParam keyed by name and user, with the setting's caption in PF.
// Booleans are "1"/"0", integers decimal. Passwords that must reach a device are sealed under the key the
// register uses for payment passwords; a clear value left by an older release is read as it stands and
// sealed at its next save.
class CPwdMachineSettings {
public:
    // CONNECTION defaults to the account set's, USERID (< 0) to the current user.
    explicit CPwdMachineSettings(CAdoConnection* connection = nullptr, int userId = -1);

    bool Save(const QString& name, const QString& value, const QString& caption);
    bool SaveInt(const QString& name, int value, const QString& caption);
    bool SaveBool(const QString& name, bool value, const QString& caption);
    QString Read(const QString& name);
    int ReadInt(const QString& name);
    bool ReadBool(const QString& name);
    // Seals PLAIN and saves it; false (nothing saved) when this workstation's key is not the account set's.
    bool SaveSecret(const QString& name, const QString& plain, const QString& caption);
    // False with ErrorText when the stored value cannot be opened with this workstation's key.
    bool ReadSecret(const QString& name, QString& plain);
    // True when NAME's stored value is a clear text of an older release.
    bool IsClear(const QString& name);
    QString ErrorText() const { return m_error; }
    int UserId() const { return m_userId; }
    CAdoConnection& Connection() { return *m_conn; }

private:
    CAdoConnection* m_conn;
    int m_userId;
    QString m_error;
};
