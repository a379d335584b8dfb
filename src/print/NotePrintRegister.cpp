/*
 * Writes the register's side of a print: it finds the register entry holding the note's number,
 * fills it from the parts the scheme maps to register keys, decides its state and writes it back.
 * SchemeValues turns the form into a key-to-value map that Use and Update both feed to Fill.
 * Failures leave their text in m_error and are reported as false or -1; UnusedNumbers lists the
 * blank numbers a payer account may offer.
 */
#include "print/NotePrintRegister.h"

#include "billform/Formex.h"
#include "print/NotePartValues.h"
#include "register/NoteLinkage.h"
#include "register/NoteManageAssistant.h"
#include "register/NoteManageInfo.h"
#include "register/NoteUseFlow.h"
#include "register/PayPwVault.h"
#include "register/RegisterSeams.h"

CNotePrintRegister::CNotePrintRegister(CAdoConnection& connection, const QString& noteId)
    : m_conn(connection), m_noteId(noteId) {}

QMap<QString, QString> CNotePrintRegister::SchemeValues(const CFormex& formex) const {
    QMap<QString, QString> out;
    // The scheme given through UseScheme is used when there is one, else it is read now; two
    // mappings with the same key leave the later part's value.
    const CNoteScheme scheme = m_scheme ? *m_scheme : CNoteScheme::Read(m_conn, m_noteId);
    for (const NoteRelateStruct& m : scheme.Mappings())
        out.insert(m.keyValue, NotePartValues::StoredByName(formex, m.partName));
    return out;
}

int CNotePrintRegister::EntryOfNumber(const QString& number) {
    if (number.isEmpty())
        return 0;
    CNoteManageInfo info(&m_conn);
    // The first of the note's accounts holding the number wins; an empty number or no holding
    // account gives 0.
    const QList<int> holding = info.AcctsHoldingNumber(info.AcctsOfNote(m_noteId), number);
    return holding.isEmpty() ? 0 : info.EntryID(holding.first(), number);
}

bool CNotePrintRegister::Fill(ManageNoteInfoStruct& e, const QMap<QString, QString>& v) {
    // Only keys present in the map overwrite a field; the entry keeps its own value for every
    // absent key.
    const auto take = [&v](const char* key, QString& field) {
        if (v.contains(key))
            field = v.value(key);
    };
    take("Payee", e.payee);
    take("PayeeAcct", e.payeeAcct);
    take("Payer", e.payer);
    take("PayerAcct", e.payerAcct);
    take("Purpose", e.purpose);
    take("User", e.useUser);
    take("Remark", e.remark);
    if (v.contains("Money"))
        e.money = v.value("Money").toDouble();
    if (v.contains("Limitation"))
        e.limitation = v.value("Limitation").toDouble();
    if (v.contains("Date")) {
        // Only an ISO date such as 2024-03-01 is accepted; anything else leaves the remit date as
        // it was.
        const QDate d = QDate::fromString(v.value("Date"), Qt::ISODate);
        if (d.isValid())
            e.remitDate = QDateTime(d, QTime(0, 0));
    }
    if (!v.value("PayPw").isEmpty()) {
        QString sealed;
        // An empty password leaves the stored one in place; a sealing failure stops the write with
        // the vault's error in m_error.
        if (!CPayPwVault(&m_conn).Seal(v.value("PayPw"), sealed, &m_error))
            return false;
        e.payPw = sealed;
    }
    return true;
}

int CNotePrintRegister::Use(const CFormex& formex, const QString& userName, const QDateTime& now,
                            bool preIssue) {
    const QMap<QString, QString> values = SchemeValues(formex);
    const int id = EntryOfNumber(values.value("NoteNumber"));
    // 0 means the number is not registered, so the caller has nothing to link; -1 below means a
    // load, seal or write error.
    if (id <= 0)
        return 0;
    CNoteManageInfo info(&m_conn);
    ManageNoteInfoStruct e;
    if (!info.LoadEntry(id, e)) {
        m_error = info.ErrorText();
        return -1;
    }
    // A number already used or pre-issued keeps what its use wrote; the print marks it printed.
    if (e.stateId == kStateBlank) {
        if (!Fill(e, values))
            return -1;
        // A user given by the mapped part takes precedence over the logged-in user.
        if (e.useUser.isEmpty())
            e.useUser = userName;
        e.useDate = now;
        IRegisterJournal* journal = CRegisterSeams::Journal();
        e.stateId = CNoteUseFlow::DecideState(journal && journal->NeedWriteOff(), e.limitation, e.payee,
                                              e.payer, !preIssue, false, preIssue);
        e.isPreInvoice = preIssue;
        // A write-off date is kept only when the decided state is written off and is cleared
        // otherwise.
        e.writeOffDate = e.stateId == kStateWrittenOff ? now : QDateTime();
    }
    // Once printed, always printed: a later pre-issue does not clear the flag.
    e.isPrint = e.isPrint || !preIssue;
    e.noteId = m_noteId;
    if (!info.WriteUse(e)) {
        m_error = info.ErrorText();
        return -1;
    }
    return id;
}

bool CNotePrintRegister::Update(int id, const CFormex& formex) {
    CNoteManageInfo info(&m_conn);
    ManageNoteInfoStruct e;
    // Rewrites the mapped fields without touching the state; a sealing error already in m_error is
    // kept in preference to the register's error text.
    if (!info.LoadEntry(id, e) || !Fill(e, SchemeValues(formex)) || !info.WriteUse(e)) {
        if (m_error.isEmpty())
            m_error = info.ErrorText();
        return false;
    }
    return true;
}

QStringList CNotePrintRegister::UnusedNumbers(const QString& payerAcct) {
    CNoteManageInfo info(&m_conn);
    QList<int> accts;
    IRegisterJournal* journal = CRegisterSeams::Journal();
    // With a journal and a matching bank account the numbers come from that account's register
    // accounts; otherwise, or when none match, from every account of the note.
    if (journal && !payerAcct.isEmpty())
        for (const JournalAcctStruct& bank : journal->BankAccts())
            if (bank.number == payerAcct)
                accts << info.AcctsOfBankAcct(bank.id);
    if (accts.isEmpty())
        accts = info.AcctsOfNote(m_noteId);
    QStringList out;
    for (int acct : accts)
        for (const ManageNoteInfoStruct& e : info.ListByState(acct, 2, kStateBlank))
            out << e.noteNumber;
    return out;
}
