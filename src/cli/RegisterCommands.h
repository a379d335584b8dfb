#pragma once

#include <QStringList>

class QTextStream;

// "register …": the note register on the command line (see the usage text).
int RunRegisterCommand(const QStringList& args);
// The same, printing to OUT (for tests).
int RunRegisterCommandWith(const QStringList& args, QTextStream& out);
