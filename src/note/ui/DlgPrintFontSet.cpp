/*
 * Edits the per-region print settings of a report (font, default text and row height) in a
 * four-column grid with one row per region from CReportPrintParam::Regions. Load reads each value
 * from the stored parameters for the report type, account and user, and falls back to region
 * defaults. The defaults button resets only the grid, without saving. A font is typed as
 * "name,size" or as the default-font word, or picked by double-clicking its cell. OK checks every
 * height and font before writing anything, then saves each region's four values, and stays open on
 * the first failed write.
 */
#include "note/ui/DlgPrintFontSet.h"

#include "note/ReportPrintParam.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Fallback font size and row height for a region that has nothing stored.
struct RegionDefault {
    int fontSize;
    int rowHeight;
};

RegionDefault DefaultOf(const QString& region) {
    if (region == QStringLiteral("主标题"))
        return {16, 10};
    if (region == QStringLiteral("副标题"))
        return {12, 8};
    // 主标题 and 副标题 get larger values; every other region gets size 9 and height 6.
    return {9, 6};
}

// Regions printed side by side on one line share its height.
const QList<QPair<QString, QString>>& SameLine() {
    // Accept looks up both names of each pair by RowOf and compares the heights at those rows.
    static const QList<QPair<QString, QString>> pairs = {{"表头左边第一行", "表头右边第一行"},
                                                         {"表头左边第二行", "表头右边第二行"},
                                                         {"表尾左边第一行", "表尾右边第一行"},
                                                         {"表尾左边第二行", "表尾右边第二行"}};
    return pairs;
}

} // namespace

CDlgPrintFontSet::CDlgPrintFontSet(long reportType, int acctId, int userId, CAdoConnection* connection,
                                   QWidget* parent)
    : QDialog(parent), m_reportType(reportType), m_acctId(acctId), m_userId(userId), m_connection(connection),
      m_grid(new QTableWidget(CReportPrintParam::Regions().size(), 4)) {
    setWindowTitle("打印选项");
    m_grid->setHorizontalHeaderLabels({"名称", "字体", "默认内容", "行高"});
    m_grid->verticalHeader()->hide();
    // Only the default-text column stretches; the name and font columns get fixed widths.
    m_grid->horizontalHeader()->setSectionResizeMode(ColText, QHeaderView::Stretch);
    m_grid->setColumnWidth(ColName, 130);
    m_grid->setColumnWidth(ColFont, 150);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // Only the font column opens the font dialog. The other cells edit as text, except the
        // read-only name cell.
        if (column == ColFont)
            ChooseFont(row);
    });
    auto* defaults = new QPushButton("默认值");
    connect(defaults, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(defaults, QDialogButtonBox::ResetRole);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintFontSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    setMinimumSize(640, 440);
    Load();
}

QString CDlgPrintFontSet::FontText(const QString& name, int size) {
    // The default-font word is shown without a size; any other name is followed by a comma and its
    // size, so a name with 12 gives "name,12".
    return name == CReportPrintParam::kDefaultFont ? name : QString("%1,%2").arg(name).arg(size);
}

bool CDlgPrintFontSet::ParseFont(const QString& text, QString& name, int& size) {
    // The default-font word leaves SIZE untouched, so callers set it to the region's default size
    // beforehand.
    if (text.trimmed() == CReportPrintParam::kDefaultFont) {
        name = CReportPrintParam::kDefaultFont;
        return true;
    }
    // The last comma splits the name from the size, so a name containing commas still parses:
    // "A,B,10" gives the name "A,B" and size 10.
    const int comma = text.lastIndexOf(',');
    bool ok = false;
    // Text with no comma or a leading comma fails, and so does a size that is not a number or is
    // not positive.
    const int parsed = comma > 0 ? text.mid(comma + 1).trimmed().toInt(&ok) : 0;
    if (!ok || parsed <= 0)
        return false;
    name = text.left(comma).trimmed();
    size = parsed;
    // A blank name fails too; for example "  ,10" parses the size but is refused.
    return !name.isEmpty();
}

int CDlgPrintFontSet::RowOf(const QString& region) const {
    // Returns -1 for a name that is not in Regions().
    return CReportPrintParam::Regions().indexOf(region);
}

