/*
 * Runs the use and pre-issue of a blank note. Start lists the blank entries an account can offer.
 * Use reloads and checks the chosen entry, seals or opens the pay password, prints through the
 * registered print window when asked, and works out the final state from the print outcome. It
 * then saves the entry, links it to the print record and warns when stock is low. The static
 * helpers build the dialog's ceiling and reminder lists and turn their item values into amounts
 * and dates.
 */
#include "register/NoteUseFlow.h"

#include "platform/Prompt.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageAssistant.h"
#include "register/NoteManageInfo.h"
#include "register/PayPwVault.h"
#include "register/RegisterClock.h"
#include "register/RegisterSeams.h"

#include <cmath>

CNoteUseFlow::CNoteUseFlow(RegisterContext context) : m_ctx(std::move(context)) {}

QList<QPair<QString, int>> CNoteUseFlow::LimitItems() {
    static const char* labels[] = {"无限额", "十",   "百", "千",   "万",   "十万",
                                   "百万",   "千万", "亿", "十亿", "百亿", "千亿"};
    QList<QPair<QString, int>> out;
    // The item number is the index into labels, so item i has the label at position i, and
    // Limitation(i) gives its amount.
    for (int i = 0; i < 12; ++i)
        out << qMakePair(QString::fromUtf8(labels[i]), i);
    return out;
}

double CNoteUseFlow::Limitation(int item) {
    // Items 1 to 11 give 10 to the power of the item; for example, item 3 gives 1000. Item 0,
    // negative items and items above 11 give 0, which means no ceiling.
    return item <= 0 || item > 11 ? 0.0 : std::pow(10.0, item);
}

QList<QPair<QString, int>> CNoteUseFlow::ReminderItems(const QDateTime& now) {
    QList<QPair<QString, int>> out = {{"不提醒", 0}};
    // The afternoon reminder is offered only before noon.
    if (now.time() < QTime(12, 0))
        out << qMakePair(QStringLiteral("下午提醒"), 5);
    out << QList<QPair<QString, int>>{{"一天", 10},  {"两天", 20},       {"三天", 30}, {"四天", 40},
                                      {"五天", 50},  {"六天", 60},       {"一周", 70}, {"两周", 140},
                                      {"三周", 210}, {"一月(30天)", 300}};
    return out;
}

QDateTime CNoteUseFlow::RemindDate(int data, const QDateTime& now) {
    if (data <= 0)
        return QDateTime();
    // Data 5 means twelve hours from now.
    if (data == 5)
        return now.addSecs(12 * 3600);
    // Other data are days times ten, divided with integer division. For example, 140 gives 14 days
    // and 300 gives 30; a value of 15 would give 1 day.
    return now.addDays(data / 10);
}

int CNoteUseFlow::DecideState(bool needWriteOff, double limitation, const QString& payee,
                              const QString& payer, bool printed, bool carriesWriteOff, bool preIssue) {
    int state = kStateWrittenOff; // a printed note with a known amount and party needs no write-off
    // Example: no write-off needed, no ceiling, payee set, printed, and no later rule applying
    // gives written off. The same note left unprinted gives used.
    if (needWriteOff || limitation > 0 || (payee.isEmpty() && payer.isEmpty()) || !printed)
        state = kStateUsed;
    if (carriesWriteOff)
        state = kStateWrittenOff;
    if (preIssue)
        state = kStatePreIssued;
    return state;
}

bool CNoteUseFlow::Start(int acctId, QList<ManageNoteInfoStruct>& offered) {
    // The list is cleared first, so every refused return leaves it empty.
    offered.clear();
    if (!m_ctx.Can("NOTEMANAGEUSE")) {
        Prompt().Message("您没有领用票据的权限。");
        return false;
    }
    if (acctId <= 0) {
        Prompt().Message("请先选择一个票据账户，或者在【管理任务】中新建票据账户。");
        return false;
    }
    offered = CNoteManageInfo(&m_ctx.Conn()).ListByState(acctId, 2, kStateBlank);
    if (offered.isEmpty()) {
        Prompt().Message("没有可供领用的票据。");
        return false;
    }
    return true;
}

bool CNoteUseFlow::Check(const NoteUseStruct& use, ManageNoteInfoStruct& entry) {
    if (!m_ctx.Can("NOTEMANAGEUSE")) {
        Prompt().Message("您没有领用票据的权限。");
        return false;
    }
    CNoteManageInfo info(&m_ctx.Conn());
    // The entry is reloaded rather than taken from Start's list, so a note that was cancelled or
    // used in the meantime is refused.
    if (!info.LoadEntry(use.entryId, entry) || entry.isCancel || entry.stateId != kStateBlank) {
        Prompt().Message("该票据已不是可领用的空白票，请重新选择。");
        return false;
    }
    const double limitation = Limitation(use.limitItem);
    // A negative amount is refused like none, also when a ceiling is chosen.
    if ((limitation < 0.00001 && use.money < 0.000001) || use.money < 0) {
        Prompt().Message("请填写开票金额或选择开票限额。");
        return false;
    }
    // Example: a ceiling of 1000 with money 1500 is refused; money equal to the ceiling passes.
    if (limitation >= 0.00001 && use.money > limitation) {
        Prompt().Message(QString::asprintf("您的开票限额为%.2f，请重新填写金额。", limitation));
        return false;
    }
    // The face date must be a valid date strictly after today's date on the register clock; today
    // itself is refused.
    if (use.preIssue && (!use.remitDate.isValid() || use.remitDate.date() <= CRegisterClock::Now().date())) {
        Prompt().Message("预开票时间必须为今天以后时间。");
        return false;
    }
    if (use.print && !CNoteManageAssistant(&m_ctx.Conn()).HasScheme(use.printNoteId)) {
        Prompt().Message("该打印模板没有设置票据管理方案，请先在票据打印中设置。");
        return false;
    }
    // Printing needs a print window to be registered; refusing here stops a use from being saved
    // while expecting a print that cannot happen.
    if (use.print && !CRegisterSeams::OpenPrint()) {
        Prompt().Message("票据打印窗口尚不可用，请不要勾选“打印票据”。");
        return false;
    }
    return true;
}

