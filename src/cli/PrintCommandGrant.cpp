/*
 * Adds or removes one access right of a user by rewriting its CN_ACL rows, and routes the user
 * command between this and the other user commands. RunUserGrant opens the account session first.
 * It then reads the right either as MODULE:FUNCTION or as positional words and resolves the user,
 * module and function ids. Finally it deletes the matching rows and, for a grant, inserts them
 * again, all in one batch.
 */
#include "account/ACLInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "cli/AccountCommands.h"
#include "cli/CliArgs.h"
#include "cli/PrintCommand.h"
#include "cli/RegisterCliSession.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QTextStream>
#include <cstdio>

namespace {
int grantUsage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli user grant|revoke --account ID --name N --right MODULE:FUNCTION [--note NOTEID]\n"
        "                                   [--limit X]\n"
        "       pavlin-cli user grant|revoke --account ID --name N MODULE FUNCTION [RESOURCE] [--limit X]\n"
        "  without a note (resource) the right holds for every note (and for the function itself);\n"
        "  --limit sets the note amount limit of NOTE:NOTELIMIT (-1 none); revoke takes no limit\n");
    return 2;
}
int refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Error);
    return 1;
}
} // namespace

// Grants (or, with REVOKE, takes away) one right of one user: the rows for the note, or without a note the
// function's own row and the every-note row.
int RunUserGrant(QStringList args, QTextStream& out, bool revoke) {
    QString name, right, note, limitText;
    CRegisterCliSession session; // the account set of --account, as the administrator
    bool badUsage = false;
    if (!session.Open(args, badUsage))
        return badUsage ? grantUsage() : 1;
    CliArgs::TakeOption(args, "--name", name);
    CliArgs::TakeOption(args, "--right", right);
    CliArgs::TakeOption(args, "--note", note);
    const bool hasLimit = CliArgs::TakeOption(args, "--limit", limitText);
    // The positional form: MODULE FUNCTION [RESOURCE].
    if (right.isEmpty() && note.isEmpty() && (args.size() == 2 || args.size() == 3)) {
        right = args[0] + ':' + args[1];
        note = args.value(2);
        args.clear();
    }
    bool ok = true;
    // Without --limit the stored AccCtrl is 1. A non-numeric limit clears ok, which leads to the
    // usage text.
    const double limit = hasLimit ? limitText.toDouble(&ok) : 1;
    // The right needs exactly one colon, so "NOTE" and "A:B:C" are both usage errors.
    if (!args.isEmpty() || !ok || (revoke && hasLimit) || name.isEmpty() || right.count(':') != 1)
        return grantUsage();
    CAdoConnection& connection = AccountConnection();
    const int userId = CUserInfo(&connection).FindUser(name);
    if (userId <= 0)
        return refuse(QStringLiteral("没有用户“%1”。").arg(name));
    CACLInfo acl(&connection);
    const int moduleId = acl.ModuleID(right.section(':', 0, 0));
    const int functionId = moduleId > 0 ? acl.FunctionID(moduleId, right.section(':', 1)) : 0;
    if (functionId <= 0)
        return refuse(QStringLiteral("没有权限“%1”。").arg(right));
    // Without a note the right is written twice: once for the empty resource, which is the
    // function's own row, and once for "-1", the every-note row.
    const QStringList resources =
        note.isEmpty() ? QStringList{QString(), QStringLiteral("-1")} : QStringList{note};
    QList<SqlStatement> batch;
    for (const QString& resource : resources) {
        // Deleting first makes a grant replace an existing row instead of adding a duplicate.
        // COALESCE lets a NULL resource match the empty one.
        batch << SqlStatement("DELETE FROM CN_ACL WHERE UserID=? AND ModuleID=? AND SubModuleID=? AND "
                              "COALESCE(KernelResID,'')=?",
                              {userId, moduleId, functionId, resource});
        if (!revoke)
            batch << SqlStatement(
                "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResTypeID,KernelResID,AccCtrl,Type) "
                "VALUES (?,?,?,0,?,?,0)",
                {userId, moduleId, functionId, resource, limit});
    }
    // On failure the connection's error text is shown and the exit code is 1.
    if (!connection.ExecuteBatch(batch))
        return refuse(connection.ErrorText());
    out << (revoke ? "revoked " : "granted ") << right << '\n';
    return 0;
}

// Only a first word of grant or revoke is handled here. Anything else, including no words at all,
// goes to RunUserCommand unchanged.
int RunUserCommandOrGrant(const QStringList& args) {
    const bool revoke = !args.isEmpty() && args.first() == QLatin1String("revoke");
    if (args.isEmpty() || (args.first() != QLatin1String("grant") && !revoke))
        return RunUserCommand(args);
    QTextStream out(stdout);
    const int code = RunUserGrant(args.mid(1), out, revoke);
    out.flush();
    return code;
}
