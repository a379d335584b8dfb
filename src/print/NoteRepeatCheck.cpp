#include "print/NoteRepeatCheck.h"

#include "billform/Formex.h"
#include "billform/PartValue.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/SqlDialect.h"
#include "platform/Prompt.h"
#include "print/NotePartValues.h"

#include <QVariantList>

#include <algorithm>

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

SqlStatement CNoteRepeatCheck::MatchQuery(const QString& noteId,
                                          const QList<RepeatConditionStruct>& conditions) const {
    const PrintTablesStruct t = PrintTablesStruct::Of(m_kind);
    // A new note's values match no earlier one, so the check must not walk the note's records: one condition
    // drives the statement through an index on the part rows' values, and the others are EXISTS probes on the
    // (InfoID, PartName) index of the few records it finds.
    const int driver = DrivingCondition(conditions);
    QString sql =
        QStringLiteral("SELECT MAX(i.ID) FROM %1 d JOIN %2 i ON i.ID = d.InfoID WHERE d.PartName = ? AND ")
            .arg(t.list, t.info);
    QVariantList params{conditions[driver].partName};
    AppendTerm(sql, params, QStringLiteral("d"), conditions[driver], true);
    sql += QStringLiteral(" AND i.NoteID = ? AND COALESCE(i.IsCancel, 0) = 0");
    params << noteId;
    for (int k = 0; k < conditions.size(); ++k) {
        if (k == driver)
            continue;
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 l WHERE l.InfoID = i.ID AND l.PartName = ? AND ")
                   .arg(t.list);
        params << conditions[k].partName;
        AppendTerm(sql, params, QStringLiteral("l"), conditions[k], false);
        sql += ')';
    }
    return SqlStatement(sql, params);
}

namespace {
int idOf(const QVariant& id) {
    return id.isValid() && !id.isNull() ? id.toInt() : 0; // MAX over no rows is NULL
}
} // namespace

int CNoteRepeatCheck::FindMatch(const QString& noteId, const QList<RepeatConditionStruct>& conditions) {
    if (conditions.isEmpty())
        return 0;
    const SqlStatement q = MatchQuery(noteId, conditions);
    CAdoRecordSet rs(&m_conn);
    if (!rs.Open(q.sql, q.params))
        return -1;
    return rs.IsEOF() ? 0 : idOf(rs.Value(0));
}

bool CNoteRepeatCheck::FindBoth(CAdoConnection& connection, const QString& noteId,
                                const QList<RepeatConditionStruct>& conditions, int& record, int& job) {
    record = job = 0;
    if (conditions.isEmpty())
        return true;
    const SqlStatement r =
        CNoteRepeatCheck(PrintStoreKind::Records, connection).MatchQuery(noteId, conditions);
    const SqlStatement j = CNoteRepeatCheck(PrintStoreKind::Jobs, connection).MatchQuery(noteId, conditions);
    CAdoRecordSet rs(&connection);
    if (!rs.Open(QStringLiteral("SELECT (%1), (%2)").arg(r.sql, j.sql), r.params + j.params))
        return false;
    if (!rs.IsEOF()) {
        record = idOf(rs.Value(0));
        job = idOf(rs.Value(1));
    }
    return true;
}

bool CNoteRepeatCheck::IsNumber(const RepeatConditionStruct& condition, double* number) {
    bool ok = false;
    const double v = condition.value.toDouble(&ok);
    if (number)
        *number = v;
    return ok && numeric(condition.dataType);
}

int CNoteRepeatCheck::DrivingCondition(const QList<RepeatConditionStruct>& conditions) {
    // Names and other texts single out a record best, then numbers; a date is shared by a whole day's notes.
    const auto rank = [](const RepeatConditionStruct& c) {
        if (IsNumber(c))
            return 1;
        return c.dataType == CPartValue::Date ? 2 : 0;
    };
    int best = 0;
    for (int k = 1; k < conditions.size(); ++k)
        if (rank(conditions[k]) < rank(conditions[best]))
            best = k;
    return best;
}

void CNoteRepeatCheck::AppendTerm(QString& sql, QVariantList& params, const QString& alias,
                                  const RepeatConditionStruct& condition, bool indexed) const {
    const QString value = alias + QStringLiteral(".DataValue");
    double number = 0;
    if (IsNumber(condition, &number)) {
        // The same expression as the value index of the part rows, so that the index answers the range.
        sql += m_conn.Dialect().TextToDouble(value) + QStringLiteral(" BETWEEN ? AND ?");
        params << number - kTolerance << number + kTolerance;
        return;
    }
    if (!indexed) {
        sql += value + QStringLiteral(" = ?");
        params << condition.value;
        return;
    }
    // The index holds the first characters of a value. A shorter value equals its prefix exactly; a longer
    // one is compared whole as well, written so that the engine does not fold the prefix term into it and
    // lose the index.
    const QList<uint> characters = condition.value.toUcs4(); // the engines count characters, not UTF-16 units
    sql += QStringLiteral("substr(%1, 1, %2) = ?").arg(value).arg(kIndexedPrefix);
    params << QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                std::min<qsizetype>(characters.size(), kIndexedPrefix));
    if (characters.size() >= kIndexedPrefix) {
        sql += QStringLiteral(" AND %1 || '' = ?").arg(value);
        params << condition.value;
    }
}

bool CNoteRepeatCheck::Run(const QString& noteId, const CFormex& formex) {
    const QList<RepeatConditionStruct> conditions = Conditions(formex);
    const int match = FindMatch(noteId, conditions);
    if (match < 0)
        return Failed(m_conn);
    return match == 0 || Ask(m_kind, conditions);
}

bool CNoteRepeatCheck::RunBoth(const QString& noteId, const CFormex& formex, CAdoConnection& connection) {
    const QList<RepeatConditionStruct> conditions = Conditions(formex);
    int record = 0, job = 0;
    if (!FindBoth(connection, noteId, conditions, record, job))
        return Failed(connection);
    return (record == 0 || Ask(PrintStoreKind::Records, conditions)) &&
           (job == 0 || Ask(PrintStoreKind::Jobs, conditions));
}

bool CNoteRepeatCheck::Failed(CAdoConnection& connection) {
    Prompt().Message("重复性检查失败：" + connection.ErrorText(), IPrompt::DefaultCaption(),
                     PromptIcon::Error);
    return false;
}

bool CNoteRepeatCheck::Ask(PrintStoreKind kind, const QList<RepeatConditionStruct>& conditions) {
    QStringList lines;
    for (const RepeatConditionStruct& c : conditions)
        lines << QStringLiteral("%1：%2").arg(c.partName, c.value);
    const QString text =
        QStringLiteral("重复性检查\n本次填写的票据当中下列部件的内容已经%1了,是否继续打印？\n%2")
            .arg(kind == PrintStoreKind::Records ? QStringLiteral("打印过") : QStringLiteral("进行预置"),
                 lines.join('\n'));
    return Prompt().Question(text, PromptButtons::YesNo) == PromptAnswer::Yes;
}

QString CNoteRepeatCheck::ErrorText() const {
    return m_conn.ErrorText();
}
