#pragma once

#include "billform/BillDocument.h"
#include "billform/BillPrinter.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPainter;

// The bill-form control as the rest of the program calls it: the operations of the control's interface,
// with the same arguments and results, over the bill-form engine. The editor widget sits on top of it and
// listens to its signals; it holds no widget itself.
class CFormex : public QObject {
    Q_OBJECT
public:
    enum Unit { UnitTenthMm = 0, UnitScreenPixel = 1 };
    enum ToolMode { ToolSelect = 0, ToolLocked = 3, ToolHand = 4 };

    explicit CFormex(QObject* parent = nullptr);

    // Template and file (27, 28)
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path, bool unused = false);
    const QString& LastError() const { return m_error; }
    const CBillDocument& Document() const { return m_doc; }
    void SetDocument(const CBillDocument& doc); // replaces everything (undo, new template)

    // Bill (143, 241, 7, 6, 29, 30, 36, 37)
    QString GetBillID() const { return m_doc.billId; }
    void SetBillID(const QString& id);
    QString BillName() const { return m_doc.billName; }
    void SetBillName(const QString& name);
    QColor BackColor() const { return m_doc.backColor; }
    void SetBackColor(const QColor& color);
    bool SetBackPicture(const QString& path); // empty path: back to the colour
    bool HasBackPicture() const { return !m_doc.backImage.isEmpty(); }
    int GetBillWidth(int unit) const;
    int GetBillHeight(int unit) const;
    void SetBillWidth(int size, int unit = UnitTenthMm);
    void SetBillHeight(int size, int unit = UnitTenthMm);
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);

    // Enumeration (38, 40, 41)
    bool BeginPartEnum();
    bool BeginPartEnumOfType(int type);
    bool NextPart(int* part);
    // Every part's id in template order, or only those of one type; no enumeration state.
    QList<int> PartIds(int type = -1) const;

    // Parts (55, 59, 56, 83, 82, 71, 73)
    QString GetPartName(int part) const;
    int GetPartType(int part) const;     // -1 for an unknown part
    int GetPartDataType(int part) const; // CPartValue::DataType; NoData for an unknown part
    int FindPartByName(const QString& name) const;
    bool GetPartRect(int part, int unit, int* left, int* top, int* right, int* bottom) const;
    bool SetPartRect(int part, int unit, int left, int top, int right, int bottom);
    bool SetPartText(int part, const QString& text);
    // Several values at once, computed parts worked out once at the end; the parts that refused their
    // value (or do not exist), in the order given.
    QList<int> SetPartTexts(const QList<QPair<int, QString>>& values);
    QString GetPartText(int part) const;
    QString GetPartDisplayText(int part) const;
    int GetEditInputMode(int part) const;       // 160
    int GetSpacedBoxFlag(int part) const;       // 129: non-zero for a custom (text) box
    int GetAmountConvert(int part) const;       // 176
    QString GetSubTableColName(int part) const; // 293
    int GetSubTableRowNum(int part) const;      // 295
    QString GetSubTableName(int part) const;    // 297

    // Values the printing window reads and sets (278, 242, 227, 240, 264, 74, 120)
    bool GetPartRequired(int part) const;
    bool GetPartCompareDb(int part) const;
    bool GetPartAutoNumber(int part) const;
    QString GetPartDefaultText(int part) const;
    int GetPartSystemValue(int part) const;
    double GetPartValue(int part) const;
    bool GetPartReadOnly(int part) const;
    bool SetPartReadOnly(int part, bool readOnly);
    // Drop-down lists (61, 153, 154, 156, 165) and their base-data binding
    bool ClearPartItems(int part);
    bool AddPartItem(int part, const QString& item);
    bool SetPartItems(int part, const QStringList& items);
    QStringList GetPartItems(int part) const;
    QString GetPartGroupName(int part) const;
    QString GetPartBaseClass(int part) const;
    QString GetPartBaseField(int part) const;

    // Formulas ("自定义公式"): a part with a valid formula takes its value from it, recomputed whenever a
    // part changes; such a part is not typed into.
    bool IsPartComputed(int part) const;
    // Every formula names existing parts that carry a value, never divides by zero and forms no cycle;
    // otherwise false with a message naming the part. Saving checks this first.
    bool CheckFormulas(QString* error) const;

    // Designer: every property through one getter/setter pair, keyed as in the property table
    QVariant GetPartProperty(int part, const QString& key) const;
    bool SetPartProperty(int part, const QString& key, const QVariant& value);
    // Renames by the designer's rules (not empty, not another part's name or sub-table column name, not all
    // digits, none of + - * / ( ), which formulas read as operators); a refusal leaves its message in
    // LastError.
    bool SetPartName(int part, const QString& name);
    QString PartNameProblem(int part, const QString& name) const; // empty when the name may be given
    // Sub-table properties are refused ("列号与现有部件名重复！", "两个控件不能重复" in LastError) when the
    // column name is a part's name or the part would take a cell (name, column, row) another part holds.
    QString SubTableProblem(const CBillPart& changed) const;
    // The next row of a sub-table column that no part other than except takes.
    int FreeSubTableRow(const QString& table, const QString& column, int except = 0) const;
    bool SetPartImagePath(int part, const QString& path); // reads the picture into the template
    bool GetPartLocked(int part) const;
    bool SetPartLocked(int part, bool locked);
    // 0 when the rectangle lies beyond the bounds a template may hold or the template is full.
    int AddPart(int type, int left, int top, int right, int bottom);
    bool DeletePart(int part);

    // Tools, selection and layout (89, 90, 48, 91, 162, 284)
    void SetToolMode(int mode);
    int GetToolMode() const { return m_toolMode; }
    void SetInsertType(int type); // -1: selection
    int GetInsertType() const { return m_insertType; }
    void SetSelection(const QList<int>& parts);
    const QList<int>& Selection() const { return m_selection; }
    void SelectAll();
    bool Arrange(int mode);
    // Moves the whole template left and up by the distances, in units of 0.25 mm (the designer passes
    // centimetres times 40).
    bool MoveBill(int left, int up);
    void EndEdit();

    // Printing (53; batch 212, 213, 214). A note whose content cannot go on paper is refused with -3
    // (CBillPrinter::ContentRefused) and LastError names the parts: an amount too large for its cells or an
    // empty required part always, text that overflows its part unless AcceptPrintOverflow(true) was set after
    // the user was asked about CheckPrint's list.
    QStringList CheckPrint(bool* blocking = nullptr) const;
    void AcceptPrintOverflow(bool accept);
    int PrintBill(const QString& printer, int orientation, double offsetX, double offsetY, int paperMode,
                  int paperAlign, int paperSize);
    void BeginBatchPrint();
    int PrintBillToBatch(const QString& printer, int orientation, double offsetX, double offsetY,
                         int paperMode, int paperAlign, int paperSize);
    int EndBatchPrint();
    const QStringList& LastPrintProblems() const { return m_problems; }

    // Draws the face at the current zoom with its top-left corner at originDots (for the editor widget).
    void PaintFace(QPainter* painter, const QPointF& originDots) const;

signals:
    void DocumentReplaced(); // a whole new template (load, new, undo): sent before DocumentChanged
    void DocumentChanged();
    void PartChanged(int part);
    void PartValueChanged(int part);
    void SelectionChanged();
    void EditEnding();  // the widget commits the value being typed
    void ToolChanged(); // tool mode or insert type

private:
    CBillPart* Find(int part) { return m_doc.Part(part); }
    const CBillPart* Find(int part) const { return m_doc.Part(part); }
    double ScreenDpi() const;
    int ToTenths(int value, int unit) const;
    int FromTenths(int value, int unit) const;
    // Formula parts whose formulas can be computed, each after the formula parts it reads.
    QList<int> FormulaOrder() const;
    void RecomputeFormulas();
    PrintParamsStruct Params(const QString& printer, int orientation, double offsetX, double offsetY,
                             int paperMode, int paperAlign, int paperSize) const;

    CBillDocument m_doc;
    QString m_error;
    QList<int> m_enum;
    int m_enumPos = 0;
    QList<int> m_selection;
    int m_toolMode = ToolSelect;
    int m_insertType = -1;
    double m_zoom = 1.0;
    CBillPrinter m_batch;
    QStringList m_problems;
    bool m_acceptOverflow = false;
};
