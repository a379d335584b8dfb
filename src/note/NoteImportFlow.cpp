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

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {
std::function<bool(const QString&)>& registerReset() {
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
    if ((ext != "che" && ext != "ch6") || !formex.LoadFromFile(path)) {
        Prompt().Message(QString::fromUtf8(kUnreadable));
        return false;
    }
    return true;
}

QString CNoteImportFlow::ProposedTypeName(const QString& billName) {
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
    return m_notes.Connection().QueryLong("SELECT ID FROM CN_NoteType WHERE TypeName=? AND IsCancel=0",
                                          {ProposedTypeName(billName)});
}

int CNoteImportFlow::ProposedStyleImage(int noteTypeId) {
    return m_notes.Connection().QueryLong(
        "SELECT ID FROM CN_NoteImage WHERE Type=0 AND KeyValue=? ORDER BY ID", {QString::number(noteTypeId)});
}

QString CNoteImportFlow::Import(const NoteImportStruct& item) {
    const QString scratch = NoteScratch::Path(NoteScratch::kPartList);
    QByteArray bytes;
    CFormex formex;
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
        if (answer == PromptAnswer::No)
            return Overwrite(noteId, scratch, formex) ? noteId : QString();
        if (answer != PromptAnswer::Yes)
            return QString();
        formex.SetBillID(NewGuidText());
    } else if (noteId.isEmpty()) {
        formex.SetBillID(NewGuidText());
    }
    return AddNew(formex, scratch, item);
}

QStringList CNoteImportFlow::BatchImport(const QList<NoteImportStruct>& items) {
    QStringList out;
    const QString scratch = NoteScratch::Path(NoteScratch::kPartList);
    for (const NoteImportStruct& item : items) {
        QByteArray bytes;
        CFormex formex;
        if (!NoteScratch::Read(item.path, bytes) || !NoteScratch::Write(scratch, bytes) ||
            !formex.LoadFromFile(scratch)) {
            out << QString();
            continue;
        }
        if (formex.GetBillID().isEmpty() || m_notes.NoteExists(formex.GetBillID()))
            formex.SetBillID(NewGuidText());
        out << AddNew(formex, scratch, item);
    }
    return out;
}

QString CNoteImportFlow::AddNew(CFormex& formex, const QString& scratch, const NoteImportStruct& item) {
    QByteArray data;
    if (!formex.SaveToFile(scratch) || !NoteScratch::Read(scratch, data))
        return QString();
    const QString noteId = formex.GetBillID();
    const QString name = item.noteName.trimmed().isEmpty() ? formex.BillName() : item.noteName.trimmed();
    CAdoRecordSet rs(&m_notes.Connection());
    if (!rs.Open("SELECT * FROM CN_NoteBase WHERE ID=0") || !rs.AddNew())
        return QString();
    const QDateTime now = QDateTime::currentDateTime();
    rs.SetValue("LevelID", item.levelId);
    rs.SetValue("NoteID", noteId);
    rs.SetValue("NoteTypeID", item.noteTypeId);
    rs.SetValue("NoteName", name);
    rs.SetValue("NoteData", data);
    rs.SetValue("ImportDate", now);
    rs.SetValue("LastUpdateDate", now);
    rs.SetValue("LastUpdateHost", m_notes.HostName());
    rs.SetValue("IsIndividual", 0);
    rs.SetValue("LastUpdateName", m_notes.UserName());
    rs.SetValue("ImgTypeID", item.imgTypeId);
    rs.SetValue("ImgLogoID", item.imgLogoId);
    if (!rs.Update())
        return QString();
    CNoteFieldBinding(&m_notes.Connection()).Bind(noteId, formex);
    if (item.addCommon && !CNoteComInfo(&m_notes.Connection()).HasEntry(m_userId, noteId))
        CNoteComInfo(&m_notes.Connection()).Append(m_userId, noteId, name, item.imgTypeId, item.imgLogoId);
    return noteId;
}

bool CNoteImportFlow::Overwrite(const QString& noteId, const QString& scratch, CFormex& formex) {
    QByteArray data;
    if (!NoteScratch::Read(scratch, data))
        return false;
    if (!m_notes.Connection().Execute(
            "UPDATE CN_NoteBase SET NoteData=?, LastUpdateDate=?, LastUpdateHost=?, "
            "LastUpdateName=? WHERE NoteID=?",
            {data, QDateTime::currentDateTime(), m_notes.HostName(), m_notes.UserName(), noteId}))
        return false;
    CNoteFieldBinding(&m_notes.Connection()).Bind(noteId, formex);
    if (registerReset() && !registerReset()(noteId))
        Prompt().Message("重置列属性失败。");
    return true;
}

bool CNoteImportFlow::Export(const QString& noteId, const QString& path) {
    const QByteArray data = m_notes.ReadNoteTemplate(noteId, true);
    if (data.isEmpty() || !NoteScratch::Write(path, data))
        return false;
    Prompt().Message("导出完成。");
    return true;
}
