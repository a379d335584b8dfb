#pragma once

#include <QWidget>
#include <memory>

class CAdoConnection;
class CBaseArchive;
class QLineEdit;
class QToolButton;

// The tree-and-list picker of an archive with categories (organisation, projects, units, user classes): a
// box for typing (a name, or a mnemonic code when the class says so) and a button that opens the category
// tree with its records. Value in and out by record ID or text; ItemChanged tells every change. Styles as
// CCbxBase (the entries come first in the pop-up's list).
class CTbxBase : public QWidget {
    Q_OBJECT
public:
    // KIND: the unit kind for the unit picker (0, 1, or -1 for all).
    explicit CTbxBase(int classId, int kind = -1, int styles = 0, QWidget* parent = nullptr,
                      CAdoConnection* connection = nullptr);
    ~CTbxBase() override;

    int ClassID() const;
    int ItemID() const { return m_id; }
    QString ItemText() const;
    bool SetItemID(int id);
    void SetItemText(const QString& text);
    // Resolves the typed text: a record of that name (or code), an automatic addition, or 0.
    int CommitText();
    // Opens the pop-up; true when something was chosen.
    bool OpenPicker();
    QLineEdit* Edit() const { return m_edit; }
    CBaseArchive& Archive() { return *m_archive; }

signals:
    void ItemChanged(int id, const QString& text);

private:
    void SetValue(int id, const QString& text);

    std::unique_ptr<CBaseArchive> m_archive;
    int m_styles;
    bool m_useMCode = false;
    QLineEdit* m_edit;
    QToolButton* m_button;
    int m_id = 0;
    QString m_text;
};
