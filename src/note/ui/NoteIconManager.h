/*
 * Declares the image management dialog. New, Save, Delete and Browse and the widget accessors are
 * public so other code can drive it, while reloading, selection mirroring and the unsaved-image
 * check stay private.
 */
#pragma once

#include <QDialog>

class CAdoConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "图标管理": style images (per note type) and logo images.
class CNoteIconManager : public QDialog {
    Q_OBJECT
public:
    explicit CNoteIconManager(CAdoConnection& connection, QWidget* parent = nullptr);
    void NewImage();
    void SaveImage();
    void DeleteImage();
    void Browse();
    void reject() override;
    QComboBox* KindCombo() const { return m_kind; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PathEdit() const { return m_path; }
    QListWidget* List() const { return m_list; }

private:
    void Reload(int selectId);
    void Selected();
    int CurrentId() const;
    bool ConfirmUnsavedNew();

    CAdoConnection& m_conn;
    QComboBox* m_kind;
    QComboBox* m_type;
    QListWidget* m_list;
    QLineEdit* m_name;
    QLineEdit* m_path;
    QLabel* m_preview;
    // Id of an image added by NewImage and not yet saved or deleted; 0 when there is none.
    int m_unsavedNew = 0;
};
