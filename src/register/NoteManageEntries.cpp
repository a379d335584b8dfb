// The entry operations of CNoteManageInfo.
#include "register/NoteManageInfo.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "db/SqlDialect.h"

#include <QSet>

namespace {

// An invalid date is bound as a null QString, so the column gets SQL NULL instead of a date text.
QVariant dateOrNull(const QDateTime& value) {
    return value.isValid() ? QVariant(CSqlDialect::DateTimeText(value))
                           : QVariant(QMetaType(QMetaType::QString));
}

// marks(3) gives "?,?,?", the placeholder list for an IN clause.
QString marks(int count) {
    QStringList m;
    for (int i = 0; i < count; ++i)
        m << QStringLiteral("?");
    return m.join(',');
}

QVariantList intParams(const QList<int>& values) {
    QVariantList out;
    for (int v : values)
        out << v;
    return out;
}

// Rows per multi-row INSERT: keeps the bound values of one statement well under both engines' limits.
constexpr int kInsertChunk = 200;

} // namespace

// Columns are read by name, so this works for any SELECT that returns the list columns plus
// Description, such as the one in Entries.
void CNoteManageInfo::ReadEntry(const CAdoRecordSet& rs, ManageNoteInfoStruct& e) {
    rs.GetValue("ID", e.id);
    rs.GetValue("ManageAcctID", e.manageAcctId);
    rs.GetValue("NoteID", e.noteId);
    rs.GetValue("NoteNumber", e.noteNumber);
    rs.GetValue("PayPW", e.payPw);
    rs.GetValue("Payee", e.payee);
    rs.GetValue("PayeeAcct", e.payeeAcct);
    rs.GetValue("PayeeID", e.payeeId);
    rs.GetValue("Payer", e.payer);
    rs.GetValue("PayerAcct", e.payerAcct);
    rs.GetValue("PayerID", e.payerId);
    rs.GetValue("Purpose", e.purpose);
    rs.GetValue("UseUser", e.useUser);
    rs.GetValue("WriteOffUser", e.writeOffUser);
    rs.GetValue("VerifyUser", e.verifyUser);
    rs.GetValue("Remark", e.remark);
    rs.GetValue("Money", e.money);
    rs.GetValue("StateID", e.stateId);
    rs.GetValue("Description", e.stateDescription);
    rs.GetValue("Limitation", e.limitation);
    rs.GetValue("CreateDate", e.createDate);
    rs.GetValue("RemitDate", e.remitDate);
    rs.GetValue("UseDate", e.useDate);
    rs.GetValue("WriteOffDate", e.writeOffDate);
    rs.GetValue("VerifyDate", e.verifyDate);
    rs.GetValue("IsCancel", e.isCancel);
    rs.GetValue("IsPrint", e.isPrint);
    rs.GetValue("RemindDate", e.remindDate);
    rs.GetValue("IsPreInvoice", e.isPreInvoice);
}

// where and order are pasted into the SQL text as given; only params are bound. A failed open
// gives an empty list, the same as no match.
QList<ManageNoteInfoStruct> CNoteManageInfo::Entries(const QString& where, const QVariantList& params,
                                                     const QString& order) {
    QList<ManageNoteInfoStruct> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT L.*,S.Description FROM CN_NoteManageList L LEFT JOIN CN_NoteManageState S ON "
                 "S.ID=L.StateID WHERE " +
                     where + " ORDER BY " + order,
                 params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        ManageNoteInfoStruct e;
        ReadEntry(rs, e);
        out << e;
    }
    return out;
}

bool CNoteManageInfo::NumberExists(int acctId, const QString& number) {
    return m_conn->HasRows("SELECT ID FROM CN_NoteManageList WHERE ManageAcctID=? AND NoteNumber=?",
                           {acctId, number});
}

int CNoteManageInfo::EntryID(int acctId, const QString& number) {
    return m_conn->QueryLong("SELECT ID FROM CN_NoteManageList WHERE ManageAcctID=? AND NoteNumber=?",
                             {acctId, number});
}

QString CNoteManageInfo::FirstExisting(int acctId, const QStringList& numbers, bool* ok) {
    // The range is tested in pieces; the first duplicate in range order is the one named.
    if (ok)
        *ok = true;
    for (int start = 0; start < numbers.size(); start += kInsertChunk) {
        // Example: 450 numbers are checked as 0–199, 200–399 and 400–449, each bound as acctId
        // plus up to 200 numbers.
        const QStringList part = numbers.mid(start, kInsertChunk);
        QVariantList params{acctId};
        for (const QString& n : part)
            params << n;
        CAdoRecordSet rs(m_conn);
        if (!rs.Open(QStringLiteral("SELECT NoteNumber FROM CN_NoteManageList WHERE ManageAcctID=? AND "
                                    "NoteNumber IN (%1)")
                         .arg(marks(part.size())),
                     params)) {
            if (ok)
                *ok = false;
            return QString();
        }
        QSet<QString> found;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString n;
            rs.GetValue(0, n);
            found.insert(n);
        }
        // found is a set in database order; walking part returns the earliest duplicate in the
        // caller's order instead.
        for (const QString& n : part) {
            if (found.contains(n))
                return n;
        }
    }
    return QString();
}

