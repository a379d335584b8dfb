#pragma once

#include "platform/HostName.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;
class CFormex;

// The note catalogue of an account set: folders (CN_NoteLevel) and the copies of every note's template
// (CN_NoteBase: one shared row per NoteID and at most one localised row per workstation).
class CNoteInfo {
public:
    struct NoteStruct {
        QString noteId;
        QString noteName;
        int noteTypeId = 0;
        bool isIndividual = false; // the note has at least one localised copy
        bool isTemplet = false;
        QDateTime lastUpdateDate;
        QString lastUpdateHost;
        QString lastUpdateName;
        int id = 0;
        int levelId = 0;
        int imgTypeId = 0;
        int imgLogoId = 0;
    };
    struct NoteLevelStruct {
        QString levelName;
        int id = 0;
        int parentId = 0;
    };
    struct NotePartInfoStruct {
        int partId = 0;
        QString partName;
        int partType = 0;
        QString typeCaption;
        int dataType = 0;
        QString subTableColName;
        int subTableRowNum = 0;
        QString subTableName;
    };
    // One row of a note (the synchronisation list).
    struct NoteCopyStruct {
        int id = 0;
        QString hostName;
        QDateTime lastUpdateDate;
        QString lastUpdateName;
    };

    explicit CNoteInfo(CAdoConnection* connection = nullptr);

    // The workstation this object reads localised copies for; trimmed and lower-cased like every host name.
    void SetHostName(const QString& host) { m_host = NormalizeHost(host); }
    const QString& HostName() const { return m_host; }
    static QString NormalizeHost(const QString& host) { return NormalizeHostName(host); }
    // Name written into LastUpdateName (the current user's by default).
    void SetUserName(const QString& name) { m_userName = name; }
    const QString& UserName() const { return m_userName; }
    CAdoConnection& Connection() const { return *m_conn; }

    // Notes
    QString NoteName(const QString& noteId);
    int NoteTypeID(const QString& noteId);
    int GetNoteRowForHost(const QString& noteId, const QString& host);
    bool IsTemplet(const QString& noteId);
    bool HasLocalCopies(const QString& noteId);
    int NoteLevelID(const QString& noteId);               // -1 when the note does not exist
    int GetNote(const QString& noteId, NoteStruct& note); // 0 found, 1 not
    QString NoteIDOfRow(int id);
    QString NoteIDOfName(const QString& name);
    bool NoteExists(const QString& noteId);
    QList<NoteStruct> TempletNotes(); // noteId and noteName only
    // Shared notes of a folder, by name.
    QList<NoteStruct> NotesOfLevel(int levelId);
    QList<NoteCopyStruct> NoteCopies(const QString& noteId);

    // Folders
    QString LevelName(int levelId);
    QList<int> ChildLevels(int levelId);
    bool HasChildLevels(int levelId) { return !ChildLevels(levelId).isEmpty(); }
    int ParentLevel(int levelId);
    QList<NoteLevelStruct> LevelsOf(int parentId);
    bool LevelHasNotes(int levelId, int noteTypeId = 0);
    QStringList NoteIDsOfLevel(int levelId);
    // The folders from the top down to LEVELID, joined by "/"; empty for the root.
    QString LevelPath(int levelId);
    // The folder at PATH ("a/b/c"), creating missing folders when CREATE; -1 when absent.
    int LevelOfPath(const QString& path, bool create);

    // Templates
    QByteArray ReadNoteTemplate(const QString& noteId, bool local);
    QByteArray ReadNoteTemplateByRow(int id);
    bool WriteTemplateToFile(const QString& noteId, bool local, const QString& path);
    // Replaces NoteData of row ID by the whole file and stamps the row with now, this host and user.
    bool StoreFileInRow(int id, const QString& path);

    // Parts: 0 on success, 1 when the scratch file cannot be written or loaded (the list is then empty).
    int GetNotePartList(const QString& noteId, QList<NotePartInfoStruct>& list);
    static QList<NotePartInfoStruct> PartListOf(CFormex& formex);

    // Search below a folder (0: everywhere).
    QList<NoteStruct> SearchNotes(int levelId, const QString& text);
    QList<NoteLevelStruct> SearchFolders(int levelId, const QString& text);
    QList<int> LevelTree(int levelId); // the folder and all its descendants, depth first

    // Changes
    int AddLevel(const QString& name, int parentId); // new ID, 0 on failure

    // A copy of a note as it is written into CN_NoteBase: the shared copy (hostName empty) or a workstation's
    // localised one. The dates are now; the last host and user are this object's.
    struct NoteRowStruct {
        QString noteId;
        QString noteName;
        int noteTypeId = 0;
        int levelId = 0;
        bool isTemplet = false;
        QString hostName; // empty: the shared copy
        QByteArray data;
        int imgTypeId = 0;
        int imgLogoId = 0;
    };
    // The one place a CN_NoteBase row is added; its ID, 0 on failure.
    int AddNoteRow(const NoteRowStruct& row);
    bool LevelNameTaken(const QString& name, int parentId, int exceptId = 0);
    bool RenameLevel(int levelId, const QString& name);
    bool NoteNameTaken(int levelId, const QString& name, const QString& exceptNoteId);
    bool RenameNote(const QString& noteId, const QString& name);
    bool MoveLevel(int levelId, int parentId);
    // Moves every row of the note, so that its localised copies follow the shared one.
    bool MoveNote(const QString& noteId, int levelId);
    bool SetTemplet(const QString& noteId, bool templet);
    bool SetNoteType(const QString& noteId, int noteTypeId);
    // Removes every copy of the note, its relations and its frequently-used entries of all users; every
    // user's entries behind it move up one place.
    bool DeleteNote(const QString& noteId);
    bool HasRelations(const QString& noteId);
    // Removes the notes and the subfolders of a folder, keeping the folder itself.
    bool EmptyLevel(int levelId);
    bool DeleteLevel(int levelId);

private:
    bool ReadRow(const QString& sql, const QVariantList& params, QByteArray& data);

    CAdoConnection* m_conn;
    QString m_host;
    QString m_userName;
};
