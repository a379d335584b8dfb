#pragma once

#include "billform/Formex.h"

#include <QDialog>

class CAdoConnection;
class CBillEditor;

// "测试打印": the template under design filled on screen and printed, or written to a PDF; nothing is
// recorded.
class CDlgNoteTestPrint : public QDialog {
    Q_OBJECT
public:
    CDlgNoteTestPrint(CAdoConnection& connection, const QString& noteId, const QString& file,
                      QWidget* parent = nullptr);
    CFormex& Formex() { return m_formex; }
    CBillEditor* Editor() const { return m_editor; }
    // Prints on the note's printer, or into TARGET when it ends ".pdf"; tells the user when it fails.
    bool PrintTo(const QString& target);

private:
    CAdoConnection& m_conn;
    QString m_noteId;
    CFormex m_formex;
    CBillEditor* m_editor;
};
