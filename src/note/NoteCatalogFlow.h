#pragma once

#include <QString>

class CNoteInfo;

// The catalogue commands of the note library: each checks its right, asks and tells the user through the
// prompt, and writes through CNoteInfo. A write that fails is reported to the user and answers false.
class CNoteCatalogFlow {
public:
    CNoteCatalogFlow(CNoteInfo& notes, int userId) : m_notes(notes), m_userId(userId) {}

    // Right checks of the commands that open a wizard or a manager; false after the refusal was shown.
    static bool MayCreate();
    static bool MayImport();
    static bool MayBatchImport();
    static bool MayManageTypes();
    static bool MayManageCommon();

    int NewFolder(int parentId, const QString& name); // the new ID, 0 when refused
    bool RenameFolder(int levelId, const QString& name);
    bool RenameNote(const QString& noteId, const QString& name);
    bool MoveFolder(int levelId, int parentId);
    bool MoveNote(const QString& noteId, int levelId);
    bool EmptyFolder(int levelId);
    bool DeleteFolder(int levelId);
    bool DeleteNote(const QString& noteId);
    // Sets or clears the preset flag (the opposite of the current one).
    bool TogglePreset(const QString& noteId);
    bool SetNoteType(const QString& noteId, int noteTypeId);
    // Text of the preset command for a note.
    QString PresetCommandText(const QString& noteId);

private:
    bool Done(bool ok);

    CNoteInfo& m_notes;
    int m_userId;
};
