#pragma once

#include <QList>
#include <QString>

// The designer's commands: id, text and where each shows. The window makes one action per entry with the
// id as the action's data and dispatches by id.
struct NoteDesignCommandStruct {
    enum Bar { NoBar, Common, Toolbox, Layout };
    int id = 0;
    QString text;
    QString menu; // "文件", "编辑", "视图", "插入", "格式", "工具", "帮助"
    Bar bar = NoBar;
    bool checkable = false;
    QString icon; // icon-theme name
};

class CNoteDesignCommands {
public:
    enum Id {
        Save = 33137,
        TestPrint = 33176,
        Close = 33142,
        Cut = 32957,
        Copy = 33139,
        Paste = 33140,
        Delete = 33302,
        SelectAll = 32875,
        ClearSelection = 33305,
        EnableLocal = 32911,
        DisableLocal = 33219,
        Synchronize = 33220,
        Ruler = 33146,
        Zoom300 = 33204,
        Zoom200 = 33205,
        Zoom150 = 33206,
        Zoom100 = 33207,
        Zoom90 = 33208,
        Zoom80 = 33209,
        Zoom50 = 33210,
        Zoom20 = 33211,
        ZoomPage = 33212,
        BarCommon = 33214,
        BarToolbox = 33216,
        BarProperties = 33217,
        HandTool = 33293,
        InsertLine = 32937, // to 32948: the twelve insert commands
        InsertPicture = 32948,
        AlignLeft = 32923,
        AlignRight = 32924,
        AlignTop = 32930,
        AlignBottom = 32926,
        SpaceHorizontal = 32928,
        SpaceVertical = 32927,
        SameWidth = 32932,
        SameHeight = 32933,
        SameSize = 32934,
        MoveNote = 33143,
        NoteSize = 33177,
        Background = 33145,
        Lock = 33141,
        Help = 57670,
        Undo = 57643, // the editor's own: not in the command table of the note commands proper
        Redo = 57644,
        Select = 32936, // back to the selection tool
    };

    static const QList<NoteDesignCommandStruct>& All();
    static const NoteDesignCommandStruct* Find(int id);
    // Zoom factor of a zoom command; 0 for "整页" and any other id.
    static double ZoomFactor(int id);
    // The control's insert type of an insert command; -1 for any other id.
    static int InsertType(int id);
    // The Arrange mode of an alignment command; 0 for any other id.
    static int ArrangeMode(int id);
    // The layout bar's own texts for the nine alignment commands, in its order.
    static const QList<QPair<int, QString>>& LayoutBar();
};
