/*
 * Reads and writes the per-user list columns kept in CN_NotePartProperty, one row per note, use
 * region, user and column. InitNotePartProps creates a user's rows on first need: the region's
 * built-in fields, followed for regions 1, 5 and 6 by the template's parts. It then has
 * NormalizeOrder number them and copies the parts' sub-table settings into the print records. Load
 * and Texts run the queries behind the read methods. The part methods rename, add, delete or
 * update every user's rows after a template change, and RenumberColumns then closes the gaps those
 * changes leave in the column order.
 */
#include "note/NotePartProInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteColumnOrder.h"
#include "note/NoteInfo.h"

namespace {
// One built-in column. Its caption becomes the row's PartName and its field the FldName; a hidden
// entry starts invisible.
struct BuiltInDef {
    const char* caption;
    const char* field;
    int dataType;
    bool hidden;
};

const QList<BuiltInDef>& registerFields() {
    // Built once on the first call and shared by every Register request.
    static const QList<BuiltInDef> fields = {
        {"打印模板", "NoteID", 0, false},      {"票据编号", "NoteNumber", 0, false},
        {"支付密码", "PayPw", 0, false},       {"状态", "StateID", 1, false},
        {"是否作废", "IsCancel", 0, false},    {"收款人名称", "Payee", 0, false},
        {"收款人账号", "PayeeAcct", 0, false}, {"收款人编号", "PayeeID", 1, true},
        {"付款人名称", "Payer", 0, false},     {"付款人账号", "PayerAcct", 0, false},
        {"付款人编号", "PayerID", 1, true},    {"票据用途", "Purpose", 0, false},
        {"金额", "Money", 4, false},           {"限额", "Limitation", 4, false},
        {"是否打印", "IsPrint", 0, false},     {"领用人", "UseUser", 0, false},
        {"报销人", "WriteOffUser", 0, false},  {"核销人", "VerifyUser", 0, false},
        {"购买日期", "CreateDate", 2, false},  {"出票日期", "RemitDate", 2, false},
        {"领用日期", "UseDate", 2, false},     {"报销日期", "WriteOffDate", 2, false},
        {"核销日期", "VerifyDate", 2, false},  {"报销提醒时间", "RemindDate", 2, false},
        {"备注", "Remark", 0, false}};
    return fields;
}

QList<BuiltInDef> builtInDefs(int region) {
    // Regions with no case here, such as 3, get no built-in columns at all.
    switch (region) {
    case 1:
        return {{"操作员", "UserName", 0, false},
                {"站点名称", "HostName", 0, false},
                {"打印时间", "PrintTime", 2, false}};
    case 2:
        return {{"操作员", "UserName", 0, false},
                {"站点名称", "HostName", 0, false},
                {"打印时间", "PrintTime", 2, false},
                {"票据名称", "NoteName", 0, false}};
    case 4:
        return registerFields();
    case 5:
    case 6:
        return {{"出票日期", "PrintTime", 2, false},
                {"操作员", "UserName", 0, false},
                {"站点名称", "HostName", 0, false}};
    default:
        return {};
    }
}

// The shared prefix of the per-user queries. Its three parameters, noteId, userId and useRegion,
// come first in every call that extends it.
const char* const kUserColumns =
    "SELECT * FROM CN_NotePartProperty WHERE NoteID=? AND UserID=? AND UseRegion=?";
} // namespace

CNotePartProInfo::CNotePartProInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QList<CNotePartProInfo::StuPartPro> CNotePartProInfo::BuiltIns(int useRegion) {
    QList<StuPartPro> out;
    for (const BuiltInDef& d : builtInDefs(useRegion)) {
        StuPartPro p;
        p.useRegion = useRegion;
        p.partName = QString::fromUtf8(d.caption);
        p.fldName = QString::fromLatin1(d.field);
        p.dataType = d.dataType;
        p.isBuiltIn = true;
        p.isVisible = !d.hidden;
        // The register list sums its amount columns from the start.
        p.isSum = useRegion == Register && d.dataType == 4;
        out << p;
    }
    return out;
}

