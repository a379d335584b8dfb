#pragma once

#include "billform/Formex.h"
#include "print/NotePrintContext.h"
#include "print/NotePrintFill.h"
#include "print/NotePrintFlow.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>

class CBillEditor;
class QAction;
class QMenu;
class QToolBar;

// "票据打印": one note filled on screen and printed onto the bank's form. A thin window: the editor widget
// over a tool bar chosen by the mode; every command passes to CNotePrintFlow and CNotePrintFill.
class CNotePrintWnd : public QDialog {
    Q_OBJECT
public:
    // One part of the open note as the window lists it.
    struct PartInfo {
        int id = 0;
        QString name;
        int type = 0;
        int dataType = 0;
    };
    using DropDownInfo = NoteDropDownStruct;

    explicit CNotePrintWnd(QWidget* parent = nullptr, NotePrintEnvStruct env = NotePrintEnvStruct::Current());
    ~CNotePrintWnd() override;

    // The opener sets the mode and flags, loads the template and the content, then calls exec().
    NotePrintContextStruct& Context() { return m_ctx; }
    // Loads NOTEID's template (SCRATCH: "~pavlin6.che", or "~pavlin6a.che" for a related note's window);
    // false after a message when it cannot, and the window is then not to be shown.
    bool LoadNote(const QString& noteId, const char* scratch = nullptr);
    // The designer's test print: NOTEID's name and type from the catalogue, the template from FILE (the
    // designer's working file, not saved yet).
    bool LoadWorkingFile(const QString& noteId, const QString& file);
    void LoadContent(const QList<QPair<QString, QString>>& content);
    // Tool bar, captions and the values the mode fills; exec() does this once when the opener has not.
    void Prepare();
    int exec() override;

    int Outcome() const { return m_ctx.outcome; }
    int RecordId() const { return m_ctx.recordId; }
    CFormex& Formex() { return m_formex; }
    CBillEditor* Editor() const { return m_editor; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* Action(const QString& caption) const;
    const QList<PartInfo>& Parts() const { return m_parts; }
    const QList<DropDownInfo>& DropDowns() const { return m_fill.DropDowns(); }
    CNotePrintFlow& Flow() { return *m_flow; }

    // Commands.
    NotePrintResult Print(NotePrintCommand command);
    void Preview();
    void ParamSetup();
    void NewNote();
    void PreIssue();
    void RelatedNote();
    void WholeNoteReference();
    void ApprovedNotes();
    void Help();
    // "修改模板": the designer over this window; when it closes the template is read again.
    void ModifyTemplate();
    // Reads the note's template again; what was typed stays in the parts whose names still exist.
    bool ReloadTemplate();
    // F2 on a part: the unit picker, whose choice fills the parts bound to the unit's fields.
    void PickUnit(int part);
    // The conversion of amounts into words (0..6 in the menu's order) and the currency prefix of amounts.
    void SetConversion(int entry);
    void SetCurrencyPrefix(const QString& prefix);

private:
    void BuildToolBar();
    QAction* Add(const QString& caption, const QString& icon, void (CNotePrintWnd::*slot)());
    QMenu* ConversionMenu();
    QMenu* CurrencyMenu();
    void ReadParts();
    void AfterPrint(NotePrintResult result);

    CFormex m_formex;
    NotePrintContextStruct m_ctx;
    NotePrintEnvStruct m_env;
    CNotePrintFill m_fill;
    std::unique_ptr<CNotePrintFlow> m_flow;
    CBillEditor* m_editor;
    QToolBar* m_toolBar;
    QList<PartInfo> m_parts;
    QList<int> m_wordParts;
    bool m_prepared = false;
    const char* m_scratch = nullptr;
};
