/*
 * Runs the journal commands on selected entries. Each method loads the entries through
 * CAcctBookInfo and checks the context's per-account rights and the account's frozen state through
 * CAcctInfo. It asks or reports through Prompt, and only then writes. Refuse shows a warning and
 * returns false, so int-returning methods fold it into their own failure value with the comma
 * operator. Post and CancelLinked run their writes in a CDbTransaction and commit only when every
 * step succeeded, while Delete commits entry by entry.
 */
#include "journal/AcctBookFlow.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "platform/Prompt.h"

#include "register/RegisterSeams.h"
#include <QSet>

// Keeps its own copy of the context; m_ctx.Conn() supplies the connection every helper below uses.
CAcctBookFlow::CAcctBookFlow(const JournalContext& context) : m_ctx(context) {}

// Always returns false, so `return Refuse(text)` both reports and refuses; `return Refuse(text),
// 0` does the same where the failure value is a number.
bool CAcctBookFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

// Marks the entry deleted (IsDelete) instead of removing it, marks each linked note-management row
// canceled and cancels each print record through the registered seam. The && chain stops at the
// first failed step, and Commit is only tried when all of them succeeded.
bool CAcctBookFlow::CancelLinked(int id, const QList<int>& manageIds, const QList<int>& printIds) {
    CDbTransaction tx(m_ctx.Conn());
    bool ok = tx.IsActive() && CAcctBookInfo(&m_ctx.Conn()).SetDeleted(id, true);
    for (int manageId : manageIds)
        ok = ok && m_ctx.Conn().Execute("UPDATE CN_NoteManageList SET IsCancel=1 WHERE ID=?", {manageId});
    // The seam is fetched once; when it is empty and there are print IDs, ok turns false at the
    // first one and nothing is committed.
    const auto& cancelPrint = CRegisterSeams::CancelPrintRecord();
    for (int printId : printIds)
        ok = ok && cancelPrint && cancelPrint(printId, true);
    return ok && tx.Commit();
}

// Two passes: the first checks that every ID loads and that the user holds ACCTBOOKDEL on its
// account, refusing the whole selection at the first failure; the second deletes.
int CAcctBookFlow::Delete(const QList<int>& ids) {
    CAcctBookInfo book(&m_ctx.Conn());
    for (int id : ids) {
        AcctBookStruct e;
        if (!book.Load(id, e))
            return Refuse(book.ErrorText()), 0;
        if (!m_ctx.Can(QStringLiteral("ACCTBOOKDEL"), QString::number(e.acctId)))
            return Refuse(QStringLiteral("您没有删除的权限。")), 0;
    }
    // Only a single selection is checked for changeability and confirmed up front; with several,
    // entries that may not change are skipped in the loop and counted in the closing report.
    if (ids.size() == 1) {
        if (!book.MayChange(ids.first()))
            return Refuse(QStringLiteral("不能删除已过账、对账或冲账的账目。")), 0;
        if (Prompt().Question(QStringLiteral("确定删除？"), PromptButtons::YesNo) != PromptAnswer::Yes)
            return 0;
    }
    // The linkage lookups run only when CN_NoteLinkage exists; otherwise every entry counts as
    // unlinked and is removed outright.
    const bool hasLinks = m_ctx.Conn().TableExists(QStringLiteral("CN_NoteLinkage"));
    int done = 0;
    for (int id : ids) {
        if (!book.MayChange(id))
            continue;
        // Lists the positive IDs in COLUMN of the linkage rows pointing at this entry; the column
        // name is one of two literals and is put into the text with arg because it cannot be a
        // bound parameter.
        auto linked = [&](const char* column) {
            if (!hasLinks)
                return QList<int>();
            return ReadRows(&m_ctx.Conn(),
                            QStringLiteral("SELECT %1 FROM CN_NoteLinkage WHERE AcctBookID=? AND %1>0")
                                .arg(QLatin1String(column)),
                            {id}, [](const CAdoRecordSet& rs) { return rs.Value(0).toInt(); });
        };
        const QList<int> manageIds = linked("ManageID"), printIds = linked("PrintInfoID");
        bool ok = false;
        // Unlinked entries are removed together with their linkage and pair rows; linked ones are
        // kept as deleted and their linked records canceled, after a message naming which kinds
        // will be canceled.
        if (manageIds.isEmpty() && printIds.isEmpty()) {
            ok = book.Remove(id);
        } else {
            Prompt().Message(!manageIds.isEmpty() && !printIds.isEmpty()
                                 ? QStringLiteral("删除日记账将自动作废关联的票据管理记录与票据打印记录。")
                             : manageIds.isEmpty()
                                 ? QStringLiteral("删除日记账将自动作废关联的票据打印记录。")
                                 : QStringLiteral("删除日记账将自动作废关联的票据管理记录。"));
            ok = CancelLinked(id, manageIds, printIds);
        }
        // A failure stops the loop; entries handled before it stay deleted, and their count is
        // returned.
        if (!ok)
            return Refuse(m_ctx.Conn().ErrorText()), done;
        ++done;
    }
    // For example, 5 IDs of which 2 are posted: done is 3, and the report says 3 deleted and 2
    // not.
    if (ids.size() > 1)
        Prompt().Message(
            QStringLiteral("共删除账目%1条，由于已过账、对账、冲账的账目不能被删除，有%2条未能删除。")
                .arg(done)
                .arg(ids.size() - done));
    return done;
}

