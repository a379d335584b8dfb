/*
 * Fills a note's parts from defaults, base data, the note register and system values, and keeps
 * related parts in step while the user edits. OnOpen and NewNote run the fills according to the
 * mode. FillDropDowns caches each base-data group's rows in m_dropDowns, and OnPartChanged uses
 * that cache to copy a chosen row into the group's other parts. Every programmatic fill runs
 * inside a FillingScope, whose m_filling flag makes OnPartChanged ignore the changes the fills
 * cause. Role parts such as the number and the payer account are looked up by key on every call.
 */
#include "print/NotePrintFill.h"

#include "basedata/Base.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseDdl.h"
#include "billform/BillPropertyTable.h"
#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "platform/Prompt.h"
#include "print/NoteAutoNumber.h"
#include "print/NoteBaseDataSave.h"
#include "print/NotePrintRegister.h"
#include "register/NoteManageInfo.h"
#include "register/NoteRelateExtInfo.h"
#include "register/PayPwVault.h"
#include "register/RegisterSeams.h"

namespace {
// Sets a part's value without the change being taken for the user's.
struct FillingScope {
    bool& flag;
    bool was;
    // The previous value is kept so that scopes can nest: an inner scope that ends inside
    // OnPartChanged leaves the outer flag set.
    explicit FillingScope(bool& f) : flag(f), was(f) { flag = true; }
    ~FillingScope() { flag = was; }
};
} // namespace

CNotePrintFill::CNotePrintFill(CFormex& formex, const NotePrintContextStruct& context,
                               const NotePrintEnvStruct& env)
    : m_formex(formex), m_ctx(context), m_env(env) {}

int CNotePrintFill::PartOfKey(const QString& key) const {
    const QString name = CNoteRelateExtInfo(0, &m_env.Conn()).PartForKey(m_ctx.noteId, key);
    // An unmapped key, or a name the template lacks, gives 0, which callers treat as no part.
    return name.isEmpty() ? 0 : m_formex.FindPartByName(name);
}

void CNotePrintFill::OnOpen() {
    FillingScope scope(m_filling);
    const int mode = m_ctx.mode;
    // Here default texts go only into empty edits, so values already in the note are kept.
    if (mode == 0 || mode == 1)
        FillDefaultTexts(true);
    // Modes 1 and 3 get neither drop-down lists nor note numbers. Numbers are filled before payer
    // data because FillPayerData finds the register entry by the number's text.
    if (mode != 1 && mode != 3) {
        FillDropDowns();
        FillNoteNumbers();
    }
    if (mode == 0 || mode == 2 || mode == 8) {
        FillPayerData();
        CNoteAutoNumber::Refresh(m_formex, m_ctx.noteId, m_env.Conn());
    }
    // Only mode 3 skips the system values.
    if (mode != 3)
        FillSystemValues();
}

void CNotePrintFill::NewNote() {
    FillingScope scope(m_filling);
    for (int id : m_formex.PartIds()) {
        const int type = m_formex.GetPartType(id);
        // Only these editable kinds are cleared; every other kind of part keeps its content.
        if (type == PartEdit || type == PartDropDown || type == PartAmountDetail || type == PartPassword ||
            type == PartSpacedBox)
            m_formex.SetPartText(id, QString());
    }
    // Passing false overwrites, though every edit has just been cleared.
    FillDefaultTexts(false);
    FillNoteNumbers();
    FillPayerData();
    CNoteAutoNumber::Refresh(m_formex, m_ctx.noteId, m_env.Conn());
    FillSystemValues();
}

void CNotePrintFill::FillSystemValues() {
    for (int id : m_formex.PartIds()) {
        // A system value overwrites the part's text each time the values are filled.
        switch (m_formex.GetPartSystemValue(id)) {
        case CBillPropertyTable::kSysAccountName:
            m_formex.SetPartText(id, m_env.accountName);
            break;
        case CBillPropertyTable::kSysUserName:
            m_formex.SetPartText(id, m_env.userName);
            break;
        case CBillPropertyTable::kSysHostName:
            m_formex.SetPartText(id, m_env.hostName);
            break;
        default:
            break;
        }
    }
}

void CNotePrintFill::FillDefaultTexts(bool onlyEmpty) {
    for (int id : m_formex.PartIds(PartEdit)) {
        const QString text = m_formex.GetPartDefaultText(id);
        if (!text.isEmpty() && (!onlyEmpty || m_formex.GetPartText(id).isEmpty()))
            m_formex.SetPartText(id, text);
    }
}

