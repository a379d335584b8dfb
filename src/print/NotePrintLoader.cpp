/*
 * Opens a note's template in the form engine through a scratch file and fills part values by name.
 * Load reads the note row and its template bytes, writes the bytes to the scratch path, loads the
 * form from it and only then copies the note's ID, name, bytes and type name into the context.
 * Each failure shows a message and returns false with the context untouched; LoadContent is meant
 * for after the template is open.
 */
#include "print/NotePrintLoader.h"

#include "billform/Formex.h"
#include "note/NoteInfo.h"
#include "note/NoteScratch.h"
#include "note/NoteTypeInfo.h"
#include "platform/Prompt.h"

namespace NotePrintLoader {

bool Load(const QString& noteId, const char* scratch, const NotePrintEnvStruct& env,
          NotePrintContextStruct& context, CFormex& formex) {
    CNoteInfo notes(&env.Conn());
    notes.SetHostName(env.hostName);
    CNoteInfo::NoteStruct note;
    const QByteArray bytes = notes.ReadNoteTemplate(noteId, true);
    // A missing note and an empty template get the same message.
    if (notes.GetNote(noteId, note) != 0 || bytes.isEmpty()) {
        Prompt().Message(QStringLiteral("请检查相关联的票据是否存在？"));
        return false;
    }
    const QString path = NoteScratch::Path(scratch);
    if (path.isEmpty() || !NoteScratch::Write(path, bytes)) {
        Prompt().Message(QStringLiteral("票据模板不能写入临时文件，不能打开票据。"),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    if (!formex.LoadFromFile(path)) {
        Prompt().Message(QStringLiteral("票据模板不能读取：") + formex.LastError(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    context.noteId = noteId;
    context.noteName = note.noteName;
    context.templateBytes = bytes;
    CNoteTypeInfo::NoteTypeStruct type;
    // The type name is empty when the note has no type ID or its type cannot be read; that does
    // not stop the load.
    context.noteTypeName =
        note.noteTypeId > 0 && CNoteTypeInfo(&env.Conn()).GetType(note.noteTypeId, type) == 0 ? type.typeName
                                                                                              : QString();
    return true;
}

QStringList LoadContent(CFormex& formex, const QList<QPair<QString, QString>>& content) {
    QStringList missing;
    // A name present twice is set twice and its last value stays; missing names come back in the
    // order given.
    for (const auto& [name, value] : content) {
        const int part = formex.FindPartByName(name);
        if (part > 0)
            formex.SetPartText(part, value);
        else
            missing << name;
    }
    return missing;
}

} // namespace NotePrintLoader
