/*
 * Serves the note register's journal interface on this connection. It converts account records
 * into JournalAcctStruct and cancels or restores an entry together with its partners in one
 * transaction. It builds entries through CAcctBookMaker from a value map that combines the note's
 * printed parts with the register entry's own fields.
 */
#include "journal/RegisterJournal.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "journal/AcctBookInfo.h"
#include "journal/AcctBookMaker.h"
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
    // Any non-zero isFreeze counts as frozen, while paused is set only for the Paused state.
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
    // A missing account or a non-bank account returns false and leaves ACCT untouched.
    if (!CAcctInfo(&Conn()).Load(id, a) || a.acctType != AcctInfoStruct::Bank)
        return false;
    acct = toSeam(a);
    return true;
}

QList<JournalAcctStruct> CRegisterJournal::BankAccts() {
    QList<JournalAcctStruct> out;
    for (const AcctInfoStruct& a : CAcctInfo(&Conn()).ListOfTypes({AcctInfoStruct::Bank})) {
        // Both enabled and paused bank accounts are offered; only not-enabled ones are left out.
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
    // The partners are looked up after the first update; once ok is false, the later updates and
    // the commit are skipped by short-circuiting.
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

QMap<QString, QString> CRegisterJournal::Values(const JournalRequestStruct& request) {
    QMap<QString, QString> values;
    // The template's journal scheme names parts of the note; their values come from the note's print
    // record, when the register entry has one.
    const int printInfoId =
        request.schemeParts.isEmpty() || !Conn().TableExists(QStringLiteral("CN_NoteLinkage"))
            ? 0
            : Conn().QueryLong(
                  "SELECT MAX(PrintInfoID) FROM CN_NoteLinkage WHERE ManageID=? AND PrintInfoID>0",
                  {request.manageId});
    // The printInfoId test in the loop condition skips every part when no print record was found.
    for (auto it = request.schemeParts.begin(); printInfoId > 0 && it != request.schemeParts.end(); ++it) {
        CAdoRecordSet rs(&Conn());
        // When a part name has several rows, the first by ID is used; a part with no row is left
        // out of the map.
        if (rs.Open("SELECT DataValue FROM CN_NotePrintList WHERE InfoID=? AND PartName=? ORDER BY ID",
                    {printInfoId, it.value()}) &&
            !rs.IsEOF())
            values.insert(it.key(), rs.Value(0).toString());
    }
    // The register entry's own fields come first.
    values.insert(QStringLiteral("Date"), request.date.date().toString(Qt::ISODate));
    // Money is written with exactly two decimals, for example 1234.5 becomes "1234.50".
    values.insert(QStringLiteral("Money"), QString::number(request.money, 'f', 2));
    // Empty optional fields are skipped, so they do not blank out a scheme part's value under the
    // same key.
    if (!request.summary.isEmpty())
        values.insert(QStringLiteral("Summary"), request.summary);
    if (!request.settleId.isEmpty())
        values.insert(QStringLiteral("SettleID"), request.settleId);
    if (!request.opUnit.isEmpty())
        values.insert(QStringLiteral("OpUnit"), request.opUnit);
    return values;
}

QList<int> CRegisterJournal::MakeEntries(const JournalRequestStruct& request) {
    AcctBookMakeStruct make;
    make.values = Values(request);
    // The cash side is booked only when a cash account is given; otherwise it is set to 0.
    make.cash = request.cashAcctId > 0 ? request.cash : 0;
    make.deposit = request.deposit;
    make.bankAcctId = request.bankAcctId;
    make.cashAcctId = request.cashAcctId;
    make.sourceType = AcctBookStruct::Register;
    return CAcctBookMaker(JournalContext::Current(&Conn())).Make(make);
}

bool CRegisterJournal::NeedWriteOff() {
    return CAcctParam(&Conn()).IntValue(QStringLiteral("NeedWriteOff")) == 1;
}

bool CRegisterJournal::NoteAcctFilter(int userId) {
    // This parameter is read for the given user rather than account-wide.
    return CAcctParam(&Conn(), userId).IntValue(QStringLiteral("NoteAcctFilter")) == 1;
}
