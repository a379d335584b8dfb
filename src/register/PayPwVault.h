#pragma once

#include <QByteArray>
#include <QString>

class CAdoConnection;

// Preset payment passwords are stored sealed under this workstation's key (a file in the configuration
// folder, readable by its owner only). The account set keeps the key's fingerprint: a workstation holding
// another key refuses to seal and cannot open, rather than storing or printing garbage. The key is carried
// to the other workstations of a server by export and import.
class CPayPwVault {
public:
    explicit CPayPwVault(CAdoConnection* connection = nullptr);
    static QString KeyPath();
    // What lists, exports and the command line show in place of a password.
    static QString Masked(const QString& sealed) {
        return sealed.isEmpty() ? QString() : QStringLiteral("******");
    }

    // Seals PLAIN (empty stays empty); makes the key on first use. False with ERROR when this workstation's
    // key is not the account set's.
    bool Seal(const QString& plain, QString& sealed, QString* error = nullptr);
    // False with ERROR ("无法解密") when SEALED cannot be opened with this workstation's key.
    bool Open(const QString& sealed, QString& plain, QString* error = nullptr);
    bool ExportKey(const QString& path, QString* error = nullptr);
    // Refused when the account set already uses another key.
    bool ImportKey(const QString& path, QString* error = nullptr);

private:
    bool Key(QByteArray& key, bool create, QString* error);
    bool LoadKey(QByteArray& key, bool create, QString* error);
    QString StoredFingerprint();
    CAdoConnection* m_conn;
    QByteArray m_key; // the checked key, once known
};
