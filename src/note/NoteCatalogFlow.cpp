/*
 * Guards changes to the note catalogue's folders and notes before handing them to m_notes. Each
 * operation checks, in order: a NOTE right where it needs one, a non-empty trimmed name, that the
 * name is unique among its siblings, and, for deletions, a confirmation. It then writes, and
 * passes the result through Done, which shows the connection's error text on failure. Refusals are
 * reported to the user here, so callers only act on the returned value.
 */
#include "note/NoteCatalogFlow.h"

#include "account/ACLInfo.h"
#include "db/AdoConnection.h"
#include "note/NoteInfo.h"
#include "platform/Prompt.h"

namespace {
// Checks the function under the NOTE module, optionally for one resource such as a note ID. A
// refusal shows the given message and returns false.
bool allowed(const QString& function, const char* refusal, const QString& resource = QString()) {
    if (HasRight("NOTE", function, resource))
        return true;
    Prompt().Message(QString::fromUtf8(refusal));
    return false;
}

QString quoted(const QString& text) {
    return "\"" + text + "\"";
}
} // namespace

// Says so when a write of the catalogue failed; the result passes through.
bool CNoteCatalogFlow::Done(bool ok) {
    if (!ok)
        Prompt().Message("操作失败，没有保存。\n" + m_notes.Connection().ErrorText(),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
    return ok;
}

bool CNoteCatalogFlow::MayCreate() {
    return allowed("NOTECREATE", "您没有新建的权限。");
}

bool CNoteCatalogFlow::MayImport() {
    return allowed("NOTEINPUT", "您没有导入的权限。");
}

bool CNoteCatalogFlow::MayBatchImport() {
    return allowed("NOTEINPUT", "您没有批量导入的权限。");
}

bool CNoteCatalogFlow::MayManageTypes() {
    return allowed("NOTETYPE", "您没有管理票据类型的权限。");
}

bool CNoteCatalogFlow::MayManageCommon() {
    return allowed("NOTECOMMON", "您没有管理常用票据的权限。");
}

// Returns the new folder's ID, or 0 when the name is empty or already used under parentId. After a
// failed write, Done reports the error and the value from AddLevel is returned unchanged.
int CNoteCatalogFlow::NewFolder(int parentId, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        Prompt().Message("票夹名称不能为空。请指定票夹名称。", "新建票夹");
        return 0;
    }
    if (m_notes.LevelNameTaken(n, parentId)) {
        Prompt().Message("指定的票夹名称与现有票夹重名。请指定另一票夹名称。", "新建票夹");
        return 0;
    }
    const int id = m_notes.AddLevel(n, parentId);
    Done(id > 0);
    return id;
}

bool CNoteCatalogFlow::RenameFolder(int levelId, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        Prompt().Message("票夹名称不能为空。请指定票夹名称。", "重命名出错");
        return false;
    }
    // The folder itself is left out of the check, so renaming it to its own current name passes.
    if (m_notes.LevelNameTaken(n, m_notes.ParentLevel(levelId), levelId)) {
        Prompt().Message("无法重命名该票夹：指定的票夹与现有票夹重名。请指定另一票夹名称。", "重命名出错");
        return false;
    }
    return Done(m_notes.RenameLevel(levelId, n));
}

bool CNoteCatalogFlow::RenameNote(const QString& noteId, const QString& name) {
    const QString n = name.trimmed();
    // The right is checked before the name, with this note ID as the resource.
    if (!allowed("NOTEMODIFY", "您没有修改票据的权限。", noteId))
        return false;
    if (n.isEmpty()) {
        Prompt().Message("请输入票据名称", "重命名出错");
        return false;
    }
    if (m_notes.NoteNameTaken(m_notes.NoteLevelID(noteId), n, noteId)) {
        Prompt().Message("无法重命名该票据：指定的票据与现有票据重名。请指定另一票据名称。", "重命名出错");
        return false;
    }
    return Done(m_notes.RenameNote(noteId, n));
}

