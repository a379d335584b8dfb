#pragma once

#include <QStringList>

// pavlin-cli basedata import --account ID --class N FILE.csv
// pavlin-cli basedata list --account ID --class N
int RunBasedataCommand(const QStringList& args);
