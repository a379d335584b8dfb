/*
 * Imports a CSV file into one class of base data, or lists that class, for a single account set.
 * The words are parsed into OptionsStruct first; connectAccount then opens the system database and
 * the account set's database and makes that set current with user 0, and runImport or runList does
 * the work. After the CStartup is built, Exit is called on both the failure path and the success
 * path. Exit codes are 0 when done, 1 when failed and 2 for a usage error.
 */
#include "cli/BasedataCommands.h"

#include "app/AppState.h"
#include "app/ServerConfig.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "app/StartupHooks.h"
#include "basedata/BaseArchive.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseFactory.h"
#include "basedata/BaseImport.h"
#include "basedata/BaseRights.h"
#include "cli/CliAccount.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {
// Always refuses server setup, so a command never stops to ask for a configuration.
class CNoAsker : public IServerSetupAsker {
public:
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};

// Zero IDs mean the option was not given; parse rejects them, so handlers always see positive IDs.
struct OptionsStruct {
    QString verb;
    int accountId = 0;
    int classId = 0;
    QString file;
};

void usage() {
    std::fprintf(stderr, "usage: pavlin-cli basedata import --account ID --class N FILE.csv\n"
                         "       pavlin-cli basedata list --account ID --class N\n");
}

// The verb comes first; the remaining words may come in any order. For example "import --class 3
// --account 1 a.csv" gives accountId 1, classId 3 and file a.csv, while "list --account 1 --class
// 3 a.csv" fails because list takes no file.
bool parse(const QStringList& args, OptionsStruct& o) {
    if (args.isEmpty())
        return false;
    o.verb = args.first();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An --account or --class with no following word falls through to the final branch because
        // it starts with "--" and fails there; a repeated option keeps its last value.
        if ((a == "--account" || a == "--class") && i + 1 < args.size()) {
            bool ok = false;
            const int value = args[++i].toInt(&ok);
            if (!ok || value <= 0)
                return false;
            (a == "--account" ? o.accountId : o.classId) = value;
        } else if (!a.startsWith("--") && o.file.isEmpty()) {
            o.file = a;
        } else {
            return false;
        }
    }
    if (o.accountId <= 0 || o.classId <= 0)
        return false;
    return (o.verb == "import" && !o.file.isEmpty()) || (o.verb == "list" && o.file.isEmpty());
}

// The command line acts as the administrator of the account set; start-up opens the system database and
// the account set's own database.
bool connectAccount(CStartup& startup, int accountId) {
    if (!ServerConfigStruct::FileExists()) {
        std::fprintf(stderr, "basedata: no server configuration; run 'pavlin-cli init' first\n");
        return false;
    }
    CNoAsker asker;
    if (startup.ReadServerConfiguration(asker) != StartupResult::Ok || !startup.LoadServerPaths() ||
        !startup.ConnectSystemDatabase())
        return false;
    // The start-up hook maps the ID to a database name; a hook that is not set, or an empty name,
    // is reported as a set that does not exist.
    const auto& hooks = StartupHooksStruct::Instance();
    const QString name = hooks.accountDatabaseName ? hooks.accountDatabaseName(accountId) : QString();
    if (name.isEmpty()) {
        std::fprintf(stderr, "basedata: account set %d does not exist\n", accountId);
        return false;
    }
    QString error;
    // The set is opened on the shared AccountConnection(), which the base-data classes below use,
    // with the same upgrades that a login applies.
    if (!OpenAccountForCommand(accountId, AccountConnection(), error)) {
        std::fprintf(stderr, "basedata: cannot open the account set's database: %s\n", qPrintable(error));
        return false;
    }
    // The account set becomes current with user 0 before any base-data class is used.
    CAppState::Instance().currentAccountID = accountId;
    CAppState::Instance().currentUserID = 0;
    return true;
}

int runImport(const OptionsStruct& o) {
    QFile file(o.file);
    // The file is opened before the rights check, so a path that cannot be read is reported first.
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "basedata: cannot read %s\n", qPrintable(o.file));
        return 1;
    }
    // The right to enter data in the class is checked before anything is read from the file.
    if (!CBaseRights::Check(CBaseRights::Input, o.classId))
        return 1;
    const BaseImportResultStruct result =
        CBaseImport().ImportCsv(o.classId, QString::fromUtf8(file.readAll()));
    QTextStream out(stdout);
    if (!result.ok) {
        std::fprintf(stderr, "basedata: %s\n", qPrintable(result.error));
        return 1;
    }
    for (const QString& line : result.rowMessages)
        out << line << '\n';
    out << "added: " << result.added << '\n';
    if (result.duplicates)
        out << "duplicates: " << result.duplicates << '\n';
    if (result.failed)
        out << "failed: " << result.failed << '\n';
    // Any failed row makes the exit code 1, even when other rows were added; duplicates are only
    // reported and do not fail the run.
    return result.failed ? 1 : 0;
}

int runList(const OptionsStruct& o) {
    BaseClassStruct info;
    // The class must exist before its default fields are ensured and its archive is created.
    if (!CBaseClass().GetClass(o.classId, info)) {
        std::fprintf(stderr, "basedata: unknown class %d\n", o.classId);
        return 1;
    }
    CBaseClass().EnsureDefaultFields(o.classId);
    const std::unique_ptr<CBaseArchive> archive = CBaseFactory::Create(o.classId);
    // The display fields are computed after EnsureDefaultFields, so the default columns are
    // present; the archive's name column is passed in as well.
    const QList<BaseFieldStruct> fields = CBaseClass().DisplayFields(o.classId, archive->NameColumn());
    QTextStream out(stdout);
    // A header line comes first, with a fixed first column and then each field's show name, all
    // separated by tabs.
    out << "类别";
    for (const BaseFieldStruct& f : fields)
        out << '\t' << f.fieldShowName;
    out << '\n';
    for (const BaseItemStruct& item : archive->ListItems(-1)) {
        // Each item line starts with its level path joined by '/', followed by the item's text for
        // each displayed field.
        out << archive->LevelPath(item.levelId).join('/');
        for (const BaseFieldStruct& f : fields)
            out << '\t' << item.Text(f.ColumnName());
        out << '\n';
    }
    return 0;
}
} // namespace

int RunBasedataCommand(const QStringList& args) {
    OptionsStruct o;
    // Any parse failure prints both synopses and exits 2 without opening anything.
    if (!parse(args, o)) {
        usage();
        return 2;
    }
    CStartup startup;
    if (!connectAccount(startup, o.accountId)) {
        startup.Exit();
        return 1;
    }
    const int rc = o.verb == "import" ? runImport(o) : runList(o);
    startup.Exit();
    return rc;
}
