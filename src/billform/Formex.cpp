/*
 * CFormex wraps a CBillDocument behind an id-based interface for the designer and for printing.
 * Setters check their input and change the document, then emit DocumentChanged, PartChanged,
 * PartValueChanged or SelectionChanged; refusals leave a message in m_error. Geometry passes
 * between tenths of a millimetre and screen pixels through the screen resolution and m_zoom. After
 * every value or property change the formula parts are recomputed in dependency order, and saving
 * is refused while any formula fails CheckFormulas. Batch printing needs BeginBatchPrint, then
 * PrintBillToBatch for each bill, then EndBatchPrint.
 */
#include "Formex.h"

#include "billform/BillFileFormat.h"
#include "billform/BillRenderer.h"
#include "billform/Formula.h"
#include "billform/PartValue.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

CFormex::CFormex(QObject* parent) : QObject(parent) {}

// Loads into a scratch document, so a failed load leaves the current document, selection and
// enumeration untouched. Only on success does SetDocument replace them.
bool CFormex::LoadFromFile(const QString& path) {
    CBillDocument loaded;
    if (!CBillFileFormat::LoadFile(path, &loaded, &m_error))
        return false;
    SetDocument(loaded);
    return true;
}

// The second argument is ignored. Saving is refused, with m_error set, while any formula fails
// CheckFormulas, so a template is saved only when every formula parses, names value parts and is
// not circular.
bool CFormex::SaveToFile(const QString& path, bool) {
    if (!CheckFormulas(&m_error))
        return false;
    return CBillFileFormat::SaveFile(m_doc, path, &m_error);
}

// Drops the selection, any running part enumeration and the last error, because their ids belong
// to the old document. Formulas are recomputed before the signals, so listeners already see
// computed values.
void CFormex::SetDocument(const CBillDocument& doc) {
    m_doc = doc;
    m_selection.clear();
    m_enum.clear();
    m_error.clear();
    RecomputeFormulas();
    emit DocumentReplaced();
    emit DocumentChanged();
    emit SelectionChanged();
}

// Id and name are stored as given, with no check for empty or duplicate values.
void CFormex::SetBillID(const QString& id) {
    m_doc.billId = id;
    emit DocumentChanged();
}

void CFormex::SetBillName(const QString& name) {
    m_doc.billName = name;
    emit DocumentChanged();
}

// Choosing a colour discards any background picture, because the renderer draws a decodable
// picture in preference to the colour.
void CFormex::SetBackColor(const QColor& color) {
    m_doc.backColor = color;
    m_doc.backImage.clear();
    m_doc.backImagePath.clear();
    emit DocumentChanged();
}

// An empty path removes the picture. Any other file is accepted only when it reads non-empty and
// decodes as an image. The raw bytes are stored in the document and decoded again by the renderer,
// and the path is kept beside them.
bool CFormex::SetBackPicture(const QString& path) {
    if (path.isEmpty()) {
        m_doc.backImage.clear();
        m_doc.backImagePath.clear();
        emit DocumentChanged();
        return true;
    }
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll()).isEmpty() ||
        QImage::fromData(bytes).isNull()) {
        m_error = QStringLiteral("无法读取图片 %1").arg(path);
        return false;
    }
    m_doc.backImage = bytes;
    m_doc.backImagePath = path;
    emit DocumentChanged();
    return true;
}

// Falls back to 96 dpi when there is no primary screen.
double CFormex::ScreenDpi() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// Screen pixels become tenths through the zoomed screen resolution; every other unit is taken as
// tenths already and passes through. At 96 dpi and zoom 1, 100 px gives 100 × 254 / 96 = 264.58,
// rounded to 265.
int CFormex::ToTenths(int value, int unit) const {
    if (unit != UnitScreenPixel)
        return value;
    return int(std::lround(value * BillUnits::kTenthsPerInch / (ScreenDpi() * m_zoom)));
}

// Inverse of ToTenths: 265 tenths at 96 dpi and zoom 1 gives 265 × 96 / 254 = 100.16, rounded to
// 100 px.
int CFormex::FromTenths(int value, int unit) const {
    if (unit != UnitScreenPixel)
        return value;
    return int(std::lround(BillUnits::TenthsToDots(value, ScreenDpi() * m_zoom)));
}

