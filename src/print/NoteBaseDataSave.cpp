/*
 * Adds values typed into a template's parts to the base data tables they are linked to. Groups
 * gathers the linked parts by group name and class. Run passes each group to SaveGroup and counts
 * the groups saved. SaveGroup writes one new row only when all of these hold: the class saves
 * automatically, some value is non-blank, a key field exists, no active row matches the key
 * values, and the user agrees where the class asks.
 */
#include "print/NoteBaseDataSave.h"

#include "basedata/Base.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseDdl.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <algorithm>

CNoteBaseDataSave::CNoteBaseDataSave(const CFormex& formex, CAdoConnection& connection)
    : m_formex(formex), m_conn(connection) {}

QList<NoteBaseGroupStruct> CNoteBaseDataSave::Groups(const CFormex& formex) {
    QList<NoteBaseGroupStruct> out;
    for (int id : formex.PartIds()) {
        const QString group = formex.GetPartGroupName(id).trimmed();
        const QString cls = formex.GetPartBaseClass(id).trimmed();
        // A part missing its group, class or field is not linked and is left out.
        if (group.isEmpty() || cls.isEmpty() || formex.GetPartBaseField(id).trimmed().isEmpty())
            continue;
        // Groups keep the order of their first part; later parts with the same group and class
        // join that group.
        auto it = std::find_if(out.begin(), out.end(), [&](const NoteBaseGroupStruct& g) {
            return g.groupName == group && g.className == cls;
        });
        if (it == out.end())
            out << NoteBaseGroupStruct{group, cls, {id}};
        else
            it->parts << id;
    }
    return out;
}

int CNoteBaseDataSave::Run() {
    int added = 0;
    for (const NoteBaseGroupStruct& g : Groups(m_formex))
        added += SaveGroup(g) ? 1 : 0;
    return added;
}

bool CNoteBaseDataSave::SaveGroup(const NoteBaseGroupStruct& group) {
    CBaseClass classes(&m_conn);
    CBase base(&m_conn);
    const int classId = classes.FindClass(group.className);
    if (classId <= 0 || !base.IsAutoSave(classId))
        return false;
    const QList<BaseFieldStruct> fields = classes.ListFields(classId);
    QList<BaseValueStruct> values;
    bool any = false;
    for (int part : group.parts) {
        const QString field = m_formex.GetPartBaseField(part).trimmed();
        for (const BaseFieldStruct& f : fields) {
            // A part's field may match either the shown or the stored field name; a part that
            // matches no field adds no value.
            if (f.fieldShowName != field && f.fieldName != field)
                continue;
            const QString value = m_formex.GetPartText(part).trimmed();
            // A group whose matched values are all blank adds nothing and shows no message.
            any = any || !value.isEmpty();
            values << BaseValueStruct::FromField(f, value);
            break;
        }
    }
    if (!any)
        return false;
    // Without a key field the duplicate check below cannot run, so the user sees the field names
    // and nothing is saved.
    if (std::none_of(fields.begin(), fields.end(), [](const BaseFieldStruct& f) { return f.isKey != 0; })) {
        QStringList names;
        for (const BaseFieldStruct& f : fields)
            names << f.fieldShowName;
        Prompt().Message(
            QStringLiteral(
                "    当前模板中的相关基础数据表“%1”，设置为自动保存。但此表下列\n字段没有一个是主键，"
                "所以不能自动增加,必须有一个为主键，才能自动保存。\n")
                .arg(group.className) +
            names.join('\n'));
        return false;
    }
    // A row the archive holds already is not offered again.
    QStringList conditions;
    QVariantList params;
    const QString table = CBaseDdl(m_conn).Table(base.TableOf(classId));
    // KeyConditions builds the key conditions and their parameters; a missing table or a failure
    // here stops the save.
    if (table.isEmpty() || !base.KeyConditions(values, conditions, params))
        return false;
    // A matching row that is not cancelled means the data exists already; with no conditions the
    // check is skipped.
    if (!conditions.isEmpty() && m_conn.HasRows(QStringLiteral("SELECT ID FROM %1 WHERE %2 AND IsCancel = 0")
                                                    .arg(table, conditions.join(QStringLiteral(" AND "))),
                                                params))
        return false;
    // For classes set to ask, only a Yes answer lets the row be saved.
    if (base.IsAsk(classId) &&
        Prompt().Question(
            QStringLiteral("您有新的数据可以自动添加到  “基础数据表：%1” 中。\n是否要自动增加？")
                .arg(group.className),
            PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // Success counts only when SaveItem returns a positive value.
    return base.SaveItem(classId, 0, values) > 0;
}
