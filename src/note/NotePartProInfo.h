#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// The columns of the lists built from a note's template (CN_NotePartProperty): per note, list (use region)
// and user, the list's built-in fields followed, for print records and print jobs, by the template's
// data-carrying parts.
class CNotePartProInfo {
public:
    struct StuPartPro {
        int id = 0;
        int userId = 0;
        QString noteId;
        int useRegion = 0;
        QString partName;
        int dataType = 0;
        int colWidth = 100;
        int colOrder = 0;
        bool isBuiltIn = false;
        bool isSum = false;
        bool isVisible = true;
        bool filterPosition = false;
        int sortType = 0;
        int sort = 0;
        QString sFilPar1;
        QString sFilPar2;
        QString fldName;
        QString subTableColName;
        int subTableRowNum = 0;
        QString subTableName;
    };
    enum Region { PrintRecords = 1, PrintRecordsUnion = 2, Unused = 3, Register = 4, Jobs = 5, Jobs2 = 6 };

    explicit CNotePartProInfo(CAdoConnection* connection = nullptr);

    static QList<StuPartPro> BuiltIns(int useRegion);
    static bool RegionHasParts(int useRegion) { return useRegion == 1 || useRegion == 5 || useRegion == 6; }

    // Creates USERID's columns of the note and region when he has none; false on a failed write.
    bool InitNotePartProps(const QString& noteId, int useRegion, int userId);
    // Deletes USERID's columns and creates them again.
    bool Reset(const QString& noteId, int useRegion, int userId);

    QList<StuPartPro> Columns(const QString& noteId, int useRegion, bool visibleOnly = false);
    QList<StuPartPro> UserColumns(const QString& noteId, int userId, int useRegion, bool visibleOnly = false,
                                  bool mainOnly = false);
    QList<StuPartPro> SubTableColumnRows(const QString& noteId, int userId, int useRegion,
                                         const QString& subTableName, const QString& subTableColName);
    QStringList SubTables(const QString& noteId, int userId, bool visibleOnly = false);
    // SUBTABLENAME null: every sub-table.
    QStringList SubTableColNames(const QString& noteId, int userId, int useRegion, bool visibleOnly = false,
                                 const QString* subTableName = nullptr);
    bool Read(int id, StuPartPro& row);
    bool Write(const StuPartPro& row);
    int PartDataType(const QString& noteId, const QString& partName);

    // Template changes, applied to the rows of every user.
    bool RenamePartProps(const QString& noteId, const QString& oldName, const QString& newName);
    bool AddPartProps(const QString& noteId, const QString& partName, int dataType);
    bool DeletePartProps(const QString& noteId, const QString& partName);
    // A part whose data type (input mode) or sub-table settings changed: its rows in every region follow.
    bool UpdatePartProps(const QString& noteId, const QString& partName, int dataType,
                         const QString& subTableName, int subTableRowNum, const QString& subTableColName);
    // After such changes: every user's columns of the lists that show parts numbered again without gaps,
    // the parts of one sub-table column under one number (see CNoteColumnOrder). MOVED: the parts just
    // added or whose sub-table settings changed.
    bool RenumberColumns(const QString& noteId, const QStringList& moved);

private:
    bool Insert(const StuPartPro& row);
    bool NormalizeOrder(const QString& noteId, int useRegion, int userId);
    bool CopySubTablesToPrintRecords(const QString& noteId, int useRegion, int userId);
    QList<StuPartPro> Load(const QString& sql, const QVariantList& params);
    QStringList Texts(const QString& sql, const QVariantList& params);

    CAdoConnection* m_conn;
};
