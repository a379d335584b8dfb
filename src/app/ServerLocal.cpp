/*
 * Decides whether a server text names this machine. ServerHostPart strips slashes and any instance
 * or port suffix and upper-cases the rest. IsServerLocal then compares the host's addresses with
 * loopback and with the addresses of this machine's own host name.
 */
#include "app/ServerLocal.h"

#include "app/AppState.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>

QString ServerHostPart(const QString& server) {
    // For "/db1/inst" the leading slash goes, the cut at the next slash leaves "db1", and the
    // result is "DB1".
    QString name = server;
    while (!name.isEmpty() && (name.front() == '\\' || name.front() == '/'))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == '\\' || name.back() == '/'))
        name.chop(1);
    const int cut = name.indexOf(QRegularExpression("[\\\\/]"));
    if (cut >= 0)
        name = name.left(cut);
    // A PostgreSQL server text may carry its port after ':' or ','; an IPv6 literal is taken whole.
    if (name.count(':') == 1 || name.contains(','))
        name = name.left(name.indexOf(QRegularExpression("[:,]")));
    return name.trimmed().toUpper();
}

namespace {
QList<QHostAddress> addressesOf(const QString& host) {
    QHostAddress literal;
    // A literal address is used as it is. Any other text needs a blocking lookup through
    // QHostInfo::fromName.
    if (literal.setAddress(host))
        return {literal};
    return QHostInfo::fromName(host).addresses();
}
} // namespace

bool IsServerLocal(const QString& server) {
    const QString host = ServerHostPart(server);
    // "(local)", in any letter case, is local without a lookup. An empty host part is never local.
    if (host == "(LOCAL)" || host.isEmpty())
        return host == "(LOCAL)";
    const QList<QHostAddress> own = addressesOf(QHostInfo::localHostName());
    // Lower-cased again for the lookup. A name that does not resolve yields no addresses and so
    // false.
    for (const QHostAddress& address : addressesOf(host.toLower())) {
        if (address.isLoopback() || own.contains(address))
            return true;
    }
    return false;
}

bool IsServerLocal() {
    return IsServerLocal(CAppState::Instance().serverConfig.server);
}