// Width and height are stored in tenths and converted only on the way out.
int CFormex::GetBillWidth(int unit) const {
    return FromTenths(m_doc.width, unit);
}
int CFormex::GetBillHeight(int unit) const {
    return FromTenths(m_doc.height, unit);
}

// Zero, negative and over-limit sizes are ignored silently, leaving the document and m_error
// unchanged.
void CFormex::SetBillWidth(int size, int unit) {
    const int t = ToTenths(size, unit);
    if (t <= 0 || t > CBillFileFormat::kMaxCoord)
        return;
    m_doc.width = t;
    emit DocumentChanged();
}

void CFormex::SetBillHeight(int size, int unit) {
    const int t = ToTenths(size, unit);
    if (t <= 0 || t > CBillFileFormat::kMaxCoord)
        return;
    m_doc.height = t;
    emit DocumentChanged();
}

// Zooms outside the open range 0.01 to 100 are ignored. The zoom enters every pixel conversion and
// the face drawing, hence DocumentChanged.
void CFormex::SetZoom(double zoom) {
    if (zoom > 0.01 && zoom < 100) {
        m_zoom = zoom;
        emit DocumentChanged();
    }
}

bool CFormex::BeginPartEnum() {
    return BeginPartEnumOfType(-1);
}

// Snapshots the ids now, so parts added or removed later do not change a running enumeration. A
// negative type takes every part. Returns false when nothing matches.
bool CFormex::BeginPartEnumOfType(int type) {
    m_enum = PartIds(type);
    m_enumPos = 0;
    return !m_enum.isEmpty();
}

// Ids come out in the document's part order.
QList<int> CFormex::PartIds(int type) const {
    QList<int> ids;
    for (const CBillPart& p : m_doc.Parts())
        if (type < 0 || p.Type() == type)
            ids.append(p.Id());
    return ids;
}

// Delivers the next snapshot id and returns true only while more follow. With ids {5, 8}, the
// first call yields 5 and true, the second 8 and false, and a third 0 and false.
bool CFormex::NextPart(int* part) {
    if (m_enumPos >= m_enum.size()) {
        *part = 0;
        return false;
    }
    *part = m_enum[m_enumPos++];
    return m_enumPos < m_enum.size();
}

// These lookups give neutral values for an unknown id: an empty name, type -1, or NoData.
QString CFormex::GetPartName(int part) const {
    const CBillPart* p = Find(part);
    return p ? p->Name() : QString();
}

int CFormex::GetPartType(int part) const {
    const CBillPart* p = Find(part);
    return p ? p->Type() : -1;
}

int CFormex::GetPartDataType(int part) const {
    const CBillPart* p = Find(part);
    return p ? CPartValue::DataTypeOf(*p) : CPartValue::NoData;
}

int CFormex::FindPartByName(const QString& name) const {
    return m_doc.FindPartByName(name);
}

// The outputs are left untouched when the part is not found.
bool CFormex::GetPartRect(int part, int unit, int* left, int* top, int* right, int* bottom) const {
    const CBillPart* p = Find(part);
    if (!p)
        return false;
    const BillRect& r = p->Rect();
    *left = FromTenths(r.left, unit);
    *top = FromTenths(r.top, unit);
    *right = FromTenths(r.right, unit);
    *bottom = FromTenths(r.bottom, unit);
    return true;
}

// Converted coordinates beyond the file format's limit are refused before the document sees them.
// Geometry changes emit PartChanged without recomputing formulas.
bool CFormex::SetPartRect(int part, int unit, int left, int top, int right, int bottom) {
    const BillRect r{ToTenths(left, unit), ToTenths(top, unit), ToTenths(right, unit),
                     ToTenths(bottom, unit)};
    for (int c : {r.left, r.top, r.right, r.bottom})
        if (std::abs(c) > CBillFileFormat::kMaxCoord)
            return false;
    if (!m_doc.SetPartRect(part, r))
        return false;
    emit PartChanged(part);
    return true;
}

