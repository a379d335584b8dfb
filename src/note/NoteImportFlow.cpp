/*
 * Moves note templates between .che/.ch6 files and the catalogue. Each import copies the chosen
 * file to a fixed scratch path and loads it into a CFormex to read its bill id and name. It then
 * settles a bill id that clashes with the catalogue and either adds a new shared CN_NoteBase row
 * with field bindings and an optional frequently used entry, or overwrites every row of the
 * existing NoteID. An optional process-wide callback resets register column settings after an
 * overwrite. Export writes this workstation's copy of a template back to a file.
 */
#include "note/NoteImportFlow.h"

#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteComInfo.h"
#include "note/NoteFieldBinding.h"
#include "note/NoteInfo.h"
#include "note/NoteScratch.h"
#include "platform/Guid.h"
#include "platform/Prompt.h"
#include "widgets/WaitWindow.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {
std::function<bool(const QString&)>& registerReset() {
    // Process-wide and empty until SetRegisterColumnReset installs one; Overwrite tests it before
    // calling.
    static std::function<bool(const QString&)> reset;
    return reset;
}

const char* const kUnreadable = "程序无法读取该文件。\n无效的模板文件或不支持文件的格式。";
} // namespace

void CNoteImportFlow::SetRegisterColumnReset(std::function<bool(const QString&)> reset) {
    registerReset() = std::move(reset);
}

bool CNoteImportFlow::CheckFile(const QString& path, CFormex& formex) {
    if (path.trimmed().isEmpty()) {
        Prompt().Message("请选择要导入的票据文件。");
        return false;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        Prompt().Message("找不到该文件。请确认路径和文件名是否正确。", "确认选择文件");
        return false;
    }
    const QString ext = info.suffix().toLower();
    // The suffix is checked before loading, so a valid template with another suffix gets the same
    // refusal as a broken file.
    if ((ext != "che" && ext != "ch6") || !formex.LoadFromFile(path)) {
        Prompt().Message(QString::fromUtf8(kUnreadable));
        return false;
    }
    return true;
}

QString CNoteImportFlow::ProposedTypeName(const QString& billName) {
    // For example "转帐支票" proposes "转账支票", "工商银行进账单" proposes "银行进账单", and a name matching no rule
    // proposes "其它票据".
    if (billName == "现金支票")
        return billName;
    if (billName == "转账支票" || billName == "转帐支票" || billName == "支票")
        return QStringLiteral("转账支票");
    if (billName.contains("进账单") || billName.contains("进帐单"))
        return QStringLiteral("银行进账单");
    if (billName.contains("电汇"))
        return QStringLiteral("电汇凭证");
    if (billName.contains("信汇"))
        return QStringLiteral("信汇凭证");
    return QStringLiteral("其它票据");
}

int CNoteImportFlow::ProposedTypeID(const QString& billName) {
    // Only types that are not cancelled are matched, by the proposed name.
    return m_notes.Connection().QueryLong("SELECT ID FROM CN_NoteType WHERE TypeName=? AND IsCancel=0",
                                          {ProposedTypeName(billName)});
}

int CNoteImportFlow::ProposedStyleImage(int noteTypeId) {
    // ORDER BY ID makes the lowest-ID style image of the type the proposal.
    return m_notes.Connection().QueryLong(
        "SELECT ID FROM CN_NoteImage WHERE Type=0 AND KeyValue=? ORDER BY ID", {QString::number(noteTypeId)});
}

QString CNoteImportFlow::Import(const NoteImportStruct& item) {
    // Reset first, so that Cancelled describes this call only.
    m_cancelled = false;
    const QString scratch = NoteScratch::Path(NoteScratch::kPartList);
    QByteArray bytes;
    CFormex formex;
    // The file is copied to the scratch path rather than loaded in place; AddNew later rewrites
    // the same scratch file and Overwrite reads it.
    if (!NoteScratch::Read(item.path, bytes) || !NoteScratch::Write(scratch, bytes) ||
        !formex.LoadFromFile(scratch)) {
        Prompt().Message(QString::fromUtf8(kUnreadable));
        return QString();
    }
    const QString noteId = formex.GetBillID();
    if (!noteId.isEmpty() && m_notes.NoteExists(noteId)) {
        const PromptAnswer answer = Prompt().Question(
            "要导入的模版与账套中现存模板标识重复，选择【是】将导入到新的模板，选择【否】将覆盖现有模板，"
            "选择【取消】中止导入。",
            PromptButtons::YesNoCancel);
        // No overwrites by NoteID, so every row of the note, shared and localised, receives the
        // file's template; on failure the connection's error text is shown.
        if (answer == PromptAnswer::No) {
            if (Overwrite(noteId, scratch, formex))
                return noteId;
            Prompt().Message("导入失败，没有保存。\n" + m_notes.Connection().ErrorText(),
                             IPrompt::DefaultCaption(), PromptIcon::Error);
            return QString();
        }
        // Any answer other than Yes or No counts as Cancel.
        if (answer != PromptAnswer::Yes) {
            m_cancelled = true;
            return QString();
        }
        // Yes keeps the file's contents under a fresh bill id, so it becomes a separate note.
        formex.SetBillID(NewGuidText());
    } else if (noteId.isEmpty()) {
        formex.SetBillID(NewGuidText());
    }
    const QString added = AddNew(formex, scratch, item);
    if (added.isEmpty())
        Prompt().Message("导入失败，没有保存。\n" + m_error, IPrompt::DefaultCaption(), PromptIcon::Error);
    return added;
}

