/*
 * Runs month-end closing and reverse closing. Each command picks its accounts (every enabled one
 * when AcctSynClose is 1, else the ticked ones), checks each of them, and only then calls Move.
 * Move steps each account's period forward or back inside a single transaction. A refusal shows a
 * warning and returns false; success shows a message.
 */
#include "journal/AcctCloseFlow.h"

#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "platform/Prompt.h"

CAcctCloseFlow::CAcctCloseFlow(const JournalContext& context) : m_ctx(context) {}

bool CAcctCloseFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

// The enabled accounts that CAcctInfo::List returns for the type ids 0, 1 and 3.
QList<int> CAcctCloseFlow::Accounts() {
    QList<int> ids;
    for (const AcctInfoStruct& a : CAcctInfo(&m_ctx.Conn()).List(AcctInfoStruct::Enabled, {0, 1, 3}))
        ids << a.id;
    return ids;
}

bool CAcctCloseFlow::AllTickedFixed() {
    return CAcctParam(&m_ctx.Conn()).IntValue(QStringLiteral("AcctSynClose")) == 1;
}

bool CAcctCloseFlow::Close(const QList<int>& ticked) {
    CAcctParam param(&m_ctx.Conn());
    // With AcctCloseAudit set to 1, an account with unposted entries blocks the close; otherwise
    // such entries do not stop it.
    const bool mustPost = param.IntValue(QStringLiteral("AcctCloseAudit")) == 1;
    const bool together = param.IntValue(QStringLiteral("AcctSynClose")) == 1;
    const QList<int> ids = together ? Accounts() : ticked;
    if (ids.isEmpty())
        return Refuse(QStringLiteral("请选择要结账的账户。"));
    CAcctInfo info(&m_ctx.Conn());
    for (int id : ids) {
        AcctInfoStruct a;
        if (!info.Load(id, a))
            return Refuse(info.ErrorText());
        // The ledger comparison ("结账前总账必须对平") needs the ledger link, which this system has not:
        // skipped.
        const bool unposted = m_ctx.Conn().HasRows(
            "SELECT ID FROM CN_AcctBook WHERE AcctID=? AND Period=? AND AcctType<>2 AND IsAudited=0 AND "
            "IsDelete<>1",
            {id, a.period});
        if (unposted && mustPost)
            return Refuse(QStringLiteral("账户【%1】没有全部过账，不能结账。").arg(a.acctName));
        // An account at period 12 or later cannot be month-closed. The message points to the year
        // close when all accounts close together, and names the account otherwise.
        if (a.period >= 12)
            return Refuse(together ? QStringLiteral("当前已是第12期，请使用年度结账功能。")
                                   : QStringLiteral("账户【%1】已是第12期，不能继续结账。").arg(a.acctName));
        if (!m_ctx.Can(QStringLiteral("ACCTCLOSEOFF"), QString::number(id)))
            return Refuse(QStringLiteral("您没有对账户【%1】进行结账的权限。").arg(a.acctName));
    }
    // Reached only after every account has passed, so even a refusal of the last account leaves
    // all of them unclosed.
    if (!Move(ids, +1))
        return false;
    Prompt().Message(QStringLiteral("结账完成。"));
    return true;
}

bool CAcctCloseFlow::ReverseClose(const QList<int>& ticked) {
    const QList<int> ids = AllTickedFixed() ? Accounts() : ticked;
    if (ids.isEmpty())
        return Refuse(QStringLiteral("请选择要反结账的账户。"));
    CAcctInfo info(&m_ctx.Conn());
    CAcctPeriod periods(&m_ctx.Conn());
    for (int id : ids) {
        AcctInfoStruct a;
        if (!info.Load(id, a))
            return Refuse(info.ErrorText());
        // An account already at its start date's period cannot go back further. The message names
        // the account only when more than one is being reversed.
        if (a.period <= periods.PeriodOf(a.createDate.date()))
            return Refuse(
                ids.size() == 1
                    ? QStringLiteral("会计期间不能小于建账日期，无法反结账。")
                    : QStringLiteral("账户【%1】会计期间不能小于建账日期，不能继续反结账。").arg(a.acctName));
        if (!m_ctx.Can(QStringLiteral("REACCTCLOSEOFF"), QString::number(id)))
            return Refuse(QStringLiteral("您没有对账户【%1】进行反结账的权限。").arg(a.acctName));
    }
    if (!Move(ids, -1))
        return false;
    Prompt().Message(QStringLiteral("反结账完成。"));
    return true;
}

// A positive STEP moves each account forward and any other value moves it back.
bool CAcctCloseFlow::Move(const QList<int>& ids, int step) {
    CDbTransaction tx(m_ctx.Conn());
    CAcctInfo info(&m_ctx.Conn());
    // A transaction that failed to start makes ok false, so no account moves and the connection's
    // error is shown.
    bool ok = tx.IsActive();
    for (int id : ids)
        ok = ok && (step > 0 ? info.PeriodForward(id) : info.PeriodBack(id));
    if (ok && tx.Commit())
        return true;
    // Reached both when a move fails and when the commit fails.
    return Refuse(m_ctx.Conn().ErrorText());
}
