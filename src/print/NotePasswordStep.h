#pragma once

#include "platform/Prompt.h"

#include <QString>

class CFormex;
class CAdoConnection;
class INotePayPwDevice;

// The payment-password step before a print, a preview or a pre-issue: with a device configured and the
// note set to use it, the password is computed from the note's amount, payer account, date and number and
// written into the note's password part.
class CNotePasswordStep {
public:
    CNotePasswordStep(CFormex& formex, const QString& noteId, const QString& noteTypeName,
                      CAdoConnection& connection);
    // 0 when the print may go on; non-zero after a message when it may not.
    int Run();
    // The device's kind of note: 1 for a cheque ("支票"), 4 for a remittance ("汇"), 5 for anything else.
    static int NoteKind(const QString& noteTypeName);
    // A batch run tells its own message when a password cannot be had: the step then fails without one.
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    // Whether the last Run wrote a password into the note.
    bool Computed() const { return m_computed; }

private:
    int Use(INotePayPwDevice& device);
    void Tell(const QString& text, PromptIcon icon = PromptIcon::Information);

    CFormex& m_formex;
    QString m_noteId;
    QString m_typeName;
    CAdoConnection& m_conn;
    bool m_quiet = false;
    bool m_computed = false;
};
