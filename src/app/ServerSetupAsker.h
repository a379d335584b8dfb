#pragma once

struct ServerConfigStruct;

// Asks the user for the server connection (the setup dialog in the workstation, a script in tests).
class IServerSetupAsker {
public:
    virtual ~IServerSetupAsker() = default;
    // False: the user cancelled.
    virtual bool AskServerSetup(ServerConfigStruct& config) = 0;
};
