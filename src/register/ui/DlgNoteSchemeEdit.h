#pragma once

#include "register/NoteRelateExtInfo.h"
#include "register/RegisterContext.h"

#include <QDialog>
#include <memory>

class CBillEditor;
class CFormex;
class QTableWidget;

// A scheme editor: the scheme's keys beside the note's face; a click on a part maps the chosen key to it.
// An empty scheme is proposed from the note's bound data fields.
class CDlgNoteSchemeEdit : public QDialog {
    Q_OBJECT
public:
    QTableWidget* Keys() const { return m_keys; }
    CBillEditor* Editor() const { return m_editor; }
    // Maps the chosen key to PART (a part id of the template).
    void MapPart(int part);
    QList<NoteRelateStruct> Mappings() const;
    void accept() override;

protected:
    CDlgNoteSchemeEdit(RegisterContext context, std::unique_ptr<CNoteRelateExtInfo> scheme,
                       const QList<RelateKeyStruct>& keys, const QString& noteId, const QString& title,
                       QWidget* parent);
    ~CDlgNoteSchemeEdit() override;
    // The key a bound data field proposes, empty for none.
    virtual QString KeyOfField(const QString& field) const = 0;
    void Propose();

private:
    bool LoadTemplate();
    RegisterContext m_ctx;
    std::unique_ptr<CNoteRelateExtInfo> m_scheme;
    QList<RelateKeyStruct> m_keyList;
    QString m_noteId;
    std::unique_ptr<CFormex> m_formex;
    CBillEditor* m_editor;
    QTableWidget* m_keys;
};

// "管理方案": the register scheme.
class CDlgNoteManageSchemeEdit : public CDlgNoteSchemeEdit {
    Q_OBJECT
public:
    CDlgNoteManageSchemeEdit(RegisterContext context, const QString& noteId, QWidget* parent = nullptr);

protected:
    QString KeyOfField(const QString& field) const override;
};

// "记账方案": the journal scheme.
class CDlgNoteAcctSchemeEdit : public CDlgNoteSchemeEdit {
    Q_OBJECT
public:
    CDlgNoteAcctSchemeEdit(RegisterContext context, const QString& noteId, QWidget* parent = nullptr);

protected:
    QString KeyOfField(const QString& field) const override;
};
