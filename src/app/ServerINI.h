#pragma once

#include "app/ServerConfig.h"

class IServerSetupAsker;

// Reads "Server.Dat", asking for it on first use, and (unless told to skip) tests the connection, asking
// again with the reason when it fails. Cancel in the setup dialog leaves Terminated() set: the program must
// end at once.
class CServerINI {
public:
    CServerINI(bool skipTest, IServerSetupAsker& asker);
    bool Save() { return m_config.Save(); }
    bool Terminated() const { return m_terminated; }
    const ServerConfigStruct& Config() const { return m_config; }

    QString server() const { return m_config.server; }
    QString user() const { return m_config.user; }
    QString password() const { return m_config.password; }
    int port() const { return m_config.port; }
    int mode() const { return m_config.mode; }

    // The message shown for a failed connection, chosen by the native error in ERRORTEXT.
    static QString FailureMessage(const QString& errorText);
    // Opens the server's maintenance database with CONFIG; false and the error text on failure.
    static bool TestConnection(const ServerConfigStruct& config, QString* errorText);

private:
    bool AskAndSave(IServerSetupAsker& asker);
    ServerConfigStruct m_config;
    bool m_terminated = false;
};
