#pragma once

#include "journal/JournalContext.h"

#include <QDate>
#include <QStringList>

class QTextStream;

// What every "journal" subcommand works with: its remaining arguments, the user's context and the output.
// Results follow the tool's exit codes: 0 done, 1 failed, 2 usage, 3 refused by a check or an answer.
struct JournalCliStruct {
    QStringList args;
    JournalContext ctx;
    QTextStream& out;
    // Whether an error (not a refusal) was shown.
    std::function<bool()> showedError;

    static constexpr int kDone = 0, kFailed = 1, kUsage = 2, kRefused = 3;
    int Result(bool done) const { return done ? kDone : (showedError() ? kFailed : kRefused); }
    // "--NAME VALUE" taken out of the arguments; empty when absent.
    QString Take(const QString& name);
    // An account given by ID or by name (0 when there is none such, told on standard error).
    int Acct(const QString& text);
    // The remaining arguments as entry IDs; false when one is not a number.
    bool Ids(QList<int>& ids);
};

// A date as "YYYY-MM-DD"; invalid otherwise.
QDate JournalCliDate(const QString& text);

int JournalAccountCommand(JournalCliStruct& c);
int JournalItemCommand(JournalCliStruct& c);
int JournalParamCommand(JournalCliStruct& c);
int JournalPeriodCommand(JournalCliStruct& c);
int JournalCloseCommand(JournalCliStruct& c);
int JournalAddCommand(JournalCliStruct& c, const QString& pairKind);
int JournalListCommand(JournalCliStruct& c);
int JournalEntriesCommand(JournalCliStruct& c, const QString& command);
int JournalImportCommand(JournalCliStruct& c);
int JournalCashCountCommand(JournalCliStruct& c);