void CNotePrintFill::FillDropDowns() {
    // The cache is rebuilt from scratch, so a group that no longer matches drops out.
    m_dropDowns.clear();
    CBaseClass classes(&m_env.Conn());
    CBase base(&m_env.Conn());
    for (const NoteBaseGroupStruct& g : CNoteBaseDataSave::Groups(m_formex)) {
        const int classId = classes.FindClass(g.className);
        const QString table = classId > 0 ? CBaseDdl(m_env.Conn()).Table(base.TableOf(classId)) : QString();
        // A group whose class is unknown or has no table is skipped without a message.
        if (table.isEmpty())
            continue;
        const QList<BaseFieldStruct> fields = classes.ListFields(classId);
        NoteDropDownStruct dd{g.groupName, g.className, {}, {}};
        QStringList columns;
        for (int part : g.parts) {
            const QString field = m_formex.GetPartBaseField(part).trimmed();
            for (const BaseFieldStruct& f : fields) {
                const QString column = CBaseDdl(m_env.Conn()).Name(f.ColumnName());
                // A part binds to the first field whose show name or field name equals its base
                // field. Unmatched parts are left out, so dd.parts[i], columns[i] and row[i] stay
                // aligned.
                if ((f.fieldShowName == field || f.fieldName == field) && !column.isEmpty()) {
                    dd.parts << part;
                    columns << column;
                    break;
                }
            }
        }
        if (columns.isEmpty())
            continue;
        CAdoRecordSet rs(&m_env.Conn());
        // Only rows that are not cancelled are read, in ID order; a failed query skips the group.
        if (!rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE IsCancel = 0 ORDER BY ID")
                         .arg(columns.join(','), table)))
            continue;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i) {
                QString v;
                rs.GetValue(i, v);
                row << v;
            }
            dd.rows << row;
        }
        for (int i = 0; i < dd.parts.size(); ++i) {
            if (m_formex.GetPartType(dd.parts[i]) != PartDropDown)
                continue;
            QStringList items;
            // The items are the distinct non-empty values, in row order. For example, rows (A,1),
            // (A,2) and (B,3) give A and B for the first part.
            for (const QStringList& row : dd.rows)
                if (!row[i].isEmpty() && !items.contains(row[i]))
                    items << row[i];
            m_formex.SetPartItems(dd.parts[i], items);
        }
        m_dropDowns << dd;
    }
}

void CNotePrintFill::FillNoteNumbers() {
    const int part = PartOfKey("NoteNumber");
    if (part <= 0)
        return;
    const int payer = PartOfKey("PayerAcct");
    const QStringList numbers =
        CNotePrintRegister(m_env.Conn(), m_ctx.noteId)
            .UnusedNumbers(payer > 0 ? m_formex.GetPartText(payer).trimmed() : QString());
    if (m_formex.GetPartType(part) == PartDropDown)
        m_formex.SetPartItems(part, numbers);
    // A typed or already filled number is kept; only an empty part takes the first unused one.
    if (m_formex.GetPartText(part).isEmpty() && !numbers.isEmpty())
        m_formex.SetPartText(part, numbers.first());
}

void CNotePrintFill::FillPayerData() {
    const int numberPart = PartOfKey("NoteNumber");
    if (numberPart <= 0)
        return;
    CNotePrintRegister reg(m_env.Conn(), m_ctx.noteId);
    // Only a number that belongs to a register entry fills anything.
    const int entryId = reg.EntryOfNumber(m_formex.GetPartText(numberPart).trimmed());
    if (entryId <= 0)
        return;
    CNoteManageInfo info(&m_env.Conn());
    ManageNoteInfoStruct entry;
    if (!info.LoadEntry(entryId, entry))
        return;
    const int pwPart = PartOfKey("PayPw");
    QString plain;
    // The stored password is written only when the vault opens it; otherwise the part is left as
    // it is.
    if (pwPart > 0 && !entry.payPw.isEmpty() && CPayPwVault(&m_env.Conn()).Open(entry.payPw, plain))
        m_formex.SetPartText(pwPart, plain);
    ManageAcctInfoStruct acct;
    JournalAcctStruct bank;
    IRegisterJournal* journal = CRegisterSeams::Journal();
    // The payer account and bank are set only when a journal seam exists and resolves the entry's
    // account.
    if (!journal || !info.LoadAcct(entry.manageAcctId, acct) || acct.acctId <= 0 ||
        !journal->BankAcct(acct.acctId, bank))
        return;
    if (const int p = PartOfKey("PayerAcct"); p > 0)
        m_formex.SetPartText(p, bank.number);
    if (const int p = PartOfKey("PayerBank"); p > 0)
        m_formex.SetPartText(p, bank.bank);
}

void CNotePrintFill::OnPartChanged(int part) {
    // Changes made by the fills are ignored, which also stops the copies below from setting each
    // other off.
    if (m_filling)
        return;
    FillingScope scope(m_filling);
    for (const NoteDropDownStruct& dd : m_dropDowns) {
        const int index = dd.parts.indexOf(part);
        if (index < 0)
            continue;
        const QString value = m_formex.GetPartText(part);
        for (const QStringList& row : dd.rows) {
            // The first row whose value in this part's column equals the new text is copied into
            // the group's other parts; when no row matches, nothing changes.
            if (row[index] != value)
                continue;
            for (int i = 0; i < dd.parts.size(); ++i)
                if (i != index)
                    m_formex.SetPartText(dd.parts[i], row[i]);
            break;
        }
    }
    // A changed payer account refreshes the numbers, and a changed number reloads the payer data;
    // PartOfKey queries the database for each test.
    if (part == PartOfKey("PayerAcct"))
        FillNoteNumbers();
    if (part == PartOfKey("NoteNumber"))
        FillPayerData();
}

