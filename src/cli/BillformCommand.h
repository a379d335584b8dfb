#pragma once

#include <QStringList>

// pavlin-cli billform ...: amount words, date texts, part lists and rendering of bill templates.
// args are the words after "billform"; prints to stdout/stderr and returns the exit code
// (0 done, 1 failed, 2 usage error).
int RunBillformCommand(const QStringList& args);
