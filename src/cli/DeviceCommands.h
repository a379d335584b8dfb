#pragma once

#include <QStringList>

// "device …": the payment-password devices on the command line (see the usage text).
int RunDeviceCommand(const QStringList& args);
// "device simulate …": a JR device on a pseudo-terminal until SIGTERM or the given number of exchanges.
int RunDeviceSimulate(QStringList args);
