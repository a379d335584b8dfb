#pragma once

#include <QDialog>

class CAdoConnection;
class QTableWidget;

// "打印选项": font, default text and row height of every text region of a printed report, per report type,
// account and user.
class CDlgPrintFontSet : public QDialog {
    Q_OBJECT
public:
    enum Column { ColName, ColFont, ColText, ColRowHeight };
    CDlgPrintFontSet(long reportType, int acctId, int userId, CAdoConnection* connection = nullptr,
                     QWidget* parent = nullptr);
    void accept() override;
    QTableWidget* Grid() const { return m_grid; }
    // "默认值": every region back to the default font, no text and the default row height.
    void RestoreDefaults();
    // Row of a region in the grid.
    int RowOf(const QString& region) const;

private:
    void Load();
    static QString FontText(const QString& name, int size);
    static bool ParseFont(const QString& text, QString& name, int& size);
    void ChooseFont(int row);

    long m_reportType;
    int m_acctId;
    int m_userId;
    CAdoConnection* m_connection;
    QTableWidget* m_grid;
};
