#pragma once

#include <QStringList>

class CAdoConnection;

// Choices the current user made last time in a feature (CN_PrevOpeCfg): five texts per feature key.
class CPrevOpeCfgInfo {
public:
    static constexpr int kParamCount = 5;
    explicit CPrevOpeCfgInfo(CAdoConnection* connection = nullptr, int userId = -1); // -1: the current user

    // Updates or adds the row of KEYNAME; PARAMS beyond five are ignored, missing ones are stored empty.
    bool Save(int keyName, const QStringList& params);
    // Fills PARAMS with the five texts; false (PARAMS five empty texts) when no row exists.
    bool Load(int keyName, QStringList& params);

private:
    CAdoConnection& Db() const;
    CAdoConnection* m_connection;
    int m_userId;
};
