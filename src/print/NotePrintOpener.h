#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// How the record query and the job list open a note in the printing window. The printing window installs
// the opener; until it has, the commands that need it say so instead of opening anything.
struct NotePrintOpenStruct {
    int mode = 0; // 4 reprint or change (a record id: its parts are rewritten), 5 browse a record,
                  // 6 browse a job, 7 change a job
    QString noteId;
    int recordId = 0; // the print record, 0 for a reprint that leaves the records as they are
    int jobId = 0;    // the print job (modes 6 and 7)
    QList<QPair<QString, QString>> content; // part name and value, loaded after the template is open
    bool useTemplateOfThen = false;         // a reprint with the template the record was printed with
};

struct NotePrintOutcomeStruct {
    bool opened = false; // false: no printing window installed, or it could not open
    int outcome = 0;     // the window's print outcome: 0 nothing printed, 1 printed, 2 saved
    int recordId = 0;    // the record written or rewritten by the window
};

using NotePrintOpener = std::function<NotePrintOutcomeStruct(const NotePrintOpenStruct&)>;

void SetNotePrintOpener(NotePrintOpener opener);
bool HasNotePrintOpener();
// Runs the installed opener; without one, nothing opens (opened false).
NotePrintOutcomeStruct OpenNotePrint(const NotePrintOpenStruct& request);
