/*
 * Checks the wizard's first page, reads preset formats and creates notes. The template is built in
 * a CFormex, saved to the scratch file, read back as bytes and stored as a new note row, followed
 * by a frequently-used entry when asked. LoadPreset and Create pass through the same scratch path.
 */
#include "note/NoteCreateFlow.h"

#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "note/NoteComInfo.h"
#include "note/NoteInfo.h"
#include "note/NoteScratch.h"
#include "platform/Guid.h"
#include "platform/Prompt.h"

#include <QDateTime>
#include <cmath>

namespace {
// Grows only after a successful Create, so DefaultName keeps offering one name until a note is
// made.
int s_nameCounter = 1;

// False for text that is not a number or that yields an infinite or NaN value; blanks around it
// are ignored.
bool sizeOf(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}
} // namespace

QString CNoteCreateFlow::DefaultName() {
    return QStringLiteral("未命名-") + QString::number(s_nameCounter);
}

CNoteCreateFlow::Field CNoteCreateFlow::CheckFirstPage(const NewNoteStruct& note) {
    if (note.name.trimmed().isEmpty()) {
        Prompt().Message("请输入票据名称");
        return FieldName;
    }
    // Width is checked before height, and each must lie in 1..100 cm inclusive; the first bad
    // field is the one returned.
    const QString* texts[] = {&note.widthText, &note.heightText};
    const Field fields[] = {FieldWidth, FieldHeight};
    for (int i = 0; i < 2; ++i) {
        double value = 0;
        if (!sizeOf(*texts[i], value)) {
            Prompt().Message("无效的度量单位");
            return fields[i];
        }
        if (value < 1 || value > 100) {
            Prompt().Message("请输入一个在1和100厘米之间的一个数字", "票据设计", PromptIcon::Warning);
            return fields[i];
        }
    }
    return FieldNone;
}

int CNoteCreateFlow::ToTenths(double centimetres) {
    // 8.015 cm is 801.4999... in binary: truncation gives the 801 units a user expects.
    return static_cast<int>(std::trunc(centimetres * 100));
}

bool CNoteCreateFlow::LoadPreset(const QString& noteId, PresetFormatStruct& preset) {
    const QString path = NoteScratch::Path(NoteScratch::kNewNote);
    CFormex formex;
    if (!m_notes.WriteTemplateToFile(noteId, true, path) || !formex.LoadFromFile(path))
        return false;
    // Sizes are stored in hundredths of a centimetre, so 2200 becomes "22.00".
    preset.widthText = QString::asprintf("%.2f", formex.GetBillWidth(0) * 0.01);
    preset.heightText = QString::asprintf("%.2f", formex.GetBillHeight(0) * 0.01);
    preset.backColor = formex.BackColor();
    CNoteInfo::NoteStruct row;
    // The images are copied only when GetNote returns 0; otherwise the preset keeps its defaults.
    if (m_notes.GetNote(noteId, row) == 0) {
        preset.imgTypeId = row.imgTypeId;
        preset.imgLogoId = row.imgLogoId;
    }
    return true;
}

QString CNoteCreateFlow::Create(const NewNoteStruct& note, int userId) {
    const QString path = NoteScratch::Path(NoteScratch::kNewNote);
    CFormex formex;
    // Without a preset, the note starts from a default-constructed CFormex.
    if (!note.presetNoteId.isEmpty() &&
        !(m_notes.WriteTemplateToFile(note.presetNoteId, true, path) && formex.LoadFromFile(path))) {
        Prompt().Message("无法读取所选的预设格式。", IPrompt::DefaultCaption(), PromptIcon::Error);
        return QString();
    }
    // The sizes are not checked again here; a failed parse leaves 0.
    double width = 0, height = 0;
    sizeOf(note.widthText, width);
    sizeOf(note.heightText, height);
    const QString noteId = NewGuidText();
    formex.SetBillID(noteId);
    formex.SetBillName(note.name);
    formex.SetBillWidth(ToTenths(width), 0);
    formex.SetBillHeight(ToTenths(height), 0);
    formex.SetBackColor(note.backColor);
    QByteArray data;
    // The saved file's bytes are what the note row stores.
    if (!formex.SaveToFile(path) || !NoteScratch::Read(path, data)) {
        Prompt().Message("无法写入临时文件：" + path, IPrompt::DefaultCaption(), PromptIcon::Error);
        return QString();
    }
    CNoteInfo::NoteRowStruct row;
    row.levelId = note.levelId;
    row.noteId = noteId;
    row.noteTypeId = note.noteTypeId;
    row.noteName = note.name;
    row.data = data;
    row.imgTypeId = note.imgTypeId;
    row.imgLogoId = note.imgLogoId;
    // A result of 0 or less counts as failure, and nothing more is written.
    if (m_notes.AddNoteRow(row) <= 0) {
        Prompt().Message("新建票据失败，没有保存。\n" + m_notes.Connection().ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return QString();
    }
    // The note stands; a failed frequently-used entry is said, not hidden.
    if (note.addCommon &&
        CNoteComInfo(&m_notes.Connection())
                .Append(userId, noteId, note.shortName.isEmpty() ? note.name : note.shortName,
                        note.commonImgTypeId, note.commonImgLogoId) <= 0)
        Prompt().Message("票据已经建立，但没能设为常用票据。\n" + m_notes.Connection().ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
    // The name counter moves once the note row exists, whatever became of its frequently-used
    // entry.
    ++s_nameCounter;
    return noteId;
}
