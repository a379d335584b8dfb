/*
 * Implements the void, unvoid, delete and clear verbs on print records, or on print jobs with
 * --jobs. It checks which of --id and --note the verb needs, calls the matching CPrintRecordFlow
 * method, and maps its result to an exit code: Done gives 0, Nothing 1 with a message, Refused 3
 * and Failed 1.
 */
#include "cli/RecordCommandsInternal.h"

#include "app/AppState.h"
#include "cli/CliArgs.h"
#include "print/PrintRecordFlow.h"

int RunRecordsFlow(const QString& verb, QStringList& args) {
    QString id, note;
    const bool hasId = CliArgs::TakeOption(args, "--id", id);
    const bool hasNote = CliArgs::TakeOption(args, "--note", note);
    const bool jobs = CliArgs::TakeFlag(args, "--jobs");
    if (!args.isEmpty())
        return RecordsFail("records " + verb + ": unknown arguments: " + args.join(' '), 2);
    // Clear needs --note and refuses --id; the other verbs need --id and refuse --note. "void --id
    // 5 --note X" therefore fails with 2.
    if ((verb == "clear") != hasNote || (verb != "clear") != hasId)
        return RecordsFail(verb == "clear" ? "records clear: --note NOTEID is required"
                                           : "records " + verb + ": --id N is required",
                           2);
    bool ok = true;
    // The ID is parsed only when given; text that is not a number, or a value of 0 or less, fails
    // with exit 1.
    const int record = hasId ? id.toInt(&ok) : 0;
    if (!ok || (hasId && record <= 0))
        return RecordsFail("--id takes a record number");
    CPrintRecordFlow flow(jobs ? PrintStoreKind::Jobs : PrintStoreKind::Records, &AccountConnection());
    PrintFlowResult result = PrintFlowResult::Failed;
    // Only these four verbs reach this function through RecordCommand, so the final branch is
    // clear.
    if (verb == "void")
        result = flow.Void(record);
    else if (verb == "unvoid")
        result = flow.Unvoid(record);
    else if (verb == "delete")
        result = flow.Delete(record);
    else
        result = flow.Clear(note);
    switch (result) {
    case PrintFlowResult::Done:
        return 0;
    case PrintFlowResult::Nothing:
        return RecordsFail((jobs ? "no print job " : "no print record ") + id);
    case PrintFlowResult::Refused:
        // A refusal returns 3 without printing anything here.
        return 3;
    case PrintFlowResult::Failed:
        break;
    }
    return 1;
}
