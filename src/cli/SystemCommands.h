#pragma once

#include <QStringList>

// pavlin-cli init [--server S] [--user U] [--password-stdin]
int RunInitCommand(const QStringList& args);
// pavlin-cli status
int RunStatusCommand(const QStringList& args);
