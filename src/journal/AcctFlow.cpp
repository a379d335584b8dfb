/*
 * Carries out the account maintenance commands (save, enable, pause, empty, delete, freeze,
 * unfreeze) and adds opening unreconciled items. Each command loads the stored account, checks
 * rights and state in a fixed order, and stops at the first refusal. Refuse shows a warning and
 * returns false, and Done shows a message and returns true, so `x || Refuse(...)` makes a failure
 * report itself. Storage goes through CAcctInfo and CAcctPeriod, and settings come from
 * CAcctParam.
 */
#include "journal/AcctFlow.h"

#include "db/AdoConnection.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "platform/Prompt.h"

CAcctFlow::CAcctFlow(const JournalContext& context) : m_ctx(context) {}

bool CAcctFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

bool CAcctFlow::Done(const QString& text) {
    Prompt().Message(text);
    return true;
}

// False only after CAcctInfo's error has been shown, so callers just return on false.
bool CAcctFlow::Load(int id, AcctInfoStruct& acct) {
    CAcctInfo info(&m_ctx.Conn());
    return info.Load(id, acct) || Refuse(info.ErrorText());
}

// ACCTMANAGE is checked without an account id, unlike ACCTBOOKDEL in Empty, which names the
// account.
bool CAcctFlow::MayMaintain() {
    return m_ctx.Can(QStringLiteral("ACCTMANAGE")) || Refuse(QStringLiteral("您没有维护账户的权限。"));
}

// Local means the account's currency id equals the user's NaturalCur setting; an account with
// currencyId 0 counts as local only when that setting also reads 0.
bool CAcctFlow::IsLocal(const AcctInfoStruct& acct) {
    return acct.currencyId == CAcctParam(&m_ctx.Conn(), m_ctx.userId).IntValue(QStringLiteral("NaturalCur"));
}

// The checks run in this order: name present, name unique, custom rules present when a
// second-level subject is set, each rule complete, bank number unique, start date valid. A match
// found on the account's own id is ignored, so re-saving an account with unchanged fields passes.
bool CAcctFlow::CheckFields(const AcctInfoStruct& acct) {
    CAcctInfo info(&m_ctx.Conn());
    if (acct.acctName.trimmed().isEmpty())
        return Refuse(QStringLiteral("请输入账户名称。"));
    const int sameName = info.FindByName(acct.acctName.trimmed());
    if (sameName != 0 && sameName != acct.id)
        return Refuse(QStringLiteral("账户名称重复，请先修改账户名称。"));
    if (!acct.subject2ndClass.isEmpty() && acct.customRules.isEmpty())
        return Refuse(QStringLiteral("选择二级科目必须先进行自定义项目设置。"));
    for (const AcctCustomRuleStruct& r : acct.customRules) {
        if (r.classId <= 0 || r.fieldId <= 0)
            return Refuse(QStringLiteral("如果选择了启用自定义项，则必须选择“关联自定义数据”和“数据字段”"));
    }
    const int sameNumber = info.FindByBankAcct(acct.bankAcct.trimmed());
    if (sameNumber != 0 && sameNumber != acct.id)
        return Refuse(QStringLiteral("银行账号重复，请先修改银行账号。"));
    if (!acct.createDate.isValid())
        return Refuse(QStringLiteral("请输入建账日期。"));
    return true;
}

bool CAcctFlow::Save(AcctInfoStruct& acct) {
    if (!MayMaintain())
        return false;
    CAcctInfo info(&m_ctx.Conn());
    AcctInfoStruct stored;
    // For an existing account the stored copy is needed twice: to refuse a frozen account and to
    // compare start dates.
    if (acct.id != 0) {
        if (!Load(acct.id, stored))
            return false;
        if (stored.isFreeze)
            return Refuse(QStringLiteral("账户已冻结，不能编辑。"));
    }
    // Trimming before the checks makes " Cash" and "Cash" the same name, and the stored values
    // carry no surrounding spaces.
    acct.acctName = acct.acctName.trimmed();
    acct.bankAcct = acct.bankAcct.trimmed();
    if (!CheckFields(acct))
        return false;
    // Only the date part is compared; the start date may change only while the account has no
    // journal entries.
    if (acct.id != 0 && stored.createDate.date() != acct.createDate.date() && info.HasEntries(acct.id))
        return Refuse(QStringLiteral("账户已有日记账，不能修改建账日期。"));
    // For a local-currency account the foreign opening figures are overwritten with the local
    // ones; for example, preBalance 500 makes fPreBalance 500.
    if (IsLocal(acct)) {
        acct.fPreBalance = acct.preBalance;
        acct.fPreDebit = acct.preDebit;
        acct.fPreCredit = acct.preCredit;
        acct.fPreBankBalance = acct.preBankBalance;
    }
    if (acct.id == 0) {
        if (acct.creator.isEmpty())
            acct.creator = m_ctx.userName;
        // A new account counts as added only when Add returns an id above 0. The creator is filled
        // with the current user only when the caller left it empty.
        return info.Add(acct) > 0 || Refuse(info.ErrorText());
    }
    return info.Update(acct) || Refuse(info.ErrorText());
}

