/*
 * Loads and saves the server connection of Server.Dat in the configuration folder, in the "Server"
 * section of an ini file. Load starts from the struct's defaults and keeps each one whose key is
 * missing. Save keeps every other key already in the file.
 */
#include "app/ServerConfig.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QFile>

namespace {
const QString kSection = QStringLiteral("Server");
}

QString ServerConfigStruct::FilePath() {
    return CAppPaths::ConfigFile("Server.Dat");
}

bool ServerConfigStruct::FileExists() {
    return QFile::exists(FilePath());
}

ServerConfigStruct ServerConfigStruct::Load() {
    ServerConfigStruct cfg;
    CIniFile ini(FilePath());
    ini.Load();
    cfg.server = ini.GetString(kSection, "Server", cfg.server);
    cfg.user = ini.GetString(kSection, "User", cfg.user);
    // The password has no default other than empty.
    cfg.password = ini.GetString(kSection, "PW");
    cfg.port = ini.GetInt(kSection, "Port", 1344);
    cfg.mode = ini.GetInt(kSection, "Mode", 0);
    return cfg;
}

bool ServerConfigStruct::Save() const {
    CIniFile ini(FilePath());
    // The file is loaded before changing it, so sections and keys not written here survive, Mode
    // among them.
    ini.Load();
    ini.SetString(kSection, "Server", server);
    ini.SetString(kSection, "User", user);
    ini.SetString(kSection, "PW", password);
    // The port member is ignored: the file always gets 1344.
    ini.SetInt(kSection, "Port", 1344);
    return ini.Save(true);
}

QString ServerConfigStruct::LogText() const {
    return server + ';' + user + ";********";
}
