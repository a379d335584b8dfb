#pragma once

#include "widgets/ListColumn.h"
#include "widgets/ListColumnStore.h"
#include "widgets/ListExport.h"
#include "widgets/ListRowSource.h"

#include <QWidget>
#include <functional>
#include <memory>

class CListModel;
class QLineEdit;
class QPrinter;
class QTableView;
class QToolBar;

// The list view every list of the program uses (record queries, the register, journals, statement lines,
// reconciliation lists, adjustment statements, print jobs, base archives): rows from a row source, columns
// by user (width and order by dragging the header, visibility from its menu, everything in "列属性"), a
// filter, a search box, a "合计" row, print and preview with the title and "制表人：", export to text, HTML
// and Excel. A list puts its own commands in front with AddCommand.
class CListView : public QWidget {
    Q_OBJECT
public:
    explicit CListView(QWidget* parent = nullptr);
    ~CListView() override;

    // The default columns, laid over by what the store kept for this user (settings are saved as they
    // change).
    void SetColumns(const ListColumns& defaults, std::unique_ptr<IListColumnStore> store = nullptr);
    void SetRowSource(std::unique_ptr<IListRowSource> source);
    // Reads the rows again; a failure shows its message and leaves the list empty. A list fed by its page
    // (no row source) asks the page with RefreshRequested.
    bool Refresh();
    void SetTitle(const QString& title) { m_title = title; }
    QString Title() const { return m_title; }
    // The name after "制表人：" (by default the logged-in user's, set once by the frame).
    void SetPreparer(const QString& name) { m_preparer = name; }
    static void SetDefaultPreparer(const QString& name);
    // Lets the list finish the table it prints and exports (row styles, carry rows) before it goes out.
    void SetTableFinish(std::function<void(ListTableStruct&)> finish) { m_finish = std::move(finish); }

    CListModel* Model() const { return m_model; }
    QTableView* Table() const { return m_table; }
    // The "合计" row, kept in sight below the rows (hidden when the list sums nothing).
    QTableView* Footer() const { return m_footer; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // Puts a command of the list's own before the common ones.
    void AddCommand(QAction* action);
    // Hides a common command ("list.filter", "list.refresh", ...) that the list's own command replaces.
    void HideCommonCommand(const QString& name);
    // The row of the model's Rows() under the cursor; -1 on the "合计" row or none.
    int CurrentSourceRow() const;

    // The common commands (also reachable from the tool bar).
    void ShowFilter();
    void ShowColumns();
    void ResetColumns();
    void Print();
    void Preview();
    // Asks for the file, writes it and says "导出完成。"; false when cancelled or failed.
    bool Export(CListExport::Kind kind);
    bool ExportTo(CListExport::Kind kind, const QString& path);
    void PrintTo(QPrinter& printer) const;

signals:
    void RefreshRequested();
    void RowActivated(int sourceRow);
    void CurrentRowChanged(int sourceRow);

private:
    void BuildToolBar();
    void ApplyWidths();
    void UpdateFooter();
    void SaveColumns();
    void HeaderMenu(const QPoint& pos);
    QString PreparedBy() const;         // "制表人：…"
    ListTableStruct ShownTable() const; // what print and export take

    CListModel* m_model;
    QTableView* m_table;
    QTableView* m_footer;
    QWidget* m_footerGap = nullptr;
    int m_hiddenTotal = -1; // the row of the table hidden for the footer
    QToolBar* m_toolBar;
    QLineEdit* m_search;
    QAction* m_commonStart = nullptr;
    std::unique_ptr<IListColumnStore> m_store;
    std::unique_ptr<IListRowSource> m_source;
    ListColumns m_defaults;
    QString m_title;
    QString m_preparer;
    std::function<void(ListTableStruct&)> m_finish;
    bool m_applying = false;
};
