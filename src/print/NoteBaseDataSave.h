#pragma once

#include <QList>
#include <QString>

class CAdoConnection;
class CFormex;

// The parts of a note that take their values from one base-data class ("分组名称", "基础数据种类",
// "基础数据项目" of the template).
struct NoteBaseGroupStruct {
    QString groupName;
    QString className;
    QList<int> parts;
};

// After a print, the new rows that the note's base-data groups hold are added to their archives when the
// class saves automatically (asking first when the class says so).
class CNoteBaseDataSave {
public:
    CNoteBaseDataSave(const CFormex& formex, CAdoConnection& connection);
    static QList<NoteBaseGroupStruct> Groups(const CFormex& formex);
    // The number of rows added.
    int Run();

private:
    bool SaveGroup(const NoteBaseGroupStruct& group);

    const CFormex& m_formex;
    CAdoConnection& m_conn;
};
