#pragma once

#include <QStringList>

class QTextStream;

// "reconcile …": bank statements and reconciliation on the command line (see the usage text).
int RunReconcileCommand(const QStringList& args);
// The same, printing to OUT.
int RunReconcileCommandWith(const QStringList& args, QTextStream& out);
