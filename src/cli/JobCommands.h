#pragma once

#include <QStringList>

class QTextStream;

// "pavlin-cli job": print jobs of a note. add, import, list, approve, reject, print, delete, clear; see
// the usage text for options and exit codes.
int RunJobCommand(const QStringList& args);
int RunJobCommandWith(const QStringList& args, QTextStream& out);