bool CNotePartProInfo::Insert(const StuPartPro& p) {
    CAdoRecordSet rs(m_conn);
    // The query only opens the table so that AddNew can append a row; ID is not set here.
    if (!rs.Open("SELECT * FROM CN_NotePartProperty WHERE ID=0") || !rs.AddNew())
        return false;
    rs.SetValue("UserID", p.userId);
    rs.SetValue("NoteID", p.noteId);
    rs.SetValue("UseRegion", p.useRegion);
    rs.SetValue("PartName", p.partName);
    rs.SetValue("DataType", p.dataType);
    rs.SetValue("ColWidth", p.colWidth);
    rs.SetValue("ColOrder", p.colOrder);
    // Flags are stored as 1 or 0.
    rs.SetValue("IsSum", p.isSum ? 1 : 0);
    rs.SetValue("IsVisible", p.isVisible ? 1 : 0);
    rs.SetValue("FilterPosition", p.filterPosition ? 1 : 0);
    rs.SetValue("IsBuiltIn", p.isBuiltIn ? 1 : 0);
    rs.SetValue("SortType", p.sortType);
    rs.SetValue("Sort", p.sort);
    rs.SetValue("sFilPar1", p.sFilPar1);
    rs.SetValue("sFilPar2", p.sFilPar2);
    rs.SetValue("FldName", p.fldName);
    rs.SetValue("SubTableColName", p.subTableColName);
    rs.SetValue("SubTableRowNum", p.subTableRowNum);
    rs.SetValue("SubTableName", p.subTableName);
    return rs.Update();
}

bool CNotePartProInfo::InitNotePartProps(const QString& noteId, int useRegion, int userId) {
    // Any existing row for this user, note and region counts as a complete set; nothing is checked
    // or added then.
    if (m_conn->HasRows("SELECT ID FROM CN_NotePartProperty WHERE NoteID=? AND UseRegion=? AND UserID=?",
                        {noteId, useRegion, userId}))
        return true;
    // Built-ins come first, so the provisional numbering below puts them ahead of the parts.
    QList<StuPartPro> rows = BuiltIns(useRegion);
    if (RegionHasParts(useRegion)) {
        QList<CNoteInfo::NotePartInfoStruct> parts;
        // Built-in columns alone would stand for good: a later call must find no rows and try again.
        if (CNoteInfo(m_conn).GetNotePartList(noteId, parts) != 0)
            return false;
        for (const CNoteInfo::NotePartInfoStruct& part : parts) {
            StuPartPro p;
            p.partName = part.partName;
            p.dataType = part.dataType;
            p.subTableColName = part.subTableColName;
            p.subTableRowNum = part.subTableRowNum;
            p.subTableName = part.subTableName;
            rows << p;
        }
    }
    // The inserts, the renumbering and the print-record copy commit together. On any failure all
    // of them roll back, so a later call finds no rows and tries again.
    m_conn->BeginTrans();
    bool ok = true;
    for (int i = 0; i < rows.size() && ok; ++i) {
        rows[i].userId = userId;
        rows[i].noteId = noteId;
        rows[i].useRegion = useRegion;
        // Provisional order by position: three built-ins followed by parts A and B get 0, 1, 2, 3
        // and 4 before NormalizeOrder runs.
        rows[i].colOrder = i;
        ok = Insert(rows[i]);
    }
    ok = ok && NormalizeOrder(noteId, useRegion, userId) &&
         CopySubTablesToPrintRecords(noteId, useRegion, userId);
    if (!ok) {
        m_conn->RollbackTrans();
        return false;
    }
    return m_conn->CommitTrans();
}