void CDlgPrintFontSet::Load() {
    // Values are read through a parameter object bound to this report type, account and user.
    CReportPrintParam params(m_reportType, m_acctId, m_userId, m_connection);
    const QStringList regions = CReportPrintParam::Regions();
    for (int row = 0; row < regions.size(); ++row) {
        const QString& region = regions[row];
        const RegionDefault d = DefaultOf(region);
        auto* name = new QTableWidgetItem(region);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, ColName, name);
        // A missing font name falls back to the default-font word and a missing size to the region
        // default. FontText then drops the size when the font is the default.
        const QString font =
            params.GetParam(CReportPrintParam::FontNameKey(region), CReportPrintParam::kDefaultFont);
        const int size = params.GetParamInt(CReportPrintParam::FontSizeKey(region), d.fontSize);
        m_grid->setItem(row, ColFont, new QTableWidgetItem(FontText(font, size)));
        m_grid->setItem(row, ColText,
                        new QTableWidgetItem(params.GetParam(CReportPrintParam::TextKey(region))));
        m_grid->setItem(row, ColRowHeight,
                        new QTableWidgetItem(QString::number(
                            params.GetParamInt(CReportPrintParam::RowHeightKey(region), d.rowHeight))));
    }
}

// Resets font, text and height in the grid only; nothing is saved until OK. No size is reset,
// because the default-font word carries none.
void CDlgPrintFontSet::RestoreDefaults() {
    const QStringList regions = CReportPrintParam::Regions();
    for (int row = 0; row < regions.size(); ++row) {
        const RegionDefault d = DefaultOf(regions[row]);
        m_grid->item(row, ColFont)->setText(CReportPrintParam::kDefaultFont);
        m_grid->item(row, ColText)->setText(QString());
        m_grid->item(row, ColRowHeight)->setText(QString::number(d.rowHeight));
    }
}

void CDlgPrintFontSet::ChooseFont(int row) {
    QString name;
    int size = DefaultOf(CReportPrintParam::Regions()[row]).fontSize;
    QFont initial;
    // When the cell holds the default-font word or cannot be parsed, the font dialog opens on a
    // default QFont.
    if (ParseFont(m_grid->item(row, ColFont)->text(), name, size) && name != CReportPrintParam::kDefaultFont)
        initial = QFont(name, size);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, this, "字体");
    if (ok)
        m_grid->item(row, ColFont)->setText(FontText(font.family(), font.pointSize()));
}

void CDlgPrintFontSet::accept() {
    const QStringList regions = CReportPrintParam::Regions();
    QList<int> heights;
    for (int row = 0; row < regions.size(); ++row) {
        bool ok = false;
        // Every row's height is checked before anything else. One blank, non-numeric or
        // non-positive height stops OK.
        const int h = m_grid->item(row, ColRowHeight)->text().trimmed().toInt(&ok);
        if (!ok || h <= 0) {
            Prompt().Message("行高必须是正整数。");
            return;
        }
        heights << h;
    }
    // Paired left and right regions printed on one line must share a height; for example, heights
    // 6 and 8 refuse OK.
    for (const auto& [left, right] : SameLine()) {
        if (heights[RowOf(left)] != heights[RowOf(right)]) {
            Prompt().Message("同一行行高必须相同!");
            return;
        }
    }
    QStringList fonts;
    QList<int> sizes;
    for (int row = 0; row < regions.size(); ++row) {
        QString font;
        // The default size is set first so that a cell holding the default-font word still yields
        // a size to store.
        int size = DefaultOf(regions[row]).fontSize;
        if (!ParseFont(m_grid->item(row, ColFont)->text(), font, size)) {
            Prompt().Message("字体格式应为“字体名称,字号”或" + CReportPrintParam::kDefaultFont + "。");
            return;
        }
        fonts << font;
        sizes << size;
    }
    // Writing starts only after all heights and fonts are valid.
    CReportPrintParam params(m_reportType, m_acctId, m_userId, m_connection);
    for (int row = 0; row < regions.size(); ++row) {
        const QString& region = regions[row];
        // The && chain stops at the first failed write for a region. Regions and keys written
        // before that stay written.
        const bool ok =
            params.SetParam(CReportPrintParam::FontNameKey(region), fonts[row]) &&
            params.SetParam(CReportPrintParam::FontSizeKey(region), sizes[row]) &&
            params.SetParam(CReportPrintParam::RowHeightKey(region), heights[row]) &&
            params.SetParam(CReportPrintParam::TextKey(region), m_grid->item(row, ColText)->text());
        if (!ok) {
            Prompt().Message("保存打印选项失败。");
            return;
        }
    }
    QDialog::accept();
}
