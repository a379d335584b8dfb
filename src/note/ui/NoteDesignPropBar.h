#pragma once

#include "billform/BillPart.h"

#include <QDockWidget>
#include <QList>
#include <QVariant>
#include <functional>

class CNoteDesignDoc;
class QComboBox;
class QTreeWidget;
class QLineEdit;
class QTreeWidgetItem;

// "属性窗口": the properties of the selected parts, or of the template when none is selected, generated from
// the engine's property table: grouped and captioned as there, an editor chosen by each property's kind.
// Several parts show only the properties they share, a value only where all agree. A change of the
// document updates the values in place; only a change of the selection rebuilds the rows. While parts are
// only moved or sized (a drag), only the position rows are updated; a window that is not shown updates when
// it is shown again.
class CNoteDesignPropBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CNoteDesignPropBar(CNoteDesignDoc* doc, QWidget* parent = nullptr);

    // Rebuilds the rows for the current selection.
    void ShowSelection();
    // Updates every row's value from the document.
    void RefreshValues();
    // Once per turn of the event loop however many parts changed (a drag moves every selected part).
    void ScheduleRefresh();

    QComboBox* PartList() const { return m_parts; }
    QTreeWidget* Tree() const { return m_tree; }
    // "group/caption" of every row, in order (for a group nested in a group: "outer/inner/caption").
    QStringList RowPaths() const;
    // The entries a row's list offers (choices, sizes, base-data classes or fields); empty without a list.
    QStringList RowChoices(const QString& caption) const;
    // The value a row shows as text; empty when the parts disagree. Null for an unknown row.
    QString RowText(const QString& caption) const;
    // Commits VALUE to a row as its editor would. False when refused.
    bool Edit(const QString& caption, const QVariant& value);

    // The font size list: the sixteen Chinese size names, 5 to 11, 12 to 28 in steps of 2, 36, 48, 72.
    static QStringList FontSizes();
    static double FontSizePoints(const QString& entry); // 0 when not a size

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QString key; // a property key, or "@…" for the fixed rows
        QString caption;
        int kind = 0; // BillPropertyDef::Kind
        QTreeWidgetItem* item = nullptr;
        QWidget* editor = nullptr;
        QList<QPair<int, QString>> choices;
    };
    void AddFixedRows();
    void AddTemplateRows();
    void AddTableRows();
    QTreeWidgetItem* Group(const QString& path);
    Row& AddRow(const QString& group, const QString& key, const QString& caption, int kind,
                const QList<QPair<int, QString>>& choices = {});
    QWidget* MakeEditor(Row& row);
    // "基础数据种类"/"基础数据项目": the classes of the base data and the show names of the chosen class's
    // fields to pick from (what the printing window looks up), free text still accepted.
    QWidget* MakeBaseDataEditor(const QString& key);
    // EDIT with a "..." button beside it.
    QWidget* WithButton(QLineEdit* edit, const std::function<void()>& clicked);
    // A text list ("数据") one item a line.
    void EditItems(const QString& key);
    void ShowBaseData(Row& row, const QVariant& value, bool agree);
    QVariant Value(const Row& row, bool* agree) const;
    void Show(Row& row);
    // What changed since the last refresh: the rows to update.
    void RefreshChanged();
    // Whether the shown parts differ from the last refresh in their rectangles only.
    bool OnlyMoved() const;
    bool Commit(const Row& row, const QVariant& value);
    void FillPartList();
    const Row* FindRow(const QString& caption) const;

    CNoteDesignDoc* m_doc;
    QComboBox* m_parts;
    QTreeWidget* m_tree;
    QList<int> m_shown;
    QList<Row> m_rows;
    bool m_filling = false;
    bool m_refreshPending = false;
    bool m_stale = false;         // a change arrived while the window was not shown
    QList<CBillPart> m_refreshed; // the shown parts as the rows last showed them
};