bool CNoteUseFlow::Use(const NoteUseStruct& use) {
    ManageNoteInfoStruct entry;
    if (!Check(use, entry))
        return false;
    const QDateTime now = CRegisterClock::Now();
    CNoteManageInfo info(&m_ctx.Conn());
    // A new password is sealed into the entry before any field is written, so a sealing failure
    // leaves nothing changed.
    if (use.payPw) {
        QString error;
        if (!CPayPwVault(&m_ctx.Conn()).Seal(*use.payPw, entry.payPw, &error)) {
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
            return false;
        }
    }
    entry.payee = use.payee;
    entry.payeeAcct = use.payeeAcct;
    entry.payeeId = use.payeeId;
    entry.payer = use.payer;
    entry.payerAcct = use.payerAcct;
    entry.payerId = use.payerId;
    entry.purpose = use.purpose;
    entry.money = use.money;
    entry.limitation = Limitation(use.limitItem);
    // An invalid use date means the use happens now.
    entry.useDate = use.useDate.isValid() ? use.useDate : now;
    entry.useUser = use.useUser;
    entry.remitDate = use.remitDate;
    entry.remindDate = RemindDate(use.remindData, now);
    entry.isPreInvoice = use.preIssue;
    entry.remark = use.remark;
    if (use.print)
        entry.noteId = use.printNoteId;

    // The note is printed first and the state decided on what the printing window reports, so a note that
    // was not printed is never left marked printed and written off.
    RegisterPrintOutcomeStruct printed;
    QString plainPw = use.payPw.value_or(QString());
    // When printing without a new password, the stored sealed password is opened, so the template
    // gets plain text to fill in.
    if (use.print && !use.payPw) {
        QString error;
        if (!CPayPwVault(&m_ctx.Conn()).Open(entry.payPw, plainPw, &error)) {
            Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Warning);
            return false;
        }
    }
    if (use.print) {
        // The last print template is recorded for the account before the print window opens.
        info.SetLastUseNotePrintInfo(entry.manageAcctId, use.printNoteId);
        printed = CRegisterSeams::OpenPrint()(
            RegisterPrintRequestStruct{2, use.printNoteId, entry.id, SchemeValues(entry, plainPw)});
    }
    IRegisterJournal* journal = CRegisterSeams::Journal();
    const bool needWriteOff = journal && journal->NeedWriteOff();
    entry.isPrint = printed.printed;
    entry.stateId = DecideState(needWriteOff, entry.limitation, entry.payee, entry.payer, printed.printed,
                                use.writeOffDate.isValid(), use.preIssue);
    // A date that was supplied is kept. Otherwise, a written-off result is stamped now, and any
    // other state gets no write-off date.
    entry.writeOffDate = use.writeOffDate.isValid()          ? use.writeOffDate
                         : entry.stateId == kStateWrittenOff ? now
                                                             : QDateTime();
    if (!info.WriteUse(entry)) {
        Prompt().Message("保存票据失败：" + info.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    // The link to the print record is inserted only after the entry has been saved and the print
    // window has reported a record ID.
    if (printed.printed && printed.printInfoId > 0)
        CNoteLinkage(&m_ctx.Conn()).Insert({0, entry.id, printed.printInfoId, 0, 0});
    WarnLowStock(entry.manageAcctId);
    return true;
}

QMap<QString, QString> CNoteUseFlow::SchemeValues(const ManageNoteInfoStruct& e, const QString& payPw) {
    // An account text is "账号/开户行": the bank is what follows the first "/".
    const auto acct = [](const QString& t) { return t.section('/', 0, 0); };
    // Example: "123/Bank A" gives account "123" and bank "Bank A". "123" gives bank empty. "1/2/3"
    // gives account "1" and bank "2/3".
    const auto bank = [](const QString& t) { return t.contains('/') ? t.section('/', 1) : QString(); };
    return {
        {"NoteNumber", e.noteNumber},
        {"Money", QString::number(e.money, 'f', 2)},
        {"Limitation", e.limitation > 0 ? QString::number(e.limitation, 'f', 2) : QString()},
        {"PayPw", payPw},
        {"Date", e.remitDate.isValid() ? e.remitDate.toString("yyyy-MM-dd") : QString()},
        {"Payee", e.payee},
        {"PayeeAcct", acct(e.payeeAcct)},
        {"PayeeBank", bank(e.payeeAcct)},
        {"Payer", e.payer},
        {"PayerAcct", acct(e.payerAcct)},
        {"PayerBank", bank(e.payerAcct)},
        {"Purpose", e.purpose},
        {"User", e.useUser},
        {"Remark", e.remark},
    };
}

void CNoteUseFlow::WarnLowStock(int acctId) {
    CNoteManageInfo info(&m_ctx.Conn());
    const int threshold = info.LowStock(acctId);
    // A threshold of zero or below turns the warning off.
    if (threshold <= 0)
        return;
    const int blank = info.BlankCount(acctId);
    // The warning fires only when stock is strictly below the threshold: with a threshold of 5, a
    // count of 4 warns and a count of 5 does not.
    if (blank < threshold)
        Prompt().Message(QStringLiteral("该票据账户的空白票只剩%1张，请及时购买。").arg(blank),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
}
