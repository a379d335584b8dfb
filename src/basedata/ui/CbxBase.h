#pragma once

#include <QComboBox>
#include <memory>

class CAdoConnection;
class CBaseArchive;

// The drop-down picker of an archive without a tree (summaries, purposes, settlement modes, currencies).
// Value in and out by record ID or text; ItemChanged tells every change. Up to three entries come before the
// archive's items, each by its style flag: "(无)", "(查找)", "(添加)". A typed text is matched by name, and
// by mnemonic code when the class says so; a new text may be added to the archive when the class allows it.
class CCbxBase : public QComboBox {
    Q_OBJECT
public:
    enum Style { StyleNone = 0x1, StyleSearch = 0x2, StyleAdd = 0x4 };
    static constexpr int kNoneData = -1;
    static constexpr int kSearchData = -2;
    static constexpr int kAddData = -3;

    explicit CCbxBase(int classId, int styles = 0, QWidget* parent = nullptr,
                      CAdoConnection* connection = nullptr);
    ~CCbxBase() override;

    int ClassID() const;
    bool IsUseMCode() const { return m_useMCode; }
    bool IsAutoSave() const { return m_autoSave; }
    void Reload();

    // 0 when no archive item is chosen.
    int ItemID() const;
    QString ItemText() const;
    bool SetItemID(int id);
    // Chooses the item of that name (or mnemonic code); otherwise keeps the text as typed.
    void SetItemText(const QString& text);
    // Resolves the typed text: an item, an automatic addition, or 0.
    int CommitText();

signals:
    void ItemChanged(int id, const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnActivated(int index);
    int FindText(const QString& text) const;
    void Select(int index);
    void Search();
    void AddNew();

    std::unique_ptr<CBaseArchive> m_archive;
    int m_styles;
    bool m_useMCode = false;
    bool m_autoSave = false;
    int m_lastId = 0;
    QString m_lastText;
};