bool CNotePartProInfo::NormalizeOrder(const QString& noteId, int useRegion, int userId) {
    CAdoRecordSet groups(m_conn);
    // NULL and empty mean "no sub-table" alike; the main columns come first on both engines.
    if (!groups.Open("SELECT COALESCE(SubTableName,'') AS SN, COALESCE(SubTableColName,'') AS SC "
                     "FROM CN_NotePartProperty WHERE NoteID=? AND UseRegion=? AND UserID=? "
                     "GROUP BY COALESCE(SubTableName,''), COALESCE(SubTableColName,'') ORDER BY SC, SN",
                     {noteId, useRegion, userId}))
        return false;
    // The counter runs across all groups. Each main row gets its own number, and each sub-table
    // column gets one shared number. For example, three built-ins, main part A, and sub-table
    // Items column Price on four rows give 0, 1, 2, 3, with all Price rows getting 4.
    int counter = 0;
    for (; !groups.IsEOF(); groups.MoveNext()) {
        QString table, column;
        groups.GetValue("SN", table);
        groups.GetValue("SC", column);
        // Rows with no sub-table keep their relative order, taken from their present ColOrder.
        if (table.isEmpty()) {
            CAdoRecordSet rows(m_conn);
            if (!rows.Open("SELECT ID FROM CN_NotePartProperty WHERE NoteID=? AND UseRegion=? AND UserID=? "
                           "AND COALESCE(SubTableName,'')='' AND COALESCE(SubTableColName,'')=? "
                           "ORDER BY ColOrder ASC",
                           {noteId, useRegion, userId, column}))
                return false;
            for (; !rows.IsEOF(); rows.MoveNext()) {
                int id = 0;
                rows.GetValue("ID", id);
                if (!m_conn->Execute("UPDATE CN_NotePartProperty SET ColOrder=? WHERE ID=?", {counter++, id}))
                    return false;
            }
            continue;
        }
        // Every row of this sub-table column, across all its row numbers, gets the same number.
        if (!m_conn->Execute(
                "UPDATE CN_NotePartProperty SET ColOrder=? WHERE NoteID=? AND UseRegion=? "
                "AND UserID=? AND COALESCE(SubTableName,'')=? AND COALESCE(SubTableColName,'')=?",
                {counter++, noteId, useRegion, userId, table, column}))
            return false;
    }
    return true;
}

bool CNotePartProInfo::CopySubTablesToPrintRecords(const QString& noteId, int useRegion, int userId) {
    // The print records belong to the printing subsystem; until its tables exist there is nothing to copy.
    if (!m_conn->TableExists("CN_NotePrintList") || !m_conn->TableExists("CN_NotePrintInfo"))
        return true;
    // Closes each scalar subquery, matching the property row by part name to the print-list row
    // being updated.
    const QString from = " FROM CN_NotePartProperty NPP WHERE NPP.NoteID=? AND NPP.UseRegion=? AND "
                         "NPP.UserID=? AND NPP.PartName=CN_NotePrintList.PartName)";
    const QVariantList key = {noteId, useRegion, userId};
    // Parameters follow placeholder order. Each of the three subqueries takes noteId, useRegion
    // and userId, the InfoID filter takes noteId, and the final PartName filter takes the key
    // again. Only print-list rows of this note whose part has a property row are updated, and MAX
    // picks one value when several property rows share the part name.
    return m_conn->Execute(
        "UPDATE CN_NotePrintList SET SubTableColName=(SELECT MAX(NPP.SubTableColName)" + from +
            ", SubTableRowNum=(SELECT MAX(NPP.SubTableRowNum)" + from +
            ", SubTableName=(SELECT MAX(NPP.SubTableName)" + from +
            " WHERE InfoID IN (SELECT ID FROM CN_NotePrintInfo WHERE NoteID=?) AND PartName IN "
            "(SELECT PartName FROM CN_NotePartProperty WHERE NoteID=? AND UseRegion=? AND UserID=?)",
        key + key + key + QVariantList{noteId} + key);
}

bool CNotePartProInfo::Reset(const QString& noteId, int useRegion, int userId) {
    // Once this user's rows are gone, InitNotePartProps finds none and rebuilds them with default
    // widths, order and flags.
    if (!m_conn->Execute("DELETE FROM CN_NotePartProperty WHERE UserID=? AND NoteID=? AND UseRegion=?",
                         {userId, noteId, useRegion}))
        return false;
    return InitNotePartProps(noteId, useRegion, userId);
}

