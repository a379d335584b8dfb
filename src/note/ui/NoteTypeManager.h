/*
 * Declares the note type dialog. New, Delete, Save and the list and edit accessors are public so
 * other code can drive it, while loading and the tick helpers stay private.
 */
#pragma once

#include <QDialog>

class CAdoConnection;
class QLineEdit;
class QListWidget;

// "管理票据类型": note types with their settlement modes and accounting rules.
class CNoteTypeManager : public QDialog {
    Q_OBJECT
public:
    explicit CNoteTypeManager(CAdoConnection& connection, QWidget* parent = nullptr);
    void NewType();
    void DeleteType();
    void SaveType();
    QListWidget* Types() const { return m_types; }
    QListWidget* Settles() const { return m_settles; }
    QListWidget* Rules() const { return m_rules; }
    QLineEdit* NameEdit() const { return m_name; }

private:
    void Reload(int selectRow);
    void Selected();
    void FillChecks(QListWidget* list, const QString& table, const QString& nameColumn);
    static void Tick(QListWidget* list, const QList<int>& ids);
    static QList<int> Ticked(QListWidget* list);

    CAdoConnection& m_conn;
    QListWidget* m_types;
    QLineEdit* m_name;
    QListWidget* m_settles;
    QListWidget* m_rules;
    // True from NewType until the next selection change; it tells SaveType to add a type instead
    // of modifying one.
    bool m_new = false;
};