// The text is first turned into its stored form by CPartValue::Parse, which may set m_error. Only
// a stored change emits the signal and recomputes, because other formulas may read this value.
bool CFormex::SetPartText(int part, const QString& text) {
    CBillPart* p = Find(part);
    QString stored;
    if (!p || !CPartValue::Parse(*p, text, &stored, &m_error) || !p->SetPartText(stored))
        return false;
    emit PartValueChanged(part);
    RecomputeFormulas();
    return true;
}

// Each pair is applied independently, and a refusal does not stop the rest. Formulas are
// recomputed once at the end rather than after every value. m_error may hold the message of any
// refused pair.
QList<int> CFormex::SetPartTexts(const QList<QPair<int, QString>>& values) {
    QList<int> refused;
    for (const auto& [part, text] : values) {
        CBillPart* p = Find(part);
        QString stored;
        if (!p || !CPartValue::Parse(*p, text, &stored, &m_error) || !p->SetPartText(stored)) {
            refused << part;
            continue;
        }
        emit PartValueChanged(part);
    }
    RecomputeFormulas();
    return refused;
}

// Check boxes answer "1" or "0"; other parts return their raw stored text.
QString CFormex::GetPartText(int part) const {
    const CBillPart* p = Find(part);
    if (!p)
        return {};
    // A check box nobody ticked or cleared holds its default state.
    if (p->Type() == PartCheckBox && p->PartText().isEmpty())
        return p->Bool(QStringLiteral("checked")) ? QStringLiteral("1") : QStringLiteral("0");
    return p->PartText();
}

// Gives the next row number for a sub-table column: one past the highest row another part claims
// for the same table and column. Rows 1 and 3 give 4, and no claim gives 1. except lets a part
// leave its own row out.
int CFormex::FreeSubTableRow(const QString& table, const QString& column, int except) const {
    int row = 0;
    for (const CBillPart& p : m_doc.Parts())
        if (p.Id() != except && p.Text(QStringLiteral("subTableName")) == table &&
            p.Text(QStringLiteral("subTableColName")) == column)
            row = std::max(row, p.Int(QStringLiteral("subTableRowNum")));
    return row + 1;
}

QString CFormex::GetPartDisplayText(int part) const {
    const CBillPart* p = Find(part);
    return p ? CPartValue::DisplayText(*p) : QString();
}

QVariant CFormex::GetPartProperty(int part, const QString& key) const {
    const CBillPart* p = Find(part);
    return p ? p->Value(key) : QVariant();
}

// Makes two checks. A column name may not equal an existing part name, where FindPartByName above
// 0 means found. Two parts may not claim the same table, column and row.
QString CFormex::SubTableProblem(const CBillPart& changed) const {
    const QString column = changed.Text(QStringLiteral("subTableColName"));
    if (!column.isEmpty() && m_doc.FindPartByName(column) > 0)
        return QStringLiteral("列号与现有部件名重复！");
    const QString table = changed.Text(QStringLiteral("subTableName"));
    const int row = changed.Int(QStringLiteral("subTableRowNum"));
    // Only a cell given in full (name, column and a row) can collide.
    if (table.isEmpty() || column.isEmpty() || row <= 0)
        return {};
    for (const CBillPart& p : m_doc.Parts())
        if (p.Id() != changed.Id() && p.Text(QStringLiteral("subTableName")) == table &&
            p.Text(QStringLiteral("subTableColName")) == column &&
            p.Int(QStringLiteral("subTableRowNum")) == row)
            return QStringLiteral("两个控件不能重复");
    return {};
}

// A copy is taken first, so a sub-table conflict can restore the part exactly. A change to "text"
// counts as a value change and any other key as a part change. Both recompute formulas, because
// the changed key may itself be a formula or a source's value.
bool CFormex::SetPartProperty(int part, const QString& key, const QVariant& value) {
    CBillPart* p = Find(part);
    if (!p)
        return false;
    const CBillPart before = *p;
    if (!p->SetValue(key, value))
        return false;
    if (key.startsWith(QLatin1String("subTable"))) {
        if (const QString problem = SubTableProblem(*p); !problem.isEmpty()) {
            *p = before;
            m_error = problem;
            return false;
        }
    }
    if (key == QLatin1String("text"))
        emit PartValueChanged(part);
    else
        emit PartChanged(part);
    RecomputeFormulas();
    return true;
}