bool CAcctFlow::Enable(int id) {
    AcctInfoStruct acct;
    if (!MayMaintain() || !Load(id, acct))
        return false;
    CAcctInfo info(&m_ctx.Conn());
    // BankBillConverse and the local flag are passed on, and OpeningBalanced decides what balanced
    // means.
    const bool bankCredit = CAcctParam(&m_ctx.Conn()).IntValue(QStringLiteral("BankBillConverse")) == 1;
    if (!info.OpeningBalanced(acct, IsLocal(acct), bankCredit))
        return Refuse(QStringLiteral("账户期初不平衡，请先设置期初余额和未达账项。"));
    // This check comes after the balance check, so an already enabled but unbalanced account gets
    // the balance message.
    if (acct.isUsed == AcctInfoStruct::Enabled)
        return Refuse(QStringLiteral("账户已经启用。"));
    // The first enabling puts the account into the period of its start date; a paused one keeps its own.
    CAcctPeriod periods(&m_ctx.Conn());
    // The context year's natural periods are created first; a year of 0 or less skips this step.
    if (m_ctx.year > 0 && !periods.CreateNatural(m_ctx.year))
        return Refuse(periods.ErrorText());
    // An account never enabled (period 0) gets the period PeriodOf gives for its start date, while
    // a paused account at period 5 resumes at 5.
    const int period = acct.period == 0 ? periods.PeriodOf(acct.createDate.date()) : acct.period;
    if (!info.SetUsage(id, AcctInfoStruct::Enabled, period))
        return Refuse(info.ErrorText());
    return Done(QStringLiteral("启用账户完成。"));
}

bool CAcctFlow::Pause(int id) {
    AcctInfoStruct acct;
    if (!MayMaintain() || !Load(id, acct))
        return false;
    if (acct.isUsed != AcctInfoStruct::Enabled)
        return Refuse(QStringLiteral("账户尚未启用。"));
    CAcctInfo info(&m_ctx.Conn());
    // Pausing keeps the current period so that Enable can resume there.
    if (!info.SetUsage(id, AcctInfoStruct::Paused, acct.period))
        return Refuse(info.ErrorText());
    return Done(QStringLiteral("账户暂停完成。"));
}

