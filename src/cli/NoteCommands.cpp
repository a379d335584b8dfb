/*
 * Implements the "note" command line: listing an account set's notes, importing a bill form file
 * as a note, and exporting one. "edit" and "local" are passed on to RunNoteEditCommandWith.
 * RunNoteCommandWith takes --account and the subcommand, reads the server configuration without
 * asking, connects the system database and opens the account set into its own connection for a
 * CNoteInfo. During import a CAnsweringPrompt is installed as the global prompt, so --as-new or
 * --overwrite answers the duplicate bill-id question.
 */
#include "cli/NoteCommands.h"

#include "account/AccountInfo.h"
#include "app/AppState.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "billform/Formex.h"
#include "cli/CliAccount.h"
#include "cli/NoteEditCommand.h"
#include "db/AdoConnection.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/NoteTypeInfo.h"
#include "platform/Prompt.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {
class CRefusingAsker : public IServerSetupAsker {
public:
    // Every server setup request gets false, and the configuration passed in is left untouched.
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};

// Answers the known-bill-id question as the option says; everything else goes to the console.
class CAnsweringPrompt : public IPrompt {
public:
    CAnsweringPrompt(IPrompt& inner, PromptAnswer answer) : m_inner(inner), m_answer(answer) {}
    void Message(const QString& text, const QString& caption, PromptIcon icon) override {
        m_inner.Message(text, caption, icon);
    }
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override {
        // Only YesNoCancel questions are treated as the bill-id question. Cancel, the answer when
        // no option was given, first shows a hint through the inner prompt.
        if (buttons == PromptButtons::YesNoCancel) {
            if (m_answer == PromptAnswer::Cancel)
                m_inner.Message("a note with this bill id exists: add --as-new or --overwrite", caption,
                                icon);
            return m_answer;
        }
        return m_inner.Question(text, buttons, caption, icon);
    }
    // File and folder choosers and text input return empty or false, so this prompt never asks for
    // input during import.
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    bool AskText(const QString&, const QString&, QString&, bool) override { return false; }

private:
    IPrompt& m_inner;
    PromptAnswer m_answer;
};

int usage() {
    std::fprintf(stderr, "usage: pavlin-cli note list --account ID\n"
                         "       pavlin-cli note import --account ID FILE [--folder PATH] [--type NAME] "
                         "[--as-new|--overwrite]\n"
                         "       pavlin-cli note export --account ID NOTEID FILE\n");
    // Exit code 2 is the usage code; refuse below returns 1 after printing to standard error.
    return 2;
}

int refuse(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}

// Removes the first occurrence of the name together with its value. A name given as the last
// argument stays in args and yields false.
bool takeOption(QStringList& args, const QString& name, QString& value) {
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return false;
    value = args[i + 1];
    args.remove(i, 2);
    return true;
}

int list(CNoteInfo& notes, QTextStream& out) {
    CNoteTypeInfo types(&notes.Connection());
    // Levels are walked from LevelTree(0), and each note is printed with its type name and its
    // level's path.
    QList<int> levels = notes.LevelTree(0);
    for (int level : levels) {
        const QString path = notes.LevelPath(level);
        for (const auto& n : notes.NotesOfLevel(level)) {
            CNoteTypeInfo::NoteTypeStruct type;
            types.GetType(n.noteTypeId, type);
            out << n.noteId << '\t' << n.noteName << '\t' << type.typeName << '\t' << path << '\n';
        }
    }
    return 0;
}

int import(CNoteInfo& notes, QStringList args, QTextStream& out) {
    QString folder, type;
    takeOption(args, "--folder", folder);
    const bool typed = takeOption(args, "--type", type);
    // With neither flag the answer is Cancel. With both, --overwrite wins because it is applied
    // last.
    PromptAnswer answer = PromptAnswer::Cancel;
    if (args.removeAll("--as-new") > 0)
        answer = PromptAnswer::Yes;
    if (args.removeAll("--overwrite") > 0)
        answer = PromptAnswer::No;
    if (args.size() != 1)
        return usage();
    const QString file = args.first();
    CFormex formex;
    if (!CNoteImportFlow::CheckFile(file, formex))
        return 1;
    CNoteImportFlow flow(notes, 0);
    NoteImportStruct item;
    item.path = file;
    // An empty folder is passed as it is. A negative level is a failure, reported with the
    // connection's error text.
    item.levelId = notes.LevelOfPath(folder, true);
    if (item.levelId < 0)
        return refuse(notes.Connection().ErrorText());
    item.noteTypeId =
        typed ? CNoteTypeInfo(&notes.Connection()).TypeID(type) : flow.ProposedTypeID(formex.BillName());
    if (typed && item.noteTypeId == 0)
        return refuse("no note type " + type);
    item.imgTypeId = flow.ProposedStyleImage(item.noteTypeId);
    IPrompt& console = Prompt();
    CAnsweringPrompt answering(console, answer);
    // The answering prompt lives on this stack frame, so the console prompt is restored right
    // after Import, before any return.
    SetPrompt(&answering);
    const QString noteId = flow.Import(item);
    SetPrompt(&console);
    if (noteId.isEmpty())
        return 1;
    out << noteId << '\n';
    return 0;
}

int exportNote(CNoteInfo& notes, const QStringList& args) {
    if (args.size() != 2)
        return usage();
    if (!notes.NoteExists(args[0]))
        return refuse("no note " + args[0]);
    return CNoteImportFlow(notes, 0).Export(args[0], args[1]) ? 0 : 1;
}
} // namespace

int RunNoteCommandWith(const QStringList& arguments, QTextStream& out) {
    // edit and local skip the --account handling below and receive the remaining arguments.
    if (!arguments.isEmpty() && (arguments[0] == "edit" || arguments[0] == "local"))
        return RunNoteEditCommandWith(arguments[0], arguments.mid(1), out);
    QStringList args = arguments;
    QString account;
    // --account may appear anywhere; it is removed before the subcommand is taken from the front.
    if (args.isEmpty() || !takeOption(args, "--account", account))
        return usage();
    const QString command = args.takeFirst();
    if (command != "list" && command != "import" && command != "export")
        return usage();
    if (!ServerConfigStruct::FileExists())
        return refuse("no server configuration; run 'pavlin-cli init' first");
    CStartup startup;
    CRefusingAsker asker;
    // A failure here returns without startup.Exit. Every path past this point closes the
    // connection and exits startup below.
    if (startup.ReadServerConfiguration(asker) != StartupResult::Ok || !startup.LoadServerPaths() ||
        !startup.ConnectSystemDatabase())
        return 1;
    bool ok = false;
    const int id = account.toInt(&ok);
    AccountStruct set;
    CAdoConnection connection;
    QString error;
    int code = 1;
    // The ID must be a positive number, and any result other than 0 from GetAccount counts as an
    // unknown account set.
    if (!ok || id <= 0 || CAccountInfo().GetAccount(id, set) != 0)
        refuse("no account set " + account);
    else if (!OpenAccountForCommand(id, connection, error))
        refuse(error);
    else {
        CNoteInfo notes(&connection);
        code = command == "list"     ? list(notes, out)
               : command == "import" ? import(notes, args, out)
                                     : exportNote(notes, args);
    }
    connection.Close();
    startup.Exit();
    return code;
}

int RunNoteCommand(const QStringList& args) {
    // Output goes through a QTextStream on stdout, flushed before returning so buffered text is
    // not lost.
    QTextStream out(stdout);
    const int code = RunNoteCommandWith(args, out);
    out.flush();
    return code;
}
