#include "print/NoteRepeatCheck.h"

#include "billform/Formex.h"
#include "billform/PartValue.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/SqlDialect.h"
#include "platform/Prompt.h"
#include "print/NotePartValues.h"

#include <QVariantList>

namespace {
constexpr double kTolerance = 0.000001;

bool numeric(int dataType) {
    return dataType == CPartValue::NumberCode || dataType == CPartValue::Digits ||
           dataType == CPartValue::Amount;
}
} // namespace

CNoteRepeatCheck::CNoteRepeatCheck(PrintStoreKind kind, CAdoConnection& connection)
    : m_kind(kind), m_conn(connection) {}

QList<RepeatConditionStruct> CNoteRepeatCheck::Conditions(const CFormex& formex) {
    QList<RepeatConditionStruct> out;
    for (int id : formex.PartIds()) {
        if (!NotePartValues::IsStored(formex, id) || !formex.GetPartCompareDb(id) ||
            formex.GetPartAutoNumber(id))
            continue;
        const QString value = NotePartValues::Stored(formex, id);
        if (!value.isEmpty())
            out << RepeatConditionStruct{formex.GetPartName(id), formex.GetPartDataType(id), value};
    }
    return out;
}

int CNoteRepeatCheck::FindMatch(const QString& noteId, const QList<RepeatConditionStruct>& conditions) {
    if (conditions.isEmpty())
        return 0;
    const PrintTablesStruct t = PrintTablesStruct::Of(m_kind);
    // One statement: each flagged part is one EXISTS probe on the part rows' (InfoID, PartName) index,
    // run only for the note's records that are not voided.
    QString sql = QStringLiteral("SELECT i.ID FROM %1 i WHERE i.NoteID = ? AND COALESCE(i.IsCancel, 0) = 0")
                      .arg(t.info);
    QVariantList params{noteId};
    const CSqlDialect& d = m_conn.Dialect();
    for (const RepeatConditionStruct& c : conditions) {
        bool isNumber = false;
        const double number = c.value.toDouble(&isNumber);
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 l WHERE l.InfoID = i.ID AND l.PartName = ? AND ")
                   .arg(t.list);
        params << c.partName;
        if (numeric(c.dataType) && isNumber) {
            sql += d.TextToDouble("l.DataValue") + " BETWEEN ? AND ?)";
            params << number - kTolerance << number + kTolerance;
        } else {
            sql += "l.DataValue = ?)";
            params << c.value;
        }
    }
    sql += " ORDER BY i.ID DESC" + d.Limit(1);
    CAdoRecordSet rs(&m_conn);
    if (!rs.Open(sql, params))
        return -1;
    if (rs.IsEOF())
        return 0;
    int id = 0;
    rs.GetValue(0, id);
    return id;
}

bool CNoteRepeatCheck::Run(const QString& noteId, const CFormex& formex) {
    const QList<RepeatConditionStruct> conditions = Conditions(formex);
    const int match = FindMatch(noteId, conditions);
    if (match < 0) {
        Prompt().Message("重复性检查失败：" + ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    if (match == 0)
        return true;
    QStringList lines;
    for (const RepeatConditionStruct& c : conditions)
        lines << QStringLiteral("%1：%2").arg(c.partName, c.value);
    const QString text =
        QStringLiteral("重复性检查\n本次填写的票据当中下列部件的内容已经%1了,是否继续打印？\n%2")
            .arg(m_kind == PrintStoreKind::Records ? QStringLiteral("打印过") : QStringLiteral("进行预置"),
                 lines.join('\n'));
    return Prompt().Question(text, PromptButtons::YesNo) == PromptAnswer::Yes;
}

QString CNoteRepeatCheck::ErrorText() const {
    return m_conn.ErrorText();
}
