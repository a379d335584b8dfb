#pragma once

#include <QStringList>

class QTextStream;

// pavlin-cli records query|union|show|void|unvoid|delete|clear --account ID …
// Exit 0 done, 1 bad input or failed, 2 usage, 3 refused (a right, a check or an answer).
int RunRecordsCommand(const QStringList& args);
// The same, writing what standard output would get to OUT; questions are answered as the options say.
int RunRecordsCommandWith(const QStringList& args, QTextStream& out);
// PASSWORDIN: where --password-stdin reads the password.
int RunRecordsCommandWith(const QStringList& args, QTextStream& out, QTextStream* passwordIn);
// pavlin-cli scheme list|set --account ID --note NOTEID --type 0|1 [KEY=PART...]: a note's register (0) or
// journal (1) scheme; the same options and exit codes.
int RunSchemeCommand(const QStringList& args);
