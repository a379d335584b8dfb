#pragma once

#include <QString>

class CFormex;
class CNoteInfo;

// Saving a template from the designer into every copy of its note, and the localisation commands.
class CNoteSaveFlow {
public:
    explicit CNoteSaveFlow(CNoteInfo& notes) : m_notes(notes) {}

    // The first part whose three sub-table properties are partly filled; 0 when every part is complete.
    static int IncompleteSubTablePart(CFormex& formex);
    // Saves FORMEX to WORKINGFILE and writes it into this workstation's copy; every other copy receives the
    // same template but keeps the rectangles of the parts it already had. False (and nothing written) when
    // a part's sub-table properties are incomplete or a write fails.
    bool Save(CFormex& formex, const QString& workingFile);
    // Whether this workstation has its own copy of the note.
    bool IsLocalized(const QString& noteId);
    // Adds this workstation's copy from WORKINGFILE, with the shared row's folder, type and images.
    bool EnableLocal(const QString& noteId, const QString& billName, const QString& workingFile);
    // Removes this workstation's copy and writes the shared template to WORKINGFILE ("已停用!").
    bool DisableLocal(const QString& noteId, const QString& workingFile);

private:
    bool CarryInto(int row, const QString& workingFile);
    CNoteInfo& m_notes;
};