int CNotePrintFill::OnBaseFieldChosen(int part, const QString& field) {
    const QString className = m_formex.GetPartBaseClass(part).trimmed();
    CBaseClass classes(&m_env.Conn());
    const int classId = classes.FindClass(className);
    // The field is looked up by show name only. Its ID is returned whenever it exists, even when
    // no other part gets filled.
    const int fieldId =
        classId > 0
            ? m_env.Conn().QueryLong("SELECT ID FROM CN_BaseFieldPro WHERE ClassID = ? AND FieldShowName = ?",
                                     {classId, field.trimmed()})
            : 0;
    if (fieldId <= 0) {
        Prompt().Message(
            QStringLiteral("部件“%1”的基础数据项目“%2”在基础数据“%3”中不存在，请在模板中重新设置。")
                .arg(m_formex.GetPartName(part), field.trimmed(), className),
            IPrompt::DefaultCaption(), PromptIcon::Warning);
        return 0;
    }
    BaseFieldStruct chosen;
    CBaseDdl ddl(m_env.Conn());
    const QString table = ddl.Table(CBase(&m_env.Conn()).TableOf(classId));
    if (!classes.GetField(fieldId, chosen) || table.isEmpty())
        return fieldId;
    // The group's parts and their columns, the chosen part's first.
    const QList<BaseFieldStruct> fields = classes.ListFields(classId);
    QList<int> parts{part};
    // The chosen part's column comes first, so the WHERE clause can use it and values from index 1
    // map to parts[1] onward. For example, parts 5, 7 and 9 with columns Name, Addr and Tel give
    // SELECT Name,Addr,Tel ... WHERE Name = ?, and then 7 takes Addr and 9 takes Tel.
    QStringList columns{ddl.Name(chosen.ColumnName())};
    for (const NoteBaseGroupStruct& g : CNoteBaseDataSave::Groups(m_formex)) {
        if (!g.parts.contains(part))
            continue;
        for (int p : g.parts) {
            const QString name = m_formex.GetPartBaseField(p).trimmed();
            for (const BaseFieldStruct& f : fields) {
                const QString column = ddl.Name(f.ColumnName());
                if (p != part && (f.fieldShowName == name || f.fieldName == name) && !column.isEmpty()) {
                    parts << p;
                    columns << column;
                    break;
                }
            }
        }
    }
    // There is nothing to fill unless at least one other part matched.
    if (parts.size() < 2 || columns.first().isEmpty())
        return fieldId;
    CAdoRecordSet rs(&m_env.Conn());
    if (!rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND IsCancel = 0 ORDER BY ID")
                     .arg(columns.join(','), table, columns.first()),
                 {m_formex.GetPartText(part)})) {
        Prompt().Message("读取基础数据失败：" + m_env.Conn().ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return fieldId;
    }
    // Only the first matching row is used; with no match the parts stay as they are.
    if (rs.IsEOF())
        return fieldId;
    FillingScope scope(m_filling);
    for (int i = 1; i < parts.size(); ++i) {
        QString v;
        rs.GetValue(i, v);
        m_formex.SetPartText(parts[i], v);
    }
    return fieldId;
}

void CNotePrintFill::FillUnit(int part, int unitId) {
    static const QStringList kUnitFields = {"单位名称", "地址", "邮编", "开户银行", "账号",
                                            "联系人",   "电话", "传真", "省",       "市县"};
    const QString group = m_formex.GetPartGroupName(part).trimmed();
    QList<int> parts;
    for (const NoteBaseGroupStruct& g : CNoteBaseDataSave::Groups(m_formex))
        if (g.parts.contains(part) || (group.isEmpty() && g.className == QStringLiteral("往来单位")))
            parts << g.parts;
    if (!parts.contains(part))
        parts << part;
    CBaseClass classes(&m_env.Conn());
    const int classId = classes.FindClass(QStringLiteral("往来单位"));
    const QList<BaseFieldStruct> fields = classes.ListFields(classId);
    const QString table = CBaseDdl(m_env.Conn()).Table(CBase(&m_env.Conn()).TableOf(classId));
    if (table.isEmpty())
        return;
    FillingScope scope(m_filling);
    for (int p : parts) {
        QString field = m_formex.GetPartBaseField(p).trimmed();
        // The part the picker was opened on takes the unit's name when it is bound to none of its fields.
        if (p == part && !kUnitFields.contains(field))
            field = kUnitFields.first();
        // Parts bound to none of the listed fields are skipped.
        if (!kUnitFields.contains(field))
            continue;
        for (const BaseFieldStruct& f : fields) {
            const QString column = CBaseDdl(m_env.Conn()).Name(f.ColumnName());
            // Unlike the other fills, fields match here by show name only.
            if (f.fieldShowName != field || column.isEmpty())
                continue;
            m_formex.SetPartText(
                p, m_env.Conn().QueryString(
                       QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, table), {unitId}));
            break;
        }
    }
}