// Returns -1 for parts other than edits, and for unknown ids, whose type reads as -1.
int CFormex::GetEditInputMode(int part) const {
    return GetPartType(part) == PartEdit ? GetPartProperty(part, "inputMode").toInt() : -1;
}
// These getters read through GetPartProperty, so an unknown part or an absent key gives the
// QVariant default converted: 0, false or empty.
int CFormex::GetSpacedBoxFlag(int part) const {
    return GetPartProperty(part, "boxType").toInt();
}
int CFormex::GetAmountConvert(int part) const {
    return GetPartProperty(part, "amountConvert").toInt();
}
QString CFormex::GetSubTableColName(int part) const {
    return GetPartProperty(part, "subTableColName").toString();
}
int CFormex::GetSubTableRowNum(int part) const {
    return GetPartProperty(part, "subTableRowNum").toInt();
}
QString CFormex::GetSubTableName(int part) const {
    return GetPartProperty(part, "subTableName").toString();
}
bool CFormex::GetPartRequired(int part) const {
    return GetPartProperty(part, "required").toBool();
}
bool CFormex::GetPartCompareDb(int part) const {
    return GetPartProperty(part, "compareDb").toBool();
}
bool CFormex::GetPartAutoNumber(int part) const {
    return GetPartProperty(part, "autoNumber").toBool();
}
QString CFormex::GetPartDefaultText(int part) const {
    return GetPartProperty(part, "defaultText").toString();
}
int CFormex::GetPartSystemValue(int part) const {
    return GetPartProperty(part, "systemValue").toInt();
}
bool CFormex::GetPartReadOnly(int part) const {
    return GetPartProperty(part, "readOnly").toBool();
}
// Goes through SetPartProperty, so the change emits PartChanged and recomputes formulas.
bool CFormex::SetPartReadOnly(int part, bool readOnly) {
    return SetPartProperty(part, "readOnly", readOnly);
}
QString CFormex::GetPartGroupName(int part) const {
    return GetPartProperty(part, "groupName").toString();
}
QString CFormex::GetPartBaseClass(int part) const {
    return GetPartProperty(part, "baseClass").toString();
}
QString CFormex::GetPartBaseField(int part) const {
    return GetPartProperty(part, "baseField").toString();
}

// An unknown part reads as 0.0, the same as a part whose number is zero.
double CFormex::GetPartValue(int part) const {
    const CBillPart* p = Find(part);
    return p ? CPartValue::Number(*p) : 0.0;
}

bool CFormex::ClearPartItems(int part) {
    return SetPartItems(part, {});
}

// Only drop-downs take items. The whole list is rewritten through SetPartProperty, so validation
// and signals run once per addition.
bool CFormex::AddPartItem(int part, const QString& item) {
    if (GetPartType(part) != PartDropDown)
        return false;
    return SetPartItems(part, GetPartItems(part) << item);
}

bool CFormex::SetPartItems(int part, const QStringList& items) {
    return SetPartProperty(part, "items", items);
}
QStringList CFormex::GetPartItems(int part) const {
    return GetPartProperty(part, "items").toStringList();
}

// Returns empty when the name is acceptable, otherwise the message to show. The checks run in
// order: blank, taken by another part, equal to another part's sub-table column name, then formula
// safety.
QString CFormex::PartNameProblem(int part, const QString& name) const {
    if (name.trimmed().isEmpty())
        return QStringLiteral("必须键入部件名。");
    const int other = m_doc.FindPartByName(name);
    if (other && other != part)
        return QStringLiteral("指定部件与现有部件重名，请指定另一部件名。");
    for (const CBillPart& p : m_doc.Parts())
        if (p.Id() != part && p.Text(QStringLiteral("subTableColName")) == name)
            return QStringLiteral("指定部件与现有部件的子表列名重名，请指定另一部件名。");
    // Formulas are arithmetic over part names: a name must not read as a number or hold an operator, in
    // whatever width an input method types it.
    const QString plain = name.normalized(QString::NormalizationForm_KC);
    // After NFKC folding, full-width "１２３" matches the all-digit pattern and a full-width "（"
    // matches the operator class.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (digits.match(plain).hasMatch())
        return QStringLiteral("部件名称不能全为数字，请指定另一部件名。");
    static const QRegularExpression operators(QStringLiteral("[-+*/()]"));
    if (operators.match(plain).hasMatch())
        return QStringLiteral("部件名称不能包含以下字符:\n+ - * / ( )");
    return {};
}

