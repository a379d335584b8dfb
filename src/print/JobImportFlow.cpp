/*
 * Turns table rows into stored print jobs for one note. ProposeMapping matches headings to part
 * names. Parts lists the template parts a job stores. Normalise converts a cell to the stored form
 * of its part type. Import runs these inside one transaction, building one job per non-blank data
 * row with an entry for every stored part: mapped cells go through Normalise, and unmapped parts
 * take the template's stored value. A bad cell lets the user skip the row or stop; stopping or any
 * failed write returns -1 without committing.
 */
#include "print/JobImportFlow.h"

#include "billform/DateText.h"
#include "billform/Decimal.h"
#include "billform/Formex.h"
#include "billform/PartValue.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "print/NotePartValues.h"
#include "print/NotePrintLoader.h"
#include "print/PrintJobInfo.h"

#include <QRegularExpression>

CJobImportFlow::CJobImportFlow(NotePrintEnvStruct env) : m_env(std::move(env)) {}

QMap<QString, QString> CJobImportFlow::ProposeMapping(const QStringList& headings,
                                                      const QStringList& partNames) {
    QMap<QString, QString> mapping;
    // The key keeps the heading as written and the value is trimmed, so " Amount " maps to
    // "Amount" when that part exists.
    for (const QString& h : headings)
        if (partNames.contains(h.trimmed()))
            mapping.insert(h, h.trimmed());
    return mapping;
}

QList<QPair<QString, int>> CJobImportFlow::Parts(const CFormex& formex) {
    QList<QPair<QString, int>> parts;
    for (int id : formex.PartIds())
        if (NotePartValues::IsStored(formex, id))
            parts.append({formex.GetPartName(id), formex.GetPartDataType(id)});
    return parts;
}

bool CJobImportFlow::Normalise(int dataType, const QString& cell, QString& value, QString* why) {
    const QString text = cell.trimmed();
    value.clear();
    // A blank cell is valid for every type and stores an empty value.
    if (text.isEmpty())
        return true;
    if (dataType == CPartValue::Date) {
        const QDate d = CDateText::Parse(text);
        if (!d.isValid()) {
            if (why)
                *why = QStringLiteral("“%1”不是日期").arg(text);
            return false;
        }
        value = d.toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    if (dataType == CPartValue::Amount) {
        QString plain = text;
        // Whitespace, both comma forms and both yen signs are dropped first, so "¥1,234.50" is
        // parsed as "1234.50".
        plain.remove(QRegularExpression(QStringLiteral("[\\s,，¥￥]")));
        const auto amount = CDecimal::Parse(plain);
        if (!amount) {
            if (why)
                *why = QStringLiteral("“%1”不是金额").arg(text);
            return false;
        }
        // CDecimal::Parse only decides validity; the stored text comes from CPartValue::Normalise
        // on the cleaned string.
        value = CPartValue::Normalise(CPartValue::Amount, plain);
        return true;
    }
    value = text;
    return true;
}

int CJobImportFlow::Import(const QString& noteId, const QList<QStringList>& rows, int headingRow,
                           const QMap<QString, QString>& mapping) {
    NotePrintContextStruct ctx;
    CFormex formex;
    // Loading fills ctx, used for the note name, and formex, used for parts and defaults.
    if (!NotePrintLoader::Load(noteId, NoteScratch::kPartList, m_env, ctx, formex))
        return -1;
    if (headingRow < 0 || headingRow >= rows.size() || mapping.isEmpty()) {
        Prompt().Message(QStringLiteral("请至少为一个部件指定数据列。"));
        return -1;
    }
    const QList<QPair<QString, int>> parts = Parts(formex);
    const QStringList headings = mapping.keys();
    // columns[k] is the position of headings[k] in the heading row, so h below indexes both lists.
    const QList<int> columns = CTableReader::Columns(rows[headingRow], headings);
    // Template values for the parts that no column feeds.
    QMap<QString, QString> defaults;
    for (int id : formex.PartIds())
        if (NotePartValues::IsStored(formex, id))
            defaults.insert(formex.GetPartName(id), NotePartValues::Stored(formex, id));
    CAdoConnection& db = m_env.Conn();
    CDbTransaction trans(db);
    if (!trans.IsActive())
        return -1;
    CPrintJobInfo store(&db);
    const QDateTime now = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    int count = 0;
    // Data starts after the heading row; the messages show r + 1 as a one-based row number.
    for (int r = headingRow + 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (std::all_of(row.cbegin(), row.cend(), [](const QString& c) { return c.trimmed().isEmpty(); }))
            continue;
        CPrintJobInfo::StuPrintJobList job;
        job.userId = m_env.userId;
        job.userName = m_env.userName;
        job.noteId = noteId;
        job.noteName = ctx.noteName;
        // Every job of one import shares this time, cut to whole seconds.
        job.printTime =
            QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        job.hostName = m_env.hostName;
        job.sourceType = CPrintJobInfo::Imported;
        QString why;
        bool good = true;
        // The loop stops at the first cell that fails Normalise, leaving why set for the question.
        for (int i = 0; i < parts.size() && good; ++i) {
            const auto& [part, type] = parts[i];
            PrintPartStruct p;
            p.partName = part;
            p.dataType = type;
            const int h = headings.indexOf(mapping.key(part));
            if (h < 0 || !mapping.values().contains(part)) {
                // A part no column feeds keeps what the template gives it.
                p.dataValue = defaults.value(part);
            } else {
                // A column index outside the row reads as an empty cell.
                const QString cell = columns[h] >= 0 && columns[h] < row.size() ? row[columns[h]] : QString();
                good = Normalise(type, cell, p.dataValue, &why);
            }
            job.rows << p;
        }
        // Yes skips the row without counting it; any other answer returns -1 before Commit, so
        // earlier rows are not kept either.
        if (!good) {
            const PromptAnswer a = Prompt().Question(
                QStringLiteral(
                    "第%1行数据有误：%2。\n选择“是”跳过该行继续导入，选择“否”停止导入（不导入任何数据）。")
                    .arg(r + 1)
                    .arg(why),
                PromptButtons::YesNo);
            if (a != PromptAnswer::Yes)
                return -1;
            continue;
        }
        // A result of zero or less ends the import uncommitted.
        if (store.Add(job) <= 0) {
            Prompt().Message("保存打印任务失败：" + store.ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return -1;
        }
        ++count;
    }
    if (!trans.Commit()) {
        Prompt().Message("保存打印任务失败：" + db.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return -1;
    }
    Prompt().Message(QStringLiteral("导入完成! 共导入数据 %1 条!").arg(count));
    return count;
}
