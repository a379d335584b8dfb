#pragma once

#include <QDialog>

class QDialogButtonBox;
class QVBoxLayout;

// The frame of every archive editor: "保存" and "关闭", a change flag, and the two questions every editor
// asks ("没有可保存的信息。" when nothing changed, "您需要保存对项目的改动吗?" when leaving with changes).
class CDlgBaseEdit : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBaseEdit(const QString& title, QWidget* parent = nullptr);
    bool IsModified() const { return m_modified; }
    // The record's ID after a successful save (0 before).
    int SavedID() const { return m_savedId; }

public slots:
    void OnSave();
    void reject() override;
    void SetModified() { m_modified = true; }

protected:
    // Stores the record; shows its own message and answers false when it cannot.
    virtual bool Save() = 0;
    QVBoxLayout* Body() const { return m_body; }
    void SetSavedID(int id) { m_savedId = id; }
    // Marks the editor modified whenever one of the editing children of this dialog changes.
    void WatchEdits();

private:
    QVBoxLayout* m_body;
    QDialogButtonBox* m_buttons;
    bool m_modified = false;
    int m_savedId = 0;
};