// Checks in order: the account must load, then the edit right, then not frozen; the first failing
// check is reported.
bool CAcctBookFlow::MayChangeIn(int acctId, const QString& frozen) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(acctId)))
        return Refuse(QStringLiteral("您没有编辑该账户的权限。"));
    if (a.isFreeze)
        return Refuse(frozen);
    return true;
}

// Stops at the first entry that does not load and returns an empty list after reporting, so
// callers compare the size with the IDs to detect it.
QList<AcctBookStruct> CAcctBookFlow::Entries(const QList<int>& ids) {
    QList<AcctBookStruct> out;
    CAcctBookInfo book(&m_ctx.Conn());
    for (int id : ids) {
        AcctBookStruct e;
        if (!book.Load(id, e))
            return Refuse(book.ErrorText()), QList<AcctBookStruct>();
        out << e;
    }
    return out;
}

// A failed load has already been reported, so it only gives -1 here.
int CAcctBookFlow::Post(const QList<int>& ids, bool post) {
    const QList<AcctBookStruct> entries = Entries(ids);
    if (entries.size() != ids.size())
        return -1;
    // The rights are per account.
    for (const AcctBookStruct& e : entries) {
        if (!m_ctx.Can(post ? QStringLiteral("ACCTAUDIT") : QStringLiteral("ACCTUNAUDIT"),
                       QString::number(e.acctId)))
            return Refuse(post ? QStringLiteral("您没有过账的权限。")
                               : QStringLiteral("您没有取消过账的权限。")),
                   -1;
    }
    // All SetAudited calls share one transaction, so either every entry changes or none; unposting
    // stores no auditor.
    CAcctBookInfo book(&m_ctx.Conn());
    CDbTransaction tx(m_ctx.Conn());
    bool ok = tx.IsActive();
    for (int id : ids)
        ok = ok && book.SetAudited(id, post, m_ctx.userName);
    if (!ok || !tx.Commit())
        return Refuse(m_ctx.Conn().ErrorText()), -1;
    // The count is the number of IDs given, whatever state each entry had before.
    return int(ids.size());
}