bool CNoteManageInfo::InsertNumbers(int acctId, const QList<QPair<QString, QString>>& numbers,
                                    const QDateTime& now) {
    // Every inserted row gets the same creation time text.
    const QString created = CSqlDialect::DateTimeText(now);
    const auto insert = [](int rows) {
        QStringList values;
        for (int i = 0; i < rows; ++i)
            values << QStringLiteral("(?,?,?,0,?,0,0)");
        return QStringLiteral(
                   "INSERT INTO CN_NoteManageList (ManageAcctID,NoteNumber,PayPW,StateID,CreateDate,"
                   "IsCancel,IsPrint) VALUES ") +
               values.join(',');
    };
    // Every full chunk shares one statement text: made once, and found at once among the kept statements.
    const QString full = insert(kInsertChunk);
    const QVariant acct(acctId), when(created);
    QList<SqlStatement> batch;
    // Example: 450 numbers give 450/200 + 1 = 3 statements, two of 200 rows sharing full and one
    // of 50 rows built on the spot; a full one binds 800 values.
    batch.reserve(int(numbers.size() / kInsertChunk) + 1);
    for (int start = 0; start < numbers.size(); start += kInsertChunk) {
        const int count = std::min<int>(kInsertChunk, numbers.size() - start);
        QVariantList params;
        params.reserve(count * 4);
        for (int i = start; i < start + count; ++i)
            params << acct << numbers[i].first << numbers[i].second << when;
        batch << SqlStatement(count == kInsertChunk ? full : insert(count), params);
    }
    return m_conn->ExecuteBatch(batch);
}

bool CNoteManageInfo::LoadEntry(int id, ManageNoteInfoStruct& entry) {
    // Filtered by ID, so at most one row is expected and the first is taken.
    const QList<ManageNoteInfoStruct> rows = Entries("L.ID=?", {id}, "L.ID");
    if (rows.isEmpty())
        return false;
    entry = rows.first();
    return true;
}

bool CNoteManageInfo::WriteUse(const ManageNoteInfoStruct& e) {
    // Rewrites the use fields and StateID straight from the struct, WriteOffDate included; invalid
    // dates become NULL through dateOrNull.
    return m_conn->Execute(
        "UPDATE CN_NoteManageList SET Payee=?,Payer=?,PayeeAcct=?,PayerAcct=?,PayeeID=?,PayerID=?,Purpose=?,"
        "PayPW=?,Money=?,Limitation=?,UseDate=?,UseUser=?,IsPrint=?,RemitDate=?,RemindDate=?,IsPreInvoice=?,"
        "Remark=?,StateID=?,WriteOffDate=?,NoteID=? WHERE ID=?",
        {e.payee,
         e.payer,
         e.payeeAcct,
         e.payerAcct,
         e.payeeId,
         e.payerId,
         e.purpose,
         e.payPw,
         e.money,
         e.limitation,
         dateOrNull(e.useDate),
         e.useUser,
         int(e.isPrint),
         dateOrNull(e.remitDate),
         dateOrNull(e.remindDate),
         int(e.isPreInvoice),
         e.remark,
         e.stateId,
         dateOrNull(e.writeOffDate),
         e.noteId,
         e.id});
}

bool CNoteManageInfo::WriteWriteOff(const ManageNoteInfoStruct& e) {
    // StateID is written as the fixed value 3 here, not taken from e.stateId.
    return m_conn->Execute("UPDATE CN_NoteManageList SET Payee=?,Payer=?,PayeeAcct=?,PayerAcct=?,PayeeID=?,"
                           "PayerID=?,Purpose=?,RemitDate=?,Money=?,WriteOffDate=?,WriteOffUser=?,Remark=?,"
                           "StateID=3 WHERE ID=?",
                           {e.payee, e.payer, e.payeeAcct, e.payerAcct, e.payeeId, e.payerId, e.purpose,
                            dateOrNull(e.remitDate), e.money, dateOrNull(e.writeOffDate), e.writeOffUser,
                            e.remark, e.id});
}

bool CNoteManageInfo::DeleteEntries(const QList<int>& ids) {
    QList<SqlStatement> batch;
    // One DELETE per id; an empty list sends an empty batch.
    for (int id : ids)
        batch << SqlStatement("DELETE FROM CN_NoteManageList WHERE ID=?", {id});
    return m_conn->ExecuteBatch(batch);
}