// SetName runs only after PartNameProblem passes, so names stay unique and usable in formulas.
bool CFormex::SetPartName(int part, const QString& name) {
    CBillPart* p = Find(part);
    if (!p)
        return false;
    if (const QString problem = PartNameProblem(part, name); !problem.isEmpty()) {
        m_error = problem;
        return false;
    }
    p->SetName(name);
    emit PartChanged(part);
    return true;
}

// Only picture parts qualify, and the file must read non-empty and decode before any property
// changes. Bytes and path are then stored as two separate property changes.
bool CFormex::SetPartImagePath(int part, const QString& path) {
    if (GetPartType(part) != PartPicture)
        return false;
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll()).isEmpty() ||
        QImage::fromData(bytes).isNull()) {
        m_error = QStringLiteral("无法读取图片 %1").arg(path);
        return false;
    }
    return SetPartProperty(part, "image", bytes) && SetPartProperty(part, "imagePath", path);
}

bool CFormex::GetPartLocked(int part) const {
    const CBillPart* p = Find(part);
    return p && p->Locked();
}

// Locking is stored and signalled here; this code does not consult it elsewhere.
bool CFormex::SetPartLocked(int part, bool locked) {
    CBillPart* p = Find(part);
    if (!p)
        return false;
    p->SetLocked(locked);
    emit PartChanged(part);
    return true;
}

// The part count is capped at the loader's kMaxParts, and the rectangle is normalized so left and
// top hold the smaller edges. Returns 0 when refused here; the signal fires only for a positive
// id.
int CFormex::AddPart(int type, int left, int top, int right, int bottom) {
    // The bounds the loader checks, so that what is saved always loads again.
    for (int c : {left, top, right, bottom})
        if (std::abs(qint64(c)) > CBillFileFormat::kMaxCoord)
            return 0;
    if (int(m_doc.Parts().size()) >= CBillFileFormat::kMaxParts)
        return 0;
    // A new check box holds no value of its own, so it shows its "默认状态" whenever the designer sets it.
    const int id = m_doc.AddPart(type, BillRect{left, top, right, bottom}.Normalized());
    if (id > 0)
        emit DocumentChanged();
    return id;
}

// The deleted id is also removed from the selection, so the selection only names existing parts.
bool CFormex::DeletePart(int part) {
    if (!m_doc.RemovePart(part))
        return false;
    m_selection.removeAll(part);
    emit DocumentChanged();
    return true;
}

// The mode is stored unchecked; only the insert type is validated.
void CFormex::SetToolMode(int mode) {
    m_toolMode = mode;
    emit ToolChanged();
}

// An invalid type becomes -1, meaning no type to insert.
void CFormex::SetInsertType(int type) {
    m_insertType = IsValidPartType(type) ? type : -1;
    emit ToolChanged();
}

// Unknown ids and repeats are dropped, and the first occurrences keep their order.
void CFormex::SetSelection(const QList<int>& parts) {
    m_selection.clear();
    for (int id : parts)
        if (Find(id) && !m_selection.contains(id))
            m_selection.append(id);
    emit SelectionChanged();
}

void CFormex::SelectAll() {
    QList<int> all;
    for (const CBillPart& p : m_doc.Parts())
        all.append(p.Id());
    SetSelection(all);
}

// Works on the current selection, in selection order.
bool CFormex::Arrange(int mode) {
    if (!m_doc.Arrange(m_selection, mode))
        return false;
    emit DocumentChanged();
    return true;
}

