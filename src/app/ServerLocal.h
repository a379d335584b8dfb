#pragma once

#include <QString>

// True when SERVER is this machine: "(local)", or a host name that resolves to 127.0.0.1 or to the address
// of this machine's own host name. Only the host part counts ("host\instance", "host:port", "host,port").
bool IsServerLocal(const QString& server);
// The configured server of this run.
bool IsServerLocal();
// The host part of a server text, upper-cased.
QString ServerHostPart(const QString& server);
