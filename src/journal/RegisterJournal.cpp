#include "journal/RegisterJournal.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"

namespace {

JournalAcctStruct toSeam(const AcctInfoStruct& a) {
    JournalAcctStruct j;
    j.id = a.id;
    j.name = a.acctName;
    j.number = a.bankAcct;
    j.bank = a.bankName;
    j.frozen = a.isFreeze != 0;
    j.paused = a.isUsed == AcctInfoStruct::Paused;
    return j;
}

} // namespace

CAdoConnection& CRegisterJournal::Conn() {
    return m_conn ? *m_conn : AccountConnection();
}

bool CRegisterJournal::BankAcct(int id, JournalAcctStruct& acct) {
    AcctInfoStruct a;
    if (!CAcctInfo(&Conn()).Load(id, a) || a.acctType != AcctInfoStruct::Bank)
        return false;
    acct = toSeam(a);
    return true;
}

QList<JournalAcctStruct> CRegisterJournal::BankAccts() {
    QList<JournalAcctStruct> out;
    for (const AcctInfoStruct& a : CAcctInfo(&Conn()).ListOfTypes({AcctInfoStruct::Bank})) {
        if (a.isUsed != AcctInfoStruct::NotEnabled)
            out << toSeam(a);
    }
    return out;
}

QList<JournalAcctStruct> CRegisterJournal::CashAccts() {
    QList<JournalAcctStruct> out;
    for (const AcctInfoStruct& a :
         CAcctInfo(&Conn()).List(AcctInfoStruct::Enabled, {AcctInfoStruct::Cash}, 0))
        out << toSeam(a);
    return out;
}

bool CRegisterJournal::MayChange(int acctBookId) {
    return CAcctBookInfo(&Conn()).MayChange(acctBookId);
}

bool CRegisterJournal::SetDeletedWithPartners(int id, bool deleted) {
    CAcctBookInfo book(&Conn());
    CDbTransaction tx(Conn());
    bool ok = tx.IsActive() && book.SetDeleted(id, deleted);
    for (int partner : book.Partners(id))
        ok = ok && book.SetDeleted(partner, deleted);
    return ok && tx.Commit();
}

bool CRegisterJournal::CancelEntry(int acctBookId) {
    return SetDeletedWithPartners(acctBookId, true);
}

bool CRegisterJournal::RestoreEntry(int acctBookId) {
    return SetDeletedWithPartners(acctBookId, false);
}

int CRegisterJournal::MakeEntry(int acctId, int direction, const JournalRequestStruct& request) {
    AcctInfoStruct a;
    CAcctInfo accts(&Conn());
    if (!accts.Load(acctId, a)) {
        Prompt().Message(accts.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Warning);
        return 0;
    }
    const QDate date = request.date.date();
    const int period = CAcctPeriod(&Conn()).PeriodOf(date);
    QString refusal;
    if (a.isFreeze)
        refusal = QStringLiteral("账户已经冻结，不能增加。");
    else if (a.isUsed != AcctInfoStruct::Enabled)
        refusal = QStringLiteral("账户“%1”尚未启用或已暂停，不能记账。").arg(a.acctName);
    else if (date < a.createDate.date())
        refusal = QStringLiteral("日记账日期不能早于账户“%1”的建账日期。").arg(a.acctName);
    else if (period == 0 || period < a.period)
        refusal = QStringLiteral("日记账日期不在账户“%1”未结账的会计期间内。").arg(a.acctName);
    if (!refusal.isEmpty()) {
        Prompt().Message(refusal, IPrompt::DefaultCaption(), PromptIcon::Warning);
        return 0;
    }
    CAcctBookInfo book(&Conn());
    AcctBookStruct e;
    e.acctId = acctId;
    e.acctType = a.acctType == AcctInfoStruct::Cash ? AcctBookStruct::CashEntry : AcctBookStruct::BankEntry;
    e.acctDate = date;
    e.period = period;
    e.cashNum = book.NextCashNum(acctId, period);
    const double money = CJournalAmount::ToFen(request.money);
    (direction == 1 ? e.debit : e.credit) = money;
    (direction == 1 ? e.fDebit : e.fCredit) = money;
    e.exchangeRate = 1;
    e.summary = request.summary;
    e.settleId = request.settleId;
    e.unitId = Conn().QueryLong("SELECT ID FROM CN_Unit WHERE UnitName=? AND IsCancel=0", {request.opUnit});
    e.sourceType = AcctBookStruct::Register;
    const int id = book.Add(e);
    if (id <= 0)
        Prompt().Message(book.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return id;
}

QList<int> CRegisterJournal::MakeEntries(const JournalRequestStruct& request) {
    CDbTransaction tx(Conn());
    if (!tx.IsActive())
        return {};
    QList<int> ids;
    if (request.deposit != 0) {
        const int id = MakeEntry(request.bankAcctId, request.deposit, request);
        if (id <= 0)
            return {};
        ids << id;
    }
    if (request.cash != 0 && request.cashAcctId > 0) {
        const int id = MakeEntry(request.cashAcctId, request.cash, request);
        if (id <= 0)
            return {};
        ids << id;
    }
    if (ids.size() > 1 && CAcctBookInfo(&Conn()).Pair(ids) <= 0)
        return {};
    return tx.Commit() ? ids : QList<int>();
}

bool CRegisterJournal::NeedWriteOff() {
    return CAcctParam(&Conn()).IntValue(QStringLiteral("NeedWriteOff")) == 1;
}

bool CRegisterJournal::NoteAcctFilter(int userId) {
    return CAcctParam(&Conn(), userId).IntValue(QStringLiteral("NoteAcctFilter")) == 1;
}