// Positive left moves parts toward the left edge and positive up toward the top. For example, left
// = 3 gives 7.5 tenths, which llround makes 8, so dx = -8. Every part is checked before MoveAll,
// so nothing moves when any part would leave the bounds.
bool CFormex::MoveBill(int left, int up) {
    // One unit is 0.25 mm, i.e. 2.5 tenths. A move that would carry a part beyond the loader's bounds is
    // refused whole, so the template still loads after it is saved.
    const qint64 dx = -std::llround(left * 2.5), dy = -std::llround(up * 2.5);
    for (const CBillPart& p : m_doc.Parts()) {
        const BillRect& r = p.Rect();
        for (qint64 c : {r.left + dx, r.right + dx, r.top + dy, r.bottom + dy})
            if (std::abs(c) > CBillFileFormat::kMaxCoord) {
                m_error = QStringLiteral("移动后部件“%1”超出模板范围").arg(p.Name());
                return false;
            }
    }
    m_doc.MoveAll(int(dx), int(dy));
    emit DocumentChanged();
    return true;
}

void CFormex::EndEdit() {
    emit EditEnding();
}

// Packs the loose print arguments into the PrintParamsStruct that single and batch printing share.
PrintParamsStruct CFormex::Params(const QString& printer, int orientation, double offsetX, double offsetY,
                                  int paperMode, int paperAlign, int paperSize) const {
    PrintParamsStruct p;
    p.printer = printer;
    p.orientation = orientation;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.paperMode = paperMode;
    p.paperAlign = paperAlign;
    p.paperSize = paperSize;
    return p;
}

// m_problems is reset on each call and filled by the printer. m_acceptOverflow, as set by
// AcceptPrintOverflow, is passed through.
int CFormex::PrintBill(const QString& printer, int orientation, double offsetX, double offsetY, int paperMode,
                       int paperAlign, int paperSize) {
    m_problems.clear();
    const int rc = CBillPrinter::PrintBill(
        m_doc, Params(printer, orientation, offsetX, offsetY, paperMode, paperAlign, paperSize), &m_problems,
        &m_error, CBillRenderer::PrintOnly, m_acceptOverflow);
    return rc;
}

// Each problem is prefixed with its part's name. The part lookup is dereferenced without a check,
// so every id that Check reports must name a part of m_doc.
QStringList CFormex::CheckPrint(bool* blocking) const {
    QStringList out;
    bool stop = false;
    for (const auto& problem : CBillPrinter::Check(m_doc)) {
        out << m_doc.Part(problem.partId)->Name() + ": " + problem.message;
        stop = stop || problem.blocking;
    }
    if (blocking)
        *blocking = stop;
    return out;
}

// Keeps the flag for single printing and the batch printer in step.
void CFormex::AcceptPrintOverflow(bool accept) {
    m_acceptOverflow = accept;
    m_batch.SetAcceptOverflow(accept);
}

// m_problems is cleared here and not in PrintBillToBatch, so it collects across the calls of one
// batch.
void CFormex::BeginBatchPrint() {
    m_problems.clear();
    m_batch.BeginJob();
}

// m_error mirrors the batch's last error after every call, including successful ones.
int CFormex::PrintBillToBatch(const QString& printer, int orientation, double offsetX, double offsetY,
                              int paperMode, int paperAlign, int paperSize) {
    const int rc = m_batch.AddToJob(
        m_doc, Params(printer, orientation, offsetX, offsetY, paperMode, paperAlign, paperSize), &m_problems);
    m_error = m_batch.LastError();
    return rc;
}

int CFormex::EndBatchPrint() {
    const int rc = m_batch.EndJob();
    m_error = m_batch.LastError();
    return rc;
}

// Draws at the designer's zoom. Problems the renderer reports are discarded here.
void CFormex::PaintFace(QPainter* painter, const QPointF& originDots) const {
    // The painter's own device decides the resolution, so fonts keep their point sizes on any device.
    const QPaintDevice* device = painter->device();
    const CDeviceMap map(originDots, device->logicalDpiX(), device->logicalDpiY(), m_zoom);
    CBillRenderer::Render(painter, m_doc, map, CBillRenderer::Face);
}

// Rebuilds the whole order on each call.
bool CFormex::IsPartComputed(int part) const {
    return FormulaOrder().contains(part);
}

