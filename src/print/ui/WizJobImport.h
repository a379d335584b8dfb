#pragma once

#include "print/NotePrintContext.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QWizard>

class QLineEdit;
class QSpinBox;
class QTableWidget;

// "批量打印导入向导": a CSV or Excel file, its heading row, the column of each part (proposed by equal
// names) with a preview of the values as they will be stored, then the import through the import flow.
class CWizJobImport : public QWizard {
    Q_OBJECT
public:
    CWizJobImport(const QString& noteId, NotePrintEnvStruct env, QWidget* parent = nullptr);

    // Reads FILE with its heading row (1-based) and proposes the mapping; false after the message.
    bool ReadFile(const QString& file, int headingRow);
    // Heading -> part, as chosen on the mapping page.
    QMap<QString, QString> Mapping() const;
    // Fills the preview with the first rows as the parts will store them.
    void Preview();
    int Imported() const { return m_imported; }

    QLineEdit* FileEdit() const { return m_file; }
    QSpinBox* HeadingRowBox() const { return m_headingRow; }
    QTableWidget* MappingTable() const { return m_mapping; }
    QTableWidget* PreviewTable() const { return m_preview; }

    bool validateCurrentPage() override;
    void accept() override;

private:
    void Browse();
    void ShowMapping();

    QString m_noteId;
    NotePrintEnvStruct m_env;
    QList<QPair<QString, int>> m_parts; // name and data type, in template order
    QList<QStringList> m_rows;
    int m_heading = 0; // 0-based
    int m_imported = -1;
    QLineEdit* m_file;
    QSpinBox* m_headingRow;
    QTableWidget* m_mapping;
    QTableWidget* m_preview;
};
