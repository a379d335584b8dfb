#pragma once

#include <QDialog>

class CNoteInfo;
class QTableWidget;

// "批量导入": several template files, each with its proposed name, type, images and the frequently-used tick.
class CDlgNoteBatchImport : public QDialog {
    Q_OBJECT
public:
    CDlgNoteBatchImport(CNoteInfo& notes, int levelId, QWidget* parent = nullptr);
    // Adds a file to the list; false (with the refusal shown) when it cannot be read.
    bool AddFile(const QString& path);
    void Browse();
    void accept() override;
    QTableWidget* Table() const { return m_table; }
    const QStringList& Imported() const { return m_imported; }

private:
    CNoteInfo& m_notes;
    int m_levelId;
    QTableWidget* m_table;
    QStringList m_imported;
};
