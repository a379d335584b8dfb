#pragma once

#include <QStringList>

class QTextStream;

// "pavlin-cli print": fills a note from --set and prints it (or saves it) through the printing window's
// sequence in mode 0. Exit 0 printed or saved, 1 other errors, 2 usage, 3 stopped by a check or an answer,
// 4 printer error, 5 sent for approval.
int RunPrintCommand(const QStringList& args);
int RunPrintCommandWith(const QStringList& args, QTextStream& out);

// "pavlin-cli user grant": one right (and a note quota) of a user, for scripts and tests.
int RunUserGrant(QStringList args, QTextStream& out, bool revoke = false);
// "pavlin-cli user": grant here, the other user commands as they were.
int RunUserCommandOrGrant(const QStringList& args);