bool CAcctFlow::Empty(int id) {
    AcctInfoStruct acct;
    if (!Load(id, acct))
        return false;
    // Emptying needs ACCTBOOKDEL on this account rather than ACCTMANAGE, and the account is loaded
    // before the right is checked.
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKDEL"), QString::number(id)))
        return Refuse(QStringLiteral("您没有删除的权限。"));
    CAcctInfo info(&m_ctx.Conn());
    if (acct.isUsed == AcctInfoStruct::Enabled)
        return Refuse(QStringLiteral("账户已经启用,请暂停后再清空 。"));
    if (acct.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结，不能删除。"));
    if (info.HasLedgerVouchers(id))
        return Refuse(
            QStringLiteral("账户“%1”在总账中存在凭证，请先删除凭证再清空账户。").arg(acct.acctName));
    // Any answer but Yes returns false without a message.
    if (Prompt().Question(
            QStringLiteral("清空之后删除的日记账不能再恢复，确认清空“%1”账户。").arg(acct.acctName),
            PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    if (!info.Empty(id))
        return Refuse(info.ErrorText());
    return Done(QStringLiteral("数据已清空"));
}

bool CAcctFlow::Delete(int id) {
    AcctInfoStruct acct;
    if (!MayMaintain() || !Load(id, acct))
        return false;
    CAcctInfo info(&m_ctx.Conn());
    if (acct.isUsed == AcctInfoStruct::Enabled)
        return Refuse(QStringLiteral("账户已经启用，不能删除。"));
    if (acct.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结，不能删除。"));
    if (info.HasLedgerVouchers(id))
        return Refuse(
            QStringLiteral("账户“%1”在总账中存在凭证，请先删除凭证再删除账户。").arg(acct.acctName));
    // Unlike Empty, Delete also refuses an account that the note register's accounts use.
    if (info.UsedByRegister(id))
        return Refuse(QStringLiteral("账户“%1”已被票据管理账户使用，不能删除。").arg(acct.acctName));
    if (Prompt().Question(QStringLiteral("删除此账户时会把当中的日记账全部删除。确定要删除账户【") +
                              acct.acctName + QStringLiteral("】吗？"),
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    return info.Remove(id) || Refuse(info.ErrorText());
}

bool CAcctFlow::Freeze(int id) {
    AcctInfoStruct acct;
    if (!MayMaintain() || !Load(id, acct))
        return false;
    if (acct.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结。"));
    CAcctInfo info(&m_ctx.Conn());
    return info.SetFreeze(id, true) ? Done(QStringLiteral(" 账户冻结完成。")) : Refuse(info.ErrorText());
}

bool CAcctFlow::Unfreeze(int id) {
    AcctInfoStruct acct;
    if (!MayMaintain() || !Load(id, acct))
        return false;
    if (!acct.isFreeze)
        return Refuse(QStringLiteral("账户尚未冻结。"));
    CAcctInfo info(&m_ctx.Conn());
    return info.SetFreeze(id, false) ? Done(QStringLiteral(" 账户反冻结完成。")) : Refuse(info.ErrorText());
}

// Cash accounts never take opening items, and an enabled account must be paused first.
bool CAcctFlow::CanSetOpeningItems(int id) {
    AcctInfoStruct acct;
    if (!Load(id, acct))
        return false;
    if (acct.acctType == AcctInfoStruct::Cash)
        return Refuse(QStringLiteral("现金账户无法设置期初未达账。  "));
    if (acct.isUsed == AcctInfoStruct::Enabled)
        return Refuse(QStringLiteral("账户已经启用，请先停用账户。"));
    return true;
}

int CAcctFlow::AddOpeningItem(int id, int side, const QDate& date, double debit, double credit,
                              const QString& summary) {
    AcctInfoStruct acct;
    // The order is permission, then type and state, then the account is loaded for its start date
    // and currency.
    if (!MayMaintain() || !CanSetOpeningItems(id) || !Load(id, acct))
        return 0;
    // Items must come strictly before the start date; an item on the start date itself is refused.
    if (!date.isValid() || date >= acct.createDate.date())
        return Refuse(QStringLiteral("期初未达账的日期应早于建账日期。")), 0;
    // Exactly one side must be non-zero: debit 100 with credit 0 passes, while 0/0 or 100/50 is
    // refused. The comma shows the warning and then returns 0.
    if ((debit == 0) == (credit == 0))
        return Refuse(QStringLiteral("借贷金额不能全为零或全不为零。")), 0;
    const bool local = IsLocal(acct);
    // The item is stored with period 0 and AcctType 2 for side 2, else 1. A local account stores
    // the amounts on both the local and the foreign columns with rate 1. A foreign account stores
    // 0 in the local columns and as the rate, so only FDebit and FCredit carry the amount.
    const int newId = m_ctx.Conn().QueryLong(
        "INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Period,Debit,Credit,FDebit,FCredit,ExchangeRate,"
        "Summary,Cashier) VALUES (?,?,?,0,?,?,?,?,?,?,?) RETURNING ID",
        {id, side == 2 ? 2 : 1, JournalDayText(date), local ? debit : 0.0, local ? credit : 0.0, debit,
         credit, local ? 1.0 : 0.0, summary, m_ctx.userName});
    // A failed insert shows the error and still returns the non-positive value, so callers test
    // the result for above 0.
    if (newId <= 0)
        Refuse(m_ctx.Conn().ErrorText());
    return newId;
}