// Checks run in order: the entry loads, then the account's right and frozen state, then the entry
// itself is unchanged, then the date.
int CAcctBookFlow::Reverse(int id, const QDate& date, const QString& text) {
    CAcctBookInfo book(&m_ctx.Conn());
    AcctBookStruct e;
    if (!book.Load(id, e))
        return Refuse(book.ErrorText()), 0;
    if (!MayChangeIn(e.acctId, QStringLiteral("账户已经冻结。")))
        return 0;
    if (!book.MayChange(id))
        return Refuse(QStringLiteral("不能冲销已过账、对账或冲账的账目。")), 0;
    AcctInfoStruct a;
    // The account is loaded again for its creation date and current period; MayChangeIn has
    // already shown that it loads.
    CAcctInfo(&m_ctx.Conn()).Load(e.acctId, a);
    const int period = CAcctPeriod(&m_ctx.Conn()).PeriodOf(date);
    // The date must be valid, on or after the account's creation day, inside a known period
    // (PeriodOf gives 0 for none), and not before the account's current period. For example, with
    // the account in period 3, a date in period 2 is refused.
    if (!date.isValid() || date < a.createDate.date() || period == 0 || period < a.period)
        return Refuse(QStringLiteral("冲账日期不在账户“%1”未结账的会计期间内。").arg(a.acctName)), 0;
    // CAcctBookInfo::Reverse repeats the changeability check; a result of 0 or less is reported
    // with the book's error text and passed back.
    const int r = book.Reverse(id, date, text, m_ctx.userName);
    if (r <= 0)
        Refuse(book.ErrorText());
    return r;
}

// Either entry of a reversal may be given; only the given entry's account is checked for right and
// frozen state.
bool CAcctBookFlow::CancelReversal(int id) {
    CAcctBookInfo book(&m_ctx.Conn());
    AcctBookStruct e;
    if (!book.Load(id, e))
        return Refuse(book.ErrorText());
    if (!MayChangeIn(e.acctId, QStringLiteral("账户已经冻结。")))
        return false;
    // Through the ||, a failure reports the book's error and returns false.
    return book.CancelReversal(id) || Refuse(book.ErrorText());
}

// Every entry gets the same timestamp, sent as text, in one batch; a failure shows the
// connection's error.
bool CAcctBookFlow::SetInOut(const QList<int>& ids, const QDateTime& when) {
    QList<SqlStatement> batch;
    for (int id : ids)
        batch << SqlStatement("UPDATE CN_AcctBook SET InOutDate=? WHERE ID=?",
                              {when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), id});
    if (!m_ctx.Conn().ExecuteBatch(batch))
        return Refuse(m_ctx.Conn().ErrorText());
    Prompt().Message(QStringLiteral("设置出入账时间成功"));
    return true;
}

// Refused with -1 when the WhoCashSign parameter, trimmed and upper-cased, starts with GL; for
// example " gl " matches.
int CAcctBookFlow::Sign(const QList<int>& ids) {
    if (CAcctParam(&m_ctx.Conn()).Value(QStringLiteral("WhoCashSign")).trimmed().toUpper().startsWith("GL"))
        return Refuse(QStringLiteral(
                   "当前选择了“出纳签字”功能在总账中进行，所以不能在出纳管理中进行此操作了。")),
               -1;
    QList<SqlStatement> batch;
    for (int id : ids)
        batch << SqlStatement("UPDATE CN_AcctBook SET IsCashSign=1 WHERE ID=?", {id});
    if (!m_ctx.Conn().ExecuteBatch(batch))
        return Refuse(m_ctx.Conn().ErrorText()), -1;
    return int(ids.size());
}

// For a transfer, the candidates are the other enabled bank accounts. Otherwise a cash account
// pairs with enabled bank accounts and a bank account with enabled cash accounts, and any other
// type gets none. An empty result is reported but still returned, so callers test isEmpty.
QList<int> CAcctBookFlow::PairTargets(int acctId, bool transfer) {
    CAcctInfo accts(&m_ctx.Conn());
    AcctInfoStruct a;
    QList<int> out;
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText()), out;
    if (transfer) {
        for (const AcctInfoStruct& o : accts.OtherEnabledBanks(acctId))
            out << o.id;
    } else if (a.acctType == AcctInfoStruct::Cash || a.acctType == AcctInfoStruct::Bank) {
        const int otherType =
            a.acctType == AcctInfoStruct::Cash ? AcctInfoStruct::Bank : AcctInfoStruct::Cash;
        for (const AcctInfoStruct& o : accts.List(AcctInfoStruct::Enabled, {otherType}))
            out << o.id;
    }
    if (out.isEmpty())
        Refuse(transfer ? QStringLiteral("请先设置转账账户。") : QStringLiteral("请先设置存取款账户。"));
    return out;
}

