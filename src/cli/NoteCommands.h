#pragma once

#include <QStringList>

class QTextStream;

// "note list --account ID", "note import --account ID FILE [--folder PATH] [--type NAME]
// [--as-new|--overwrite]", "note export --account ID NOTEID FILE".
int RunNoteCommand(const QStringList& args);
// The same, printing to OUT (for tests).
int RunNoteCommandWith(const QStringList& args, QTextStream& out);
