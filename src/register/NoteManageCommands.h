#pragma once

#include "register/NoteManageStruct.h"

#include <QList>
#include <QString>

// The commands of the register list with their menu texts, and when each is enabled for the selected entry.
class CNoteManageCommands {
public:
    enum Command {
        Add = 33112,
        Use = 33113,
        PreIssue = 33528,
        WriteOff = 33114,
        Verify = 33240,
        Unverify = 33330,
        Cancel = 33241,
        Restore = 33246,
        Book = 33544,
        Print = 33545,
        Delete = 33245,
        States = 33247,
        Filter = 33189,
        Columns = 33244,
        ListPrint = 33242,
        Preview = 33243,
        ExportText = 33270,
        ExportExcel = 33271,
        ExportHtml = 33272,
        Refresh = 33111,
        Close = 33110,
    };
    static QList<Command> All();
    static QString Text(Command command);
    // SELECTED null: no entry chosen; commands that need one are then disabled.
    static bool Enabled(Command command, const ManageNoteInfoStruct* selected);
};