bool CNoteManageInfo::Verify(const QList<int>& ids, const QString& user, const QDateTime& now) {
    QList<SqlStatement> batch;
    for (int id : ids)
        batch << SqlStatement("UPDATE CN_NoteManageList SET StateID=?,VerifyDate=?,VerifyUser=? WHERE ID=?",
                              {int(kStateVerified), CSqlDialect::DateTimeText(now), user, id});
    return m_conn->ExecuteBatch(batch);
}

bool CNoteManageInfo::VerifyByStates(int acctId, const QList<int>& states, bool includeCanceled,
                                     const QString& user, const QDateTime& now, int* changed) {
    if (changed)
        *changed = 0;
    // No states means nothing to match: true is returned with changed at 0 and the database is not
    // touched.
    if (states.isEmpty())
        return true;
    // Example: states {1,3} with includeCanceled false gives " WHERE ManageAcctID=? AND IsCancel=0
    // AND StateID IN (?,?)" with params acctId, 1, 3.
    const QString where =
        QStringLiteral(" WHERE ManageAcctID=? AND %1StateID IN (%2)")
            .arg(includeCanceled ? QString() : QStringLiteral("IsCancel=0 AND "), marks(states.size()));
    QVariantList params = QVariantList{acctId} + intParams(states);
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return false;
    // The count and the update use the same filter inside one transaction, and changed is set only
    // after Commit succeeds.
    const int count = m_conn->QueryLong("SELECT COUNT(*) FROM CN_NoteManageList" + where, params);
    if (!m_conn->Execute("UPDATE CN_NoteManageList SET StateID=?,VerifyDate=?,VerifyUser=?" + where,
                         QVariantList{int(kStateVerified), CSqlDialect::DateTimeText(now), user} + params) ||
        !tx.Commit())
        return false;
    if (changed)
        *changed = count;
    return true;
}

bool CNoteManageInfo::Unverify(const QList<int>& ids) {
    QList<SqlStatement> batch;
    for (int id : ids)
        batch << SqlStatement(
            "UPDATE CN_NoteManageList SET StateID=?,VerifyDate=NULL,VerifyUser='' WHERE ID=?",
            {int(kStateWrittenOff), id});
    return m_conn->ExecuteBatch(batch);
}

bool CNoteManageInfo::SetCancel(int id, bool cancel) {
    return m_conn->Execute("UPDATE CN_NoteManageList SET IsCancel=? WHERE ID=?", {int(cancel), id});
}

int CNoteManageInfo::StateOf(int id) {
    return m_conn->QueryLong("SELECT StateID FROM CN_NoteManageList WHERE ID=?", {id});
}

bool CNoteManageInfo::IsCancel(int id) {
    // Any non-zero IsCancel counts as cancelled.
    return m_conn->QueryLong("SELECT IsCancel FROM CN_NoteManageList WHERE ID=?", {id}) != 0;
}

QString CNoteManageInfo::NumberOf(int id) {
    return m_conn->QueryString("SELECT NoteNumber FROM CN_NoteManageList WHERE ID=?", {id});
}

QString CNoteManageInfo::SealedPayPw(int acctId, const QString& number) {
    return m_conn->QueryString("SELECT PayPW FROM CN_NoteManageList WHERE ManageAcctID=? AND NoteNumber=?",
                               {acctId, number});
}

bool CNoteManageInfo::SetSealedPayPw(int id, const QString& sealed) {
    return m_conn->Execute("UPDATE CN_NoteManageList SET PayPW=? WHERE ID=?", {sealed, id});
}

int CNoteManageInfo::BlankCount(int acctId) {
    return m_conn->QueryLong("SELECT COUNT(*) FROM CN_NoteManageList WHERE ManageAcctID=? AND StateID=0 AND "
                             "IsCancel=0",
                             {acctId});
}

bool CNoteManageInfo::IdRange(int acctId, int& lowest, int& highest, int state) {
    QString sql = "SELECT MIN(ID),MAX(ID),COUNT(*) FROM CN_NoteManageList WHERE ManageAcctID=?";
    QVariantList params{acctId};
    // A negative state means entries of any state are counted.
    if (state >= 0) {
        sql += " AND StateID=?";
        params << state;
    }
    CAdoRecordSet rs(m_conn);
    int count = 0;
    // COUNT is checked because MIN and MAX are NULL for an empty set; an empty account gives false
    // and leaves lowest and highest untouched.
    if (!rs.Open(sql, params) || rs.IsEOF() || !rs.GetValue(2, count) || count == 0)
        return false;
    rs.GetValue(0, lowest);
    rs.GetValue(1, highest);
    return true;
}

QStringList CNoteManageInfo::Numbers(int acctId) {
    QStringList out;
    CAdoRecordSet rs(m_conn);
    // Ordered by ID, the order the numbers were inserted in.
    if (!rs.Open("SELECT NoteNumber FROM CN_NoteManageList WHERE ManageAcctID=? ORDER BY ID", {acctId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString n;
        rs.GetValue(0, n);
        out << n;
    }
    return out;
}
