#pragma once

#include "billform/Formex.h"
#include "note/NoteInfo.h"
#include "note/NoteModifyTraceInfo.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

class CAdoConnection;

// One note open in the designer, free of widgets: the control with the template, the working file in the
// private folder, the localisation flag, the modified flag, the lock state of the selection and the trace
// of part changes since the last save. Every question and refusal goes through the prompt interface.
class CNoteDesignDoc : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "票据设计";

    explicit CNoteDesignDoc(CAdoConnection* connection = nullptr, QObject* parent = nullptr);
    ~CNoteDesignDoc() override;

    // Writes the note's template (this workstation's copy when there is one) to the working file and loads
    // it; false after a message when it cannot.
    bool Open(const QString& noteId);
    CFormex& Formex() { return m_formex; }
    CNoteInfo& Notes() { return m_notes; }
    const QString& NoteId() const { return m_noteId; }
    const QString& WorkingFile() const { return m_workingFile; }
    bool IsLocalized() const { return m_localized; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    bool LockState() const { return m_lockState; }

    // How several changes become one undo step: the window hands in its history's bracket.
    void SetStepBracket(std::function<void()> begin, std::function<void()> end);

    // The sub-table check, the save into every copy and the trace, in one transaction; the trace lines in
    // LINES. False after a message when nothing was saved.
    bool Save(QStringList* lines = nullptr);
    // What stops a save before anything is written (a formula, incomplete sub-table settings); empty when
    // nothing does.
    QString SaveProblem();
    // Whether the window may close: with unsaved changes the Yes/No/Cancel question; Yes saves first.
    bool QueryClose();
    bool EnableLocal();
    // With unsaved changes the close question comes first; Cancel keeps everything as it is.
    bool DisableLocal();

    // The Yes/No question before the selection is deleted; false when there is nothing to delete or No.
    bool ConfirmDelete();
    // One part: toggles its lock. Several: locks all while the lock state is unlocked, else unlocks all;
    // the state flips. One undo step.
    bool ToggleLock();

    // Properties of the grid. A refusal shows its message and changes nothing.
    bool RenamePart(int part, const QString& typed);
    // KEY on every part of PARTS, as one undo step; sub-table keys and properties that must differ
    // between parts are checked first.
    bool SetProperty(const QList<int>& parts, const QString& key, const QVariant& value);
    // "左边距", "上边距", "宽度", "高度" (FIELD 0..3) in centimetres.
    enum PositionField { Left, Top, Width, Height };
    static QString PositionCaption(int field);
    QString Position(int part, int field) const;
    bool SetPosition(int part, int field, const QString& text);
    // The template's "名称" is the bill name; the catalogue's NoteName stays.
    void SetBillName(const QString& name);
    bool SetBillSize(int field, const QString& text); // Width or Height of the template, centimetres

    // The template-wide dialogs' rules. Whole centimetres shown; OK sets centimetres × 100.
    static QString WholeCentimetres(int tenths);
    bool ApplyNoteSize(const QString& width, const QString& height);
    // Centimetres (optionally followed by "厘米") × 40, truncated, to the control's template move.
    bool ApplyNoteMove(const QString& left, const QString& up);
    bool ApplyBackColor(const QColor& color);
    // False after a message when the picture cannot be read; nothing changes then.
    bool ApplyBackPicture(const QString& path);

    // Properties that must differ between parts: "部件“%s”的%s不能与其他部件重复".
    static bool MustDiffer(const QString& key);

signals:
    void ModifiedChanged(bool modified);
    void Saved();
    void Reloaded(); // a new template was loaded (localisation switched off)

private:
    class Step;
    bool Refuse(const QString& text, const QString& caption = QStringLiteral("提示"));
    bool Load();

    CNoteInfo m_notes;
    CFormex m_formex;
    CNoteModifyTraceInfo m_trace;
    QString m_noteId;
    QString m_workingFile;
    bool m_localized = false;
    bool m_modified = false;
    bool m_lockState = false;
    std::function<void()> m_begin, m_end;
};
