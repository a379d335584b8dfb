/*
 * Builds a database server from the configuration held in the application state each time it is
 * called.
 */
#include "app/ConfiguredServer.h"

#include "app/AppState.h"

CDbServer ConfiguredServer() {
    const ServerConfigStruct& cfg = CAppState::Instance().serverConfig;
    return CDbServer(cfg.server, cfg.user, cfg.password, cfg.Integrated());
}
