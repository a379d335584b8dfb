#pragma once

#include <QList>
#include <QString>
#include <functional>

class CFormex;
class CNoteInfo;

// One template file to import and the catalogue attributes it gets.
struct NoteImportStruct {
    QString path;
    QString noteName; // empty: the bill name stored in the file
    int levelId = 0;
    int noteTypeId = 0;
    int imgTypeId = 0;
    int imgLogoId = 0;
    bool addCommon = false;
};

// Importing and exporting template files.
class CNoteImportFlow {
public:
    explicit CNoteImportFlow(CNoteInfo& notes, int userId) : m_notes(notes), m_userId(userId) {}

    static QString FileFilter() { return QStringLiteral("模板文件 (*.che; *.ch6);;所有文件 (*.*)"); }
    // Checks a chosen file and loads it into FORMEX; shows the refusal and returns false when it is unusable.
    static bool CheckFile(const QString& path, CFormex& formex);
    // The note type a bill name suggests.
    static QString ProposedTypeName(const QString& billName);
    int ProposedTypeID(const QString& billName);
    // The first style image of a note type; 0 when it has none.
    int ProposedStyleImage(int noteTypeId);

    // Imports one file. A bill id already in the catalogue asks Yes (a new note), No (overwrite every copy)
    // or Cancel. Returns the NoteID written, empty when cancelled or failed.
    QString Import(const NoteImportStruct& item);
    // Whether the last Import stopped because the user chose Cancel (not because it failed).
    bool Cancelled() const { return m_cancelled; }
    // Imports several files as new notes; a bill id already in the catalogue gets a new one, so that every
    // NoteID keeps exactly one shared row. The NoteIDs, empty where a file failed (nothing is shown: the
    // caller lists the failed files).
    QStringList BatchImport(const QList<NoteImportStruct>& items);
    // Writes the note's template (this workstation's copy) to PATH; says why when it cannot.
    bool Export(const QString& noteId, const QString& path);

    // Resets the note register's column settings of a note whose template was overwritten; installed by
    // the register subsystem. Without it nothing is reset.
    static void SetRegisterColumnReset(std::function<bool(const QString& noteId)> reset);

private:
    QString AddNew(CFormex& formex, const QString& scratch, const NoteImportStruct& item);
    bool Overwrite(const QString& noteId, const QString& scratch, CFormex& formex);

    CNoteInfo& m_notes;
    int m_userId;
    bool m_cancelled = false;
    QString m_error; // why the last AddNew failed
};