QList<CNotePartProInfo::StuPartPro> CNotePartProInfo::Load(const QString& sql, const QVariantList& params) {
    QList<StuPartPro> out;
    CAdoRecordSet rs(m_conn);
    // A failed query and an empty result both give an empty list.
    if (!rs.Open(sql, params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        StuPartPro p;
        rs.GetValue("ID", p.id);
        rs.GetValue("UserID", p.userId);
        rs.GetValue("NoteID", p.noteId);
        rs.GetValue("UseRegion", p.useRegion);
        rs.GetValue("PartName", p.partName);
        rs.GetValue("DataType", p.dataType);
        rs.GetValue("ColWidth", p.colWidth);
        rs.GetValue("ColOrder", p.colOrder);
        rs.GetValue("IsBuiltIn", p.isBuiltIn);
        rs.GetValue("IsSum", p.isSum);
        rs.GetValue("IsVisible", p.isVisible);
        rs.GetValue("FilterPosition", p.filterPosition);
        rs.GetValue("SortType", p.sortType);
        rs.GetValue("Sort", p.sort);
        rs.GetValue("sFilPar1", p.sFilPar1);
        rs.GetValue("sFilPar2", p.sFilPar2);
        rs.GetValue("FldName", p.fldName);
        rs.GetValue("SubTableColName", p.subTableColName);
        rs.GetValue("SubTableRowNum", p.subTableRowNum);
        rs.GetValue("SubTableName", p.subTableName);
        out << p;
    }
    return out;
}

QStringList CNotePartProInfo::Texts(const QString& sql, const QVariantList& params) {
    QStringList out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open(sql, params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString t;
        // Reads the first column by position, so callers must select the wanted text first.
        rs.GetValue(0, t);
        out << t;
    }
    return out;
}

QList<CNotePartProInfo::StuPartPro> CNotePartProInfo::Columns(const QString& noteId, int useRegion,
                                                              bool visibleOnly) {
    // Covers every user's rows. ID orders rows that share a ColOrder, such as the rows of one
    // sub-table column.
    return Load(QString("SELECT * FROM CN_NotePartProperty WHERE NoteID=? AND UseRegion=?") +
                    (visibleOnly ? " AND IsVisible=1" : "") + " ORDER BY ColOrder ASC, ID",
                {noteId, useRegion});
}

QList<CNotePartProInfo::StuPartPro> CNotePartProInfo::UserColumns(const QString& noteId, int userId,
                                                                  int useRegion, bool visibleOnly,
                                                                  bool mainOnly) {
    QString sql = kUserColumns;
    if (visibleOnly)
        sql += " AND IsVisible=1";
    // Treats NULL and empty sub-table names alike as main columns.
    if (mainOnly)
        sql += " AND (SubTableName='' OR SubTableName IS NULL)";
    return Load(sql + " ORDER BY ColOrder ASC, ID", {noteId, userId, useRegion});
}

QList<CNotePartProInfo::StuPartPro> CNotePartProInfo::SubTableColumnRows(const QString& noteId, int userId,
                                                                         int useRegion,
                                                                         const QString& subTableName,
                                                                         const QString& subTableColName) {
    // The rows of one sub-table column, in row-number order.
    return Load(QString(kUserColumns) + " AND COALESCE(SubTableColName,'')=? AND COALESCE(SubTableName,'')=? "
                                        "ORDER BY SubTableRowNum, ID",
                {noteId, userId, useRegion, subTableColName, subTableName});
}

QStringList CNotePartProInfo::SubTables(const QString& noteId, int userId, bool visibleOnly) {
    // No region filter, so the sub-tables of every region of the user are listed, each name once.
    return Texts(QString("SELECT DISTINCT SubTableName FROM CN_NotePartProperty WHERE NoteID=? AND UserID=? "
                         "AND COALESCE(SubTableName,'')<>''") +
                     (visibleOnly ? " AND IsVisible=1" : "") + " ORDER BY SubTableName",
                 {noteId, userId});
}

QStringList CNotePartProInfo::SubTableColNames(const QString& noteId, int userId, int useRegion,
                                               bool visibleOnly, const QString* subTableName) {
    QString sql = "SELECT DISTINCT SubTableColName FROM CN_NotePartProperty WHERE NoteID=? AND UserID=? "
                  "AND COALESCE(SubTableColName,'')<>'' AND UseRegion=?";
    QVariantList params = {noteId, userId, useRegion};
    if (visibleOnly)
        sql += " AND IsVisible=1";
    // The list is narrowed to one sub-table only when a name is given.
    if (subTableName) {
        sql += " AND COALESCE(SubTableName,'')=?";
        params << *subTableName;
    }
    return Texts(sql + " ORDER BY SubTableColName", params);
}

bool CNotePartProInfo::Read(int id, StuPartPro& row) {
    const QList<StuPartPro> rows = Load("SELECT * FROM CN_NotePartProperty WHERE ID=?", {id});
    // False when no row has this ID; ROW is left unchanged then.
    if (rows.isEmpty())
        return false;
    row = rows.first();
    return true;
}

bool CNotePartProInfo::Write(const StuPartPro& p) {
    // Overwrites every column of the row with ID p.id, so P should come from Read or one of the
    // list queries.
    return m_conn->Execute(
        "UPDATE CN_NotePartProperty SET UserID=?, NoteID=?, UseRegion=?, PartName=?, DataType=?, ColWidth=?, "
        "ColOrder=?, IsBuiltIn=?, IsSum=?, IsVisible=?, FilterPosition=?, SortType=?, Sort=?, sFilPar1=?, "
        "sFilPar2=?, FldName=?, SubTableColName=?, SubTableRowNum=?, SubTableName=? WHERE ID=?",
        {p.userId,
         p.noteId,
         p.useRegion,
         p.partName,
         p.dataType,
         p.colWidth,
         p.colOrder,
         int(p.isBuiltIn),
         int(p.isSum),
         int(p.isVisible),
         int(p.filterPosition),
         p.sortType,
         p.sort,
         p.sFilPar1,
         p.sFilPar2,
         p.fldName,
         p.subTableColName,
         p.subTableRowNum,
         p.subTableName,
         p.id});
}

int CNotePartProInfo::PartDataType(const QString& noteId, const QString& partName) {
    // Matches the part's rows of any region and user.
    return m_conn->QueryLong("SELECT DataType FROM CN_NotePartProperty WHERE NoteID=? AND PartName=?",
                             {noteId, partName});
}

bool CNotePartProInfo::RenamePartProps(const QString& noteId, const QString& oldName,
                                       const QString& newName) {
    // Every region that shows template parts follows the new name.
    if (!m_conn->Execute("UPDATE CN_NotePartProperty SET PartName=? WHERE NoteID=? AND UseRegion IN (1,5,6) "
                         "AND PartName=? AND IsBuiltIn=0",
                         {newName, noteId, oldName}))
        return false;
    // The stored print records of the note follow too; print jobs follow through their own listener.
    return m_conn->Execute("UPDATE CN_NotePrintList SET PartName=? WHERE PartName=? AND InfoID IN "
                           "(SELECT ID FROM CN_NotePrintInfo WHERE NoteID=?)",
                           {newName, oldName, noteId});
}

bool CNotePartProInfo::AddPartProps(const QString& noteId, const QString& partName, int dataType) {
    // Each region and user that already has rows for the note gets the new part. A user without
    // rows gets it later from InitNotePartProps, which reads the template.
    CAdoRecordSet pairs(m_conn);
    if (!pairs.Open("SELECT DISTINCT UseRegion, UserID FROM CN_NotePartProperty WHERE NoteID=?", {noteId}))
        return false;
    for (; !pairs.IsEOF(); pairs.MoveNext()) {
        StuPartPro p;
        pairs.GetValue("UseRegion", p.useRegion);
        pairs.GetValue("UserID", p.userId);
        if (!RegionHasParts(p.useRegion))
            continue; // the register and the union list never show template parts
        const int last = m_conn->QueryLong("SELECT MAX(ColOrder) FROM CN_NotePartProperty WHERE NoteID=? AND "
                                           "UserID=? AND UseRegion=?",
                                           {noteId, p.userId, p.useRegion});
        if (last <= 0)
            continue;
        p.noteId = noteId;
        p.partName = partName;
        p.dataType = dataType;
        // Placed after the user's last column until RenumberColumns gives it its place.
        p.colOrder = last + 1;
        if (!Insert(p))
            return false;
    }
    return true;
}

bool CNotePartProInfo::DeletePartProps(const QString& noteId, const QString& partName) {
    // Removes the part from regions 1, 2, 5 and 6; built-in rows stay.
    return m_conn->Execute(
        "DELETE FROM CN_NotePartProperty WHERE NoteID=? AND PartName=? AND IsBuiltIn=0 AND "
        "UseRegion IN (1,2,5,6)",
        {noteId, partName});
}

bool CNotePartProInfo::UpdatePartProps(const QString& noteId, const QString& partName, int dataType,
                                       const QString& subTableName, int subTableRowNum,
                                       const QString& subTableColName) {
    // No region or user filter, so the part's rows everywhere follow the new data type and
    // sub-table settings.
    return m_conn->Execute("UPDATE CN_NotePartProperty SET DataType=?, SubTableName=?, SubTableRowNum=?, "
                           "SubTableColName=? WHERE NoteID=? AND PartName=? AND IsBuiltIn=0",
                           {dataType, subTableName, subTableRowNum, subTableColName, noteId, partName});
}

bool CNotePartProInfo::RenumberColumns(const QString& noteId, const QStringList& moved) {
    CAdoRecordSet rs(m_conn);
    // Sorting by region and user makes each list one contiguous run of rows, already in its
    // present order.
    if (!rs.Open(
            "SELECT ID, UseRegion, UserID, ColOrder, PartName, IsBuiltIn, COALESCE(SubTableName,'') AS SN, "
            "COALESCE(SubTableColName,'') AS SC FROM CN_NotePartProperty WHERE NoteID=? AND "
            "UseRegion IN (1,2,5,6) ORDER BY UseRegion, UserID, ColOrder, ID",
            {noteId}))
        return false;
    // One list of columns per region and user, in their present order.
    using List = QPair<QList<CNoteColumnOrder::Entry>, QHash<int, int>>; // rows, and their ColOrder now
    QList<List> lists;
    int region = -1, user = -1;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int r = 0, u = 0;
        bool builtIn = false;
        QString name;
        CNoteColumnOrder::Entry e;
        rs.GetValue("ID", e.id);
        rs.GetValue("UseRegion", r);
        rs.GetValue("UserID", u);
        rs.GetValue("ColOrder", e.order);
        rs.GetValue("PartName", name);
        rs.GetValue("IsBuiltIn", builtIn);
        rs.GetValue("SN", e.subTableName);
        rs.GetValue("SC", e.subTableColName);
        // Only template parts can be marked moved; a built-in whose caption equals a moved name is
        // not marked.
        e.moved = !builtIn && moved.contains(name);
        // A new list starts whenever the region or user differs from the previous row's.
        if (lists.isEmpty() || r != region || u != user) {
            lists.append(List{});
            region = r;
            user = u;
        }
        lists.last().first << e;
        lists.last().second.insert(e.id, e.order);
    }
    for (const auto& [rows, before] : lists) {
        const QHash<int, int> after = CNoteColumnOrder::Renumber(rows);
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value() &&
                !m_conn->Execute("UPDATE CN_NotePartProperty SET ColOrder=? WHERE ID=?",
                                 {it.value(), it.key()}))
                return false;
    }
    return true;
}
