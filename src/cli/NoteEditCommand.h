#pragma once

#include <QStringList>

class QTextStream;

// "note edit --account ID NOTEID [--rename OLD=NEW]… [--set PART:KEY=VALUE]… [--delete PART]…
//  [--size-cm W,H] [--move-cm LEFT,UP] [--yes] [--answers …] [--dry-run]" and
// "note local --account ID NOTEID on|off|list": the designer's flows without its window. ARGS start after
// "edit" or "local"; KIND is which. Exit 0 done, 1 failed, 2 usage, 3 refused by a check or an answer.
int RunNoteEditCommandWith(const QString& kind, const QStringList& args, QTextStream& out);
