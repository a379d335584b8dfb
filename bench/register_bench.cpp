// Purchase of a number range through the register's flow (duplicate check, one transaction) against a plain
// multi-row insert of the same rows into the same table, on the embedded engine and, when PAVLIN_TEST_PG_*
// name a server, on PostgreSQL; at 100,000 and 200,000 numbers, and with preset passwords sealed.
// The flow should stay within 1.5 times the plain insert's time, and its time grow in proportion.
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "register/NoteManageInfo.h"
#include "register/NoteNumberRange.h"
#include "register/NotePurchaseFlow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int newAcct(CAdoConnection& c, const QString& name) {
    ManageAcctInfoStruct a;
    a.manageAcctName = name;
    return CNoteManageInfo(&c).AddAcct(a);
}

// The same rows as the flow stores, in multi-row statements of the same size, in one transaction.
bool insertPlain(CAdoConnection& c, int acct, const QStringList& numbers) {
    if (c.BeginTrans() != 1)
        return false;
    constexpr int chunk = 200;
    const QString now = QStringLiteral("2026-03-02 10:00:00");
    // One prepared statement for the full chunks, one for the rest.
    const auto prepare = [&](QSqlQuery& q, int n) {
        QStringList rows;
        for (int i = 0; i < n; ++i)
            rows << QStringLiteral("(?,?,?,0,?,0,0)");
        return q.prepare("INSERT INTO CN_NoteManageList (ManageAcctID,NoteNumber,PayPW,StateID,CreateDate,"
                         "IsCancel,IsPrint) VALUES " +
                         rows.join(','));
    };
    QSqlQuery full(c.Database()), rest(c.Database());
    if (!prepare(full, chunk))
        return false;
    for (int start = 0; start < numbers.size(); start += chunk) {
        const int n = std::min<int>(chunk, numbers.size() - start);
        QSqlQuery& q = n == chunk ? full : rest;
        if (n != chunk && !prepare(rest, n))
            return false;
        int b = 0;
        for (int i = start; i < start + n; ++i) {
            q.bindValue(b++, acct);
            q.bindValue(b++, numbers[i]);
            q.bindValue(b++, QString());
            q.bindValue(b++, now);
        }
        if (!q.exec())
            return false;
    }
    return c.CommitTrans();
}

double timed(const std::function<bool()>& work, bool& ok) {
    QElapsedTimer t;
    t.start();
    ok = work() && ok;
    return t.nsecsElapsed() / 1e9;
}

bool run(const char* engine, const QString& server, const QString& user, const QString& password) {
    CDbServer admin(server, user, password);
    const QString name = QStringLiteral("pavlin_register_bench_%1").arg(QCoreApplication::applicationPid());
    if (admin.DatabaseExists(name))
        admin.DropDatabase(name);
    if (!admin.CreateEmptyDatabase(name)) {
        std::printf("%s: cannot create the database: %s\n", engine, qPrintable(admin.LastError()));
        return false;
    }
    bool ok = true;
    {
        CAdoConnection c;
        c.CreateConnection();
        QString error;
        ok = admin.OpenDatabase(c, name) && CSchema::Apply(CSchema::Account, c, &error);
        RegisterContext ctx;
        ctx.connection = &c;
        ctx.userName = "bench";
        double flow100 = 0;
        for (const int n : {100000, 200000}) {
            if (!ok)
                break;
            const QString prefix = QStringLiteral("N%1-").arg(n);
            const QStringList numbers = CNoteNumberRange::Numbers(prefix, "000001", n);
            const int flowAcct = newAcct(c, prefix + "flow"), plainAcct = newAcct(c, prefix + "plain");
            const double flow = timed(
                [&] {
                    return CNotePurchaseFlow(ctx).Purchase({flowAcct, prefix, "000001", n, {}});
                },
                ok);
            const double plain = timed([&] { return insertPlain(c, plainAcct, numbers); }, ok);
            if (n == 100000)
                flow100 = flow;
            std::printf(
                "%-10s %6d numbers  flow %6.2f s  plain insert %6.2f s  ratio %.2f %s%s\n", engine, n, flow,
                plain, flow / plain, flow / plain <= 1.5 ? "(within 1.5x)" : "(OVER 1.5x)",
                n == 200000
                    ? qPrintable(
                          QStringLiteral("  time x%1 for twice the numbers").arg(flow / flow100, 0, 'f', 2))
                    : "");
        }
        if (ok) {
            const int n = 100000;
            NotePurchaseStruct p{newAcct(c, "pw"), "P", "000001", n, {}};
            for (const QString& number : CNoteNumberRange::Numbers(p.prefix, p.start, n))
                p.passwords[number] =
                    QStringLiteral("%1").arg(qHash(number) % 1000000000000ULL, 12, 10, QChar('0'));
            const double withPw = timed([&] { return CNotePurchaseFlow(ctx).Purchase(p); }, ok);
            std::printf("%-10s %6d numbers with sealed passwords  flow %6.2f s\n", engine, n, withPw);
        }
        if (!ok)
            std::printf("%s: benchmark failed: %s %s\n", engine, qPrintable(error),
                        qPrintable(c.ErrorText()));
    }
    admin.DropDatabase(name);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTemporaryDir data, home;
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    bool ok = run("sqlite", QStringLiteral("(local)"), QStringLiteral("sa"), QString());
    const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST");
    if (!host.isEmpty()) {
        const QString server =
            host + ':' + qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432"));
        ok = run("postgresql", server, qEnvironmentVariable("PAVLIN_TEST_PG_USER"),
                 qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD")) &&
             ok;
    }
    if (!ok)
        std::printf("messages: %s\n", qPrintable(prompt.Messages().join(" | ")));
    SetPrompt(nullptr);
    return ok ? 0 : 1;
}