bool CNoteCatalogFlow::MoveFolder(int levelId, int parentId) {
    // The target parent is looked for in the folder's LevelTree, which rejects a move into the
    // folder itself or any folder below it.
    if (m_notes.LevelTree(levelId).contains(parentId)) {
        Prompt().Message("不能把票夹移动到它自己或它的下级票夹中。", "移动票夹");
        return false;
    }
    // Names stay unique among the folder's new siblings.
    if (m_notes.LevelNameTaken(m_notes.LevelName(levelId), parentId, levelId)) {
        Prompt().Message("无法移动该票夹：目标票夹中已有同名票夹。请先重命名。", "移动票夹");
        return false;
    }
    return Done(m_notes.MoveLevel(levelId, parentId));
}

bool CNoteCatalogFlow::MoveNote(const QString& noteId, int levelId) {
    // The note's current name is checked against the target folder's notes, leaving out the note
    // itself.
    if (m_notes.NoteNameTaken(levelId, m_notes.NoteName(noteId), noteId)) {
        Prompt().Message("无法移动该票据：目标票夹中已有同名票据。请先重命名。", "移动票据");
        return false;
    }
    return Done(m_notes.MoveNote(noteId, levelId));
}

bool CNoteCatalogFlow::EmptyFolder(int levelId) {
    if (!allowed("NOTEDEL", "您没有删除票据的权限。"))
        return false;
    // Nothing is emptied unless the answer is Ok, and the success message follows only a write
    // that Done accepted.
    if (Prompt().Question("确实要清空票夹 " + quoted(m_notes.LevelName(levelId)) + " 内的全部内容吗?",
                          PromptButtons::OkCancel, "确认文件删除") != PromptAnswer::Ok)
        return false;
    if (!Done(m_notes.EmptyLevel(levelId)))
        return false;
    Prompt().Message("已经清空票夹内的全部内容。");
    return true;
}

bool CNoteCatalogFlow::DeleteFolder(int levelId) {
    if (!allowed("NOTEDEL", "您没有删除票据的权限。"))
        return false;
    if (Prompt().Question("确实要删除票夹 " + quoted(m_notes.LevelName(levelId)) + " 并全部内容吗?",
                          PromptButtons::OkCancel, "确认文件夹删除") != PromptAnswer::Ok)
        return false;
    if (!Done(m_notes.DeleteLevel(levelId)))
        return false;
    Prompt().Message("删除成功!");
    return true;
}

bool CNoteCatalogFlow::DeleteNote(const QString& noteId) {
    if (!allowed("NOTEDEL", "您没有删除票据的权限。", noteId))
        return false;
    // The wording also warns when other notes relate to this one; in both cases, Ok deletes the
    // note.
    const QString text =
        m_notes.HasRelations(noteId)
            ? "准备删除该票据。\n发现此票据已经被其它票据进行了关联。\n单击 " + quoted("确定") +
                  " 即可永久删除该票据，并且删除关联的关系。您将无法撤销所作的更改。"
            : "准备删除该票据。\n单击 " + quoted("确定") + " 即可永久删除该票据。您将无法撤销所作的更改。";
    if (Prompt().Question(text, PromptButtons::OkCancel, "确认票据删除") != PromptAnswer::Ok)
        return false;
    return Done(m_notes.DeleteNote(noteId));
}

QString CNoteCatalogFlow::PresetCommandText(const QString& noteId) {
    // The text names the change TogglePreset would make: clearing when the note is a preset,
    // setting otherwise.
    return m_notes.IsTemplet(noteId) ? QStringLiteral("取消预置格式") : QStringLiteral("设置预置格式");
}

bool CNoteCatalogFlow::TogglePreset(const QString& noteId) {
    // The flag is flipped from its current stored value, and the confirmation shows only after a
    // successful write.
    if (!Done(m_notes.SetTemplet(noteId, !m_notes.IsTemplet(noteId))))
        return false;
    Prompt().Message("预置格式设置成功", "设置预置格式");
    return true;
}

bool CNoteCatalogFlow::SetNoteType(const QString& noteId, int noteTypeId) {
    if (!allowed("NOTEMODIFY", "您没有修改票据的权限。", noteId))
        return false;
    return Done(m_notes.SetNoteType(noteId, noteTypeId));
}