// The first account goes through MayChangeIn; the second repeats the same checks inline with its
// own right message, and both use the same frozen text.
bool CAcctBookFlow::MayPair(int acctId, int otherAcctId) {
    const QString frozen = QStringLiteral("账户已经冻结，不能转账。");
    if (!MayChangeIn(acctId, frozen))
        return false;
    AcctInfoStruct other;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(otherAcctId, other))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(otherAcctId)))
        return Refuse(QStringLiteral("您没有编辑所选择账户的权限。"));
    if (other.isFreeze)
        return Refuse(frozen);
    return true;
}

// modify is reset first so that every refusal leaves it false.
bool CAcctBookFlow::MayMakeVoucher(const QList<int>& ids, bool& modify) {
    modify = false;
    const QList<AcctBookStruct> entries = Entries(ids);
    // An empty selection is refused without a message.
    if (entries.isEmpty() || entries.size() != ids.size())
        return false;
    CAcctInfo accts(&m_ctx.Conn());
    // Account checks come before the source checks, so a missing right or subject is reported even
    // when the entry's source would refuse it too.
    for (const AcctBookStruct& e : entries) {
        AcctInfoStruct a;
        if (!accts.Load(e.acctId, a))
            return Refuse(accts.ErrorText());
        if (!m_ctx.Can(QStringLiteral("ACCTREGVOUCH"), QString::number(e.acctId)))
            return Refuse(QStringLiteral("您没有该账户“%1”制单的权限，所以不能制单").arg(a.acctName));
        if (a.subjectCode.trimmed().isEmpty())
            return Refuse(QStringLiteral("“%1”账户没有指定科目，不能进行制单。").arg(a.acctName));
    }
    for (const AcctBookStruct& e : entries) {
        if (e.sourceType == AcctBookStruct::PaymentForm)
            return Refuse(QStringLiteral("选中的日记账为从“付款单”支付的日记账，不能进行制单。"));
        if (e.sourceType == AcctBookStruct::Requisition)
            return Refuse(QStringLiteral("选中的日记账为从“付款申请单”支付的日记账，不能进行制单。"));
        if (e.sourceType == AcctBookStruct::Ledger)
            return Refuse(QStringLiteral("选中的日记账为从总账引入的，不能再进行制单了。"));
    }
    // Counts the entries already made into a voucher and collects their voucher numbers. With
    // three selected and two made: refused as mixed. With all three made under numbers A, A and B:
    // refused as different vouchers. With all three under A: the user is asked whether to modify.
    int made = 0;
    QSet<QString> numbers;
    for (const AcctBookStruct& e : entries) {
        if (e.isRegGLVouch) {
            ++made;
            numbers.insert(e.vouchOutSignNum);
        }
    }
    if (made > 0 && made < entries.size())
        return Refuse(QStringLiteral("您所选的账目中有的已经制过单，无法再次制单！"));
    if (made > 0 && numbers.size() > 1)
        return Refuse(QStringLiteral("您所选的账目已经制过单且凭证号不同，无法再次制单！"));
    if (made > 0) {
        if (Prompt().Question(QStringLiteral("您所选的账目已经制过单，是否要修改？"), PromptButtons::YesNo) !=
            PromptAnswer::Yes)
            return false;
        modify = true;
    }
    // The counter subject is checked last, after the modify question.
    for (const AcctBookStruct& e : entries) {
        if (e.glSubjectCode.trimmed().isEmpty())
            return Refuse(QStringLiteral("对方科目必须选择!"));
    }
    return true;
}
