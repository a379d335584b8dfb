/*
 * Maps well-known part names of cheques, deposit slips and remittance orders to journal field
 * keys, and keeps CN_NotePartField in step with a note's template. A static table, built once,
 * turns each part-name synonym into its field key. AppliesTo gates by bill name and FieldOf looks
 * up a trimmed part name. Bind deletes the note's rows and inserts one per mapped part, and
 * Bindings reads them back in insertion order.
 */
#include "note/NoteFieldBinding.h"

#include "app/AppState.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteInfo.h"

#include <QHash>

namespace {
const QHash<QString, QString>& mapping() {
    // Built on first use from the synonym lists and inverted so that each part name is a key; a
    // name listed under two fields would keep the later one, since insert overwrites.
    static const QHash<QString, QString> map = [] {
        // Keys of the journal scheme, so that the bound parts feed a journal entry as well.
        const QList<QPair<QString, QStringList>> fields = {
            {"Date", {"日期", "出票日期", "签发日期", "委托日期", "汇款日期"}},
            {"Money", {"金额", "小写金额", "金额小写", "人民币"}},
            {"Summary", {"用途", "摘要", "汇款用途", "附加信息及用途"}},
            {"OpUnit", {"收款人", "收款人全称", "收款人名称", "收款单位"}},
            {"OpUnitAcct", {"收款人账号", "收款人帐号"}},
            {"BankAcct", {"付款人账号", "付款人帐号", "出票人账号", "出票人帐号", "汇款人账号"}},
            {"AcctName", {"付款人全称", "付款人名称", "出票人全称", "汇款人全称"}},
            {"SettleID", {"票据号码", "支票号码", "凭证号码"}},
        };
        QHash<QString, QString> m;
        for (const auto& f : fields)
            for (const QString& part : f.second)
                m.insert(part, f.first);
        return m;
    }();
    return map;
}
} // namespace

CNoteFieldBinding::CNoteFieldBinding(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CNoteFieldBinding::AppliesTo(const QString& billName) {
    // A substring test: "转账支票" or "某银行进账单" contain a mark and apply; a bill name containing none
    // of the five marks does not.
    for (const char* mark : {"支票", "进账单", "进帐单", "电汇", "信汇"})
        if (billName.contains(QString::fromUtf8(mark)))
            return true;
    return false;
}

QString CNoteFieldBinding::FieldOf(const QString& partName) {
    // Trimmed first, so " 金额 " maps to Money; otherwise matching is exact, so "金额(大写)" maps to
    // nothing.
    return mapping().value(partName.trimmed());
}

int CNoteFieldBinding::Bind(const QString& noteId, CFormex& formex) {
    // The old rows go before the bill name is checked, so a note whose bill name carries no mark
    // is left with no bindings; a failed delete returns 0 before any insert.
    if (!m_conn->Execute("DELETE FROM CN_NotePartField WHERE NoteID=?", {noteId}))
        return 0;
    if (!AppliesTo(formex.BillName()))
        return 0;
    int bound = 0;
    for (const CNoteInfo::NotePartInfoStruct& part : CNoteInfo::PartListOf(formex)) {
        const QString field = FieldOf(part.partName);
        // Parts with no mapped field are skipped and a failed insert is not counted, so the result
        // can be smaller than the number of mapped parts.
        if (!field.isEmpty() &&
            m_conn->Execute("INSERT INTO CN_NotePartField (NoteID, PartName, FldName) VALUES (?, ?, ?)",
                            {noteId, part.partName, field}))
            ++bound;
    }
    return bound;
}

QList<CNoteFieldBinding::BindStruct> CNoteFieldBinding::Bindings(const QString& noteId) {
    QList<BindStruct> out;
    CAdoRecordSet rs(m_conn);
    // ORDER BY ID gives insertion order, the part order Bind walked; a failed query yields an
    // empty list, just like a note without bindings.
    if (!rs.Open("SELECT PartName, FldName FROM CN_NotePartField WHERE NoteID=? ORDER BY ID", {noteId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        BindStruct b;
        rs.GetValue("PartName", b.partName);
        rs.GetValue("FldName", b.fldName);
        out << b;
    }
    return out;
}
