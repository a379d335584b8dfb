/*
 * Lists or sets which part of a note feeds each key of its register scheme (type 0) or journal
 * scheme (type 1). The verb and options are checked first and the note must exist. The scheme
 * class and its key list are then chosen by type. Setting needs the NOTEMODIFY right and rejects
 * the whole request at the first bad pair; both verbs then print every key with its current part.
 */
#include "cli/RecordCommandsInternal.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "cli/CliArgs.h"
#include "note/NoteInfo.h"
#include "platform/Prompt.h"
#include "register/NoteAcctAssistant.h"
#include "register/NoteManageAssistant.h"

#include <QTextStream>
#include <memory>

// scheme list|set --note NOTEID --type 0|1 [KEY=PART...]: the register scheme (0) or journal scheme (1).
int RunRecordsScheme(QStringList& args, QTextStream& out) {
    // An empty argument list gives an empty verb, which falls into the usage error.
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    QString note, type;
    // List takes no pairs; set may take none, and then an empty mapping list is saved.
    if ((verb != "list" && verb != "set") || !CliArgs::TakeOption(args, "--note", note) ||
        !CliArgs::TakeOption(args, "--type", type) || (type != "0" && type != "1") ||
        (verb == "list" && !args.isEmpty()))
        return RecordsFail(
            "usage: pavlin-cli scheme list|set --account ID --note NOTEID --type 0|1 [KEY=PART...]", 2);
    CAdoConnection& db = AccountConnection();
    CNoteInfo notes(&db);
    if (!notes.NoteExists(note))
        return RecordsFail("no note " + note);
    const bool journal = type == "1";
    std::unique_ptr<CNoteRelateExtInfo> scheme;
    if (journal)
        scheme = std::make_unique<CNoteAcctAssistant>(&db);
    else
        scheme = std::make_unique<CNoteManageAssistant>(&db);
    // The key list comes from the same class as SCHEME, so validation and output match what is
    // saved.
    const QList<RelateKeyStruct>& keys = journal ? CNoteAcctAssistant::Keys() : CNoteManageAssistant::Keys();
    if (verb == "set") {
        if (!HasRight("NOTE", "NOTEMODIFY", note))
            return RecordsFail("您没有修改这张票据的权限。", 3);
        // The note's parts are read once so that each pair's part can be checked against them.
        QList<CNoteInfo::NotePartInfoStruct> parts;
        notes.GetNotePartList(note, parts);
        QList<NoteRelateStruct> mappings;
        for (const QString& pair : args) {
            const QString key = pair.section('=', 0, 0);
            const QString part = pair.section('=', 1);
            const bool known =
                std::any_of(keys.begin(), keys.end(), [&](const RelateKeyStruct& k) { return k.key == key; });
            const bool exists =
                std::any_of(parts.begin(), parts.end(),
                            [&](const CNoteInfo::NotePartInfoStruct& p) { return p.partName == part; });
            // A pair without '=' is rejected here, although KEY was taken as the whole pair;
            // nothing is saved unless every pair passes.
            if (!pair.contains('=') || !known)
                return RecordsFail("scheme set: unknown key in " + pair);
            if (!exists)
                return RecordsFail("scheme set: the note has no part " + part);
            mappings << NoteRelateStruct{part, key};
        }
        if (!scheme->Save(note, mappings))
            return RecordsFail("保存方案失败：" + scheme->ErrorText());
    }
    // Printed for both verbs, one tab-separated line per key: key, label, mapped part.
    for (const RelateKeyStruct& k : keys)
        out << k.key << '\t' << k.label << '\t' << scheme->PartForKey(note, k.key) << '\n';
    return 0;
}
