/*
 * Implements the printing window's journal hooks. MakeEntry finds the bank account named by the
 * note's BankAcct value, picks a rule and, for a cash side, a cash account, then has
 * CAcctBookMaker book the entry. Repost re-records each journal entry linked to a register entry,
 * and RecordPrintActivity stamps the first and last print times. Within a run, the choices for
 * each note are kept in the run's chosen map, so the user is asked at most once per note; -1 marks
 * a choice that was refused.
 */
#include "journal/NotePrintJournal.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctBookMaker.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalContext.h"
#include "note/NoteInfo.h"
#include "platform/Prompt.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageInfo.h"

#include <algorithm>

namespace {
CNotePrintJournal::ChoicesStruct& choices() {
    // A function-local static shared by every instance; SetChoices replaces both choosers at once.
    static CNotePrintJournal::ChoicesStruct c;
    return c;
}

void tell(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
}

// Without a chooser a single offer counts as chosen.
template <typename T> int choose(const std::function<int(const QList<T>&)>& chooser, const QList<T>& offers) {
    if (chooser)
        return chooser(offers);
    // Without a chooser, one offer yields its ID; no offers or several offers yield 0, meaning
    // nothing was chosen.
    return offers.size() == 1 ? offers.first().id : 0;
}
} // namespace

void CNotePrintJournal::SetChoices(ChoicesStruct c) {
    choices() = std::move(c);
}

CAdoConnection& CNotePrintJournal::Conn() {
    return m_conn ? *m_conn : AccountConnection();
}

QList<NoteAcctRuleStruct> CNotePrintJournal::Rules(const QString& noteId) {
    CNoteAcctRuleInfo rules(&Conn());
    const QList<NoteAcctRuleStruct> ofType = rules.RulesOfType(CNoteInfo(&Conn()).NoteTypeID(noteId));
    // A note type with no rules of its own falls back to the full rule list.
    return ofType.isEmpty() ? rules.List() : ofType;
}

int CNotePrintJournal::MakeEntry(const NoteJournalRequestStruct& request) {
    const JournalContext ctx = JournalContext::Current(&Conn());
    CAcctBookMaker maker(ctx);
    const QString number = request.values.value(QStringLiteral("BankAcct")).trimmed();
    CAcctInfo accts(&Conn());
    AcctInfoStruct bank;
    // An empty account number, or one that matches no loadable account, stops the booking with a
    // warning.
    if (number.isEmpty() || !accts.Load(accts.FindByBankAcct(number), bank)) {
        tell(QStringLiteral("没有账户的账号为“%1”，无法记账。").arg(number));
        return 0;
    }
    // A non-empty refusal from the maker, such as an account that may not be booked, is shown as
    // it stands and nothing is made.
    const QString refusal = maker.BankRefusal(bank);
    if (!refusal.isEmpty()) {
        tell(refusal);
        return 0;
    }
    NoteJournalRunStruct::ChoiceStruct asked;
    // With a run, operator[] creates or reuses the note's slot in run->chosen, so later entries of
    // the same note reuse its choices. Without a run, a local slot is used and then dropped.
    NoteJournalRunStruct::ChoiceStruct& kept = request.run ? request.run->chosen[request.noteId] : asked;
    const QList<NoteAcctRuleStruct> rules = Rules(request.noteId);
    // A ruleId of 0 means not yet asked. A kept -1 matches no rule, so later entries of a refused
    // note return 0 without repeating the warning.
    const bool ask = kept.ruleId == 0;
    if (ask)
        kept.ruleId = choose(choices().chooseRule, rules);
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.id == kept.ruleId; });
    if (rule == rules.end()) {
        // Asked once per note in a run: the refusal was told at its first entry.
        kept.ruleId = -1;
        if (ask)
            tell(QStringLiteral("请选择一个记账规则。"));
        return 0;
    }
    // The cash account starts at 0 and is filled by ChooseCash only when the rule has a cash side.
    AcctBookMakeStruct make{request.values, rule->cash, rule->deposit,
                            bank.id,        0,          AcctBookStruct::PrintedNote};
    if (rule->cash != NoteAcctRuleStruct::None && !ChooseCash(kept, make.cashAcctId))
        return 0;
    const QList<int> ids = maker.Make(make);
    if (ids.isEmpty())
        return 0;
    // Within a run, only the count is raised; a single booking outside a run reports success right
    // away.
    if (request.run)
        ++request.run->made;
    else
        Prompt().Message(QStringLiteral("制单成功。"));
    // When the maker returns several IDs, only the first is reported.
    return ids.first();
}

bool CNotePrintJournal::ChooseCash(NoteJournalRunStruct::ChoiceStruct& kept, int& cashAcctId) {
    // Only an unasked slot (0) triggers the chooser; a kept ID or -1 is reused as it stands.
    if (kept.cashAcctId == 0) {
        const QList<AcctInfoStruct> cash =
            CAcctInfo(&Conn()).List(AcctInfoStruct::Enabled, {AcctInfoStruct::Cash}, 0);
        // An empty cash list skips the chooser entirely and stores -1.
        const int chosen = cash.isEmpty() ? 0 : choose(choices().chooseCashAcct, cash);
        kept.cashAcctId = chosen > 0 ? chosen : -1;
        if (cash.isEmpty())
            tell(QStringLiteral("没有现金账户，无法添加日记账！"));
        else if (chosen <= 0)
            tell(QStringLiteral("请选择一个现金账户。"));
    }
    cashAcctId = kept.cashAcctId;
    return cashAcctId > 0;
}

bool CNotePrintJournal::Repost(int manageId, const NoteJournalRequestStruct& request) {
    ManageNoteInfoStruct entry;
    const bool verified =
        CNoteManageInfo(&Conn()).LoadEntry(manageId, entry) && entry.stateId == kStateVerified;
    CAcctBookMaker maker(JournalContext::Current(&Conn()));
    CAcctBookInfo book(&Conn());
    QList<int> done;
    StuLinkInfo example;
    example.manageId = manageId;
    // The example with only manageId set selects the journal-entry links of this register entry.
    for (const StuLinkInfo& link : CNoteLinkage(&Conn()).QueryPresent(example, CNoteLinkage::AcctBook)) {
        // Each entry once: the partner of a pair is re-made with it.
        if (done.contains(link.acctBookId))
            continue;
        if (!maker.ReRecord(link.acctBookId, request.values, verified))
            return false;
        // The partners are added to done with the entry, because ReRecord re-makes a pair
        // together, and a partner met later must not be re-made twice.
        done << link.acctBookId << book.Partners(link.acctBookId);
    }
    // The completion message appears only when at least one entry was re-recorded.
    if (!done.isEmpty())
        Prompt().Message(QStringLiteral("重记账完成。"));
    return true;
}

bool CNotePrintJournal::RecordPrintActivity(const QDateTime& now) {
    const QString text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    CAcctParam params(&Conn());
    // NoteBegin is written only while no non-empty value exists for UserID 0, so it keeps the
    // first use; NoteEnd is overwritten on every call.
    const bool started = Conn().HasRows(
        "SELECT ID FROM CN_AcctParam WHERE ParaName='NoteBegin' AND UserID=0 AND ParaValue<>''");
    return (started || params.SetValue(QStringLiteral("NoteBegin"), text)) &&
           params.SetValue(QStringLiteral("NoteEnd"), text);
}