QStringList CNoteImportFlow::BatchImport(const QList<NoteImportStruct>& items) {
    QStringList out;
    const QString scratch = NoteScratch::Path(NoteScratch::kPartList);
    CWaitScope wait(QStringLiteral("正在导入票据，请稍候……"), items.size(), true);
    for (const NoteImportStruct& item : items) {
        // A cancel leaves the files not yet read out; the caller lists them with the failed ones.
        if (!wait.Step(out.size(), QFileInfo(item.path).fileName())) {
            // Pads with empty entries, so the result always holds one entry per item,
            // index-aligned with ITEMS.
            while (out.size() < items.size())
                out << QString();
            break;
        }
        QByteArray bytes;
        CFormex formex;
        if (!NoteScratch::Read(item.path, bytes) || !NoteScratch::Write(scratch, bytes) ||
            !formex.LoadFromFile(scratch)) {
            out << QString();
            continue;
        }
        // A batch asks nothing: a missing or clashing bill id is replaced silently.
        if (formex.GetBillID().isEmpty() || m_notes.NoteExists(formex.GetBillID()))
            formex.SetBillID(NewGuidText());
        out << AddNew(formex, scratch, item);
    }
    return out;
}

QString CNoteImportFlow::AddNew(CFormex& formex, const QString& scratch, const NoteImportStruct& item) {
    QByteArray data;
    m_error.clear();
    // The template is saved back to scratch first because its bill id may have been changed in
    // memory; the stored bytes are the ones SaveToFile wrote.
    if (!formex.SaveToFile(scratch) || !NoteScratch::Read(scratch, data)) {
        m_error = "无法写入临时文件：" + scratch;
        return QString();
    }
    const QString noteId = formex.GetBillID();
    // A blank catalogue name falls back to the bill name stored in the template.
    const QString name = item.noteName.trimmed().isEmpty() ? formex.BillName() : item.noteName.trimmed();
    CNoteInfo::NoteRowStruct row;
    row.levelId = item.levelId;
    row.noteId = noteId;
    row.noteTypeId = item.noteTypeId;
    row.noteName = name;
    row.data = data;
    row.imgTypeId = item.imgTypeId;
    row.imgLogoId = item.imgLogoId;
    // hostName is left empty, so AddNoteRow writes a shared row with IsIndividual 0.
    if (m_notes.AddNoteRow(row) <= 0) {
        m_error = m_notes.Connection().ErrorText();
        return QString();
    }
    // The binding count is not checked; a note with no bindings still counts as imported.
    CNoteFieldBinding(&m_notes.Connection()).Bind(noteId, formex);
    // Skipped when the user already has the note in the list; a failure to add only warns, and the
    // import still returns the NoteID.
    if (item.addCommon && !CNoteComInfo(&m_notes.Connection()).HasEntry(m_userId, noteId) &&
        CNoteComInfo(&m_notes.Connection()).Append(m_userId, noteId, name, item.imgTypeId, item.imgLogoId) <=
            0)
        Prompt().Message("“" + name + "”已经导入，但没能设为常用票据。\n" + m_notes.Connection().ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
    return noteId;
}

bool CNoteImportFlow::Overwrite(const QString& noteId, const QString& scratch, CFormex& formex) {
    QByteArray data;
    if (!NoteScratch::Read(scratch, data))
        return false;
    // This workstation's time, host and user name are stamped as the last update on every row of
    // the note.
    if (!m_notes.Connection().Execute(
            "UPDATE CN_NoteBase SET NoteData=?, LastUpdateDate=?, LastUpdateHost=?, "
            "LastUpdateName=? WHERE NoteID=?",
            {data, QDateTime::currentDateTime(), m_notes.HostName(), m_notes.UserName(), noteId}))
        return false;
    CNoteFieldBinding(&m_notes.Connection()).Bind(noteId, formex);
    // A failed column reset is reported but does not undo the overwrite.
    if (registerReset() && !registerReset()(noteId))
        Prompt().Message("重置列属性失败。");
    return true;
}

bool CNoteImportFlow::Export(const QString& noteId, const QString& path) {
    // true asks for this workstation's copy; ReadNoteTemplate falls back to the shared row when
    // there is none.
    const QByteArray data = m_notes.ReadNoteTemplate(noteId, true);
    if (data.isEmpty()) {
        Prompt().Message("读不到该票据的模板，没有导出。", IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    if (!NoteScratch::Write(path, data)) {
        Prompt().Message("无法写入文件：" + path + "\n请检查路径和写入权限。", IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    Prompt().Message("导出完成。");
    return true;
}