QList<int> CFormex::FormulaOrder() const {
    // Each formula part with the formula parts it reads; a part that cannot be computed is left out, and so
    // is every part that reads it.
    QHash<int, QList<int>> reads;
    for (const CBillPart& p : m_doc.Parts()) {
        if (!p.HasProperty(QStringLiteral("formula")))
            continue;
        const std::optional<CFormula> f = CFormula::Parse(p.Text(QStringLiteral("formula")));
        // A formula that does not parse, is empty or divides by a constant zero keeps its part out
        // of the order.
        if (!f || f->IsEmpty() || f->DividesByConstantZero())
            continue;
        QList<int> ids;
        bool ok = true;
        for (const QString& name : f->Names()) {
            const CBillPart* source = m_doc.Part(m_doc.FindPartByName(name));
            // A name that resolves to no part, or to a decoration part, drops this formula.
            ok = ok && source && PartCarriesValue(source->Type());
            if (ok)
                ids << source->Id();
        }
        if (ok)
            reads.insert(p.Id(), ids);
    }
    // Kahn's order over the formula parts; parts left over sit on a cycle or read one that does.
    QList<int> order;
    // Passes repeat until one adds nothing. A part is ready when every source it reads is either
    // not in reads or already ordered. With B = A*2 and C = A+B, where A is plain, B is placed
    // first; C follows in the same pass if it comes after B in the document, otherwise in the
    // next. Two parts that read each other never become ready.
    for (bool progress = true; progress;) {
        progress = false;
        for (const CBillPart& p : m_doc.Parts()) {
            const int id = p.Id();
            if (!reads.contains(id) || order.contains(id))
                continue;
            bool ready = true;
            for (int source : reads[id])
                ready = ready && (!reads.contains(source) || order.contains(source));
            if (ready) {
                order << id;
                progress = true;
            }
        }
    }
    return order;
}

// Evaluates in FormulaOrder, so every formula reads its sources' updated text. Parse is
// dereferenced without a check because FormulaOrder lists only parts whose formula parsed. A
// failed evaluation stores an empty value, and a successful one passes through
// CPartValue::FitComputed. The signal fires only when the text really changes.
void CFormex::RecomputeFormulas() {
    for (int id : FormulaOrder()) {
        CBillPart* p = Find(id);
        const CFormula f = *CFormula::Parse(p->Text(QStringLiteral("formula")));
        const CFormula::Result r = f.Evaluate([this](const QString& name) {
            const CBillPart* source = m_doc.Part(m_doc.FindPartByName(name));
            return source ? source->PartText() : QString();
        });
        const QString value = r.status == CFormula::Ok ? CPartValue::FitComputed(*p, r.value) : QString();
        if (value != p->PartText() && p->SetPartText(value))
            emit PartValueChanged(id);
    }
}

// Reports the first problem in document order: a syntax error, an unknown or valueless reference,
// or a constant zero divisor. After that, any non-blank formula missing from FormulaOrder is
// reported as circular. Blank formulas are skipped, and error may be null.
bool CFormex::CheckFormulas(QString* error) const {
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    for (const CBillPart& p : m_doc.Parts()) {
        const QString text =
            p.HasProperty(QStringLiteral("formula")) ? p.Text(QStringLiteral("formula")) : QString();
        if (text.trimmed().isEmpty())
            continue;
        QString why;
        const std::optional<CFormula> f = CFormula::Parse(text, &why);
        if (!f)
            return fail(QStringLiteral("部件“%1”的公式有误：%2。").arg(p.Name(), why));
        for (const QString& name : f->Names()) {
            const CBillPart* source = m_doc.Part(m_doc.FindPartByName(name));
            if (!source)
                return fail(QStringLiteral("部件“%1”的公式引用了不存在的部件“%2”。").arg(p.Name(), name));
            if (!PartCarriesValue(source->Type()))
                return fail(QStringLiteral("部件“%1”的公式引用的部件“%2”没有值。").arg(p.Name(), name));
        }
        if (f->DividesByConstantZero())
            return fail(QStringLiteral("部件“%1”的公式除数为零。").arg(p.Name()));
    }
    const QList<int> computable = FormulaOrder();
    for (const CBillPart& p : m_doc.Parts())
        if (p.HasProperty(QStringLiteral("formula")) &&
            !p.Text(QStringLiteral("formula")).trimmed().isEmpty() && !computable.contains(p.Id()))
            return fail(QStringLiteral("部件“%1”的公式循环引用。").arg(p.Name()));
    return true;
}
