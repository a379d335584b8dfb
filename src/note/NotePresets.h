#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CAdoConnection;

// The standard notes every new account set starts with: the shipped templates of the transfer cheque, the
// cash cheque, the cash deposit slip and the remittance order, stored as preset formats of the new-note
// wizard in the folder "标准票据", each typed by its bill name. The templates are compiled in.
class CNotePresets {
public:
    // Resource paths of the shipped templates.
    static QStringList Files();
    // Changes whenever a shipped template changes.
    static QByteArray Fingerprint();
    // Writes the preset notes into an account set that has the catalogue tables; false, with the reason,
    // when a template does not read or a row cannot be written.
    static bool Install(CAdoConnection& connection, QString& error);
    // Registers Install as a seed of the account-set template.
    static void RegisterSeed();
};
