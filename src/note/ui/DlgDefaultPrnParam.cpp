/*
 * Dialog for the built-in default print parameters kept per printer driver, system type and feed
 * direction through CPrintParamInfo. The driver list joins the drivers that have stored defaults
 * with those of this machine's printers. Choosing a driver, direction or system loads that record
 * into m_record and the controls, and the paper mode decides which papers the paper box offers. 修改
 * writes the controls over a copy of m_record together with any chosen picture file, 导入 reads a
 * configuration file, and both then reload the driver list.
 */
#include "note/ui/DlgDefaultPrnParam.h"

#include "note/PrintParamInfo.h"
#include "note/PrintParamText.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// These papers are offered in the 套用 mode; sizes are in 0.1 mm as in
// CPrinterInfo::PaperInfoStruct, so 2100 × 2970 means 210 × 297 mm.
const CPrinterInfo::PaperInfoStruct kA4{PrintParamsStruct::kA4, 2100, 2970, "A4"};
const CPrinterInfo::PaperInfoStruct kA3{PrintParamsStruct::kA3, 2970, 4200, "A3"};
const QSize kPictureSize(240, 160);

// Lays the widgets out left to right and adds a trailing stretch so they stay packed to the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}
} // namespace

CDlgDefaultPrnParam::CDlgDefaultPrnParam(const CPrinterInfo* printers, CAdoConnection* connection,
                                         QWidget* parent)
    : QDialog(parent), m_printers(printers), m_connection(connection), m_drivers(new QListWidget),
      m_direction(new QComboBox),
      m_system(new QComboBox), m_mode{new QRadioButton("自动"), new QRadioButton("套用"),
                                      new QRadioButton("自定义")},
      m_align{new QRadioButton("居中"), new QRadioButton("居左"), new QRadioButton("居右")},
      m_paper(new QComboBox), m_left(new QLineEdit), m_top(new QLineEdit), m_picture(new QLabel),
      m_save(new QPushButton("修改")), m_import(new QPushButton("导入")) {
    setWindowTitle("内置打印参数");
    m_direction->addItem("正向进纸", PrintParamsStruct::Upright);
    m_direction->addItem("侧向进纸", PrintParamsStruct::Sideways);
    m_system->addItem("WIN9X", 0);
    m_system->addItem("WIN2K", 1);
    // The system box starts at the type GetOSVer reports, and a value with no matching item leaves
    // no selection, since findData gives -1. The change signals are connected later, so no load
    // runs here.
    m_system->setCurrentIndex(m_system->findData(CPrinterInfo::GetOSVer()));
    auto* modes = new QButtonGroup(this);
    auto* aligns = new QButtonGroup(this);
    for (QRadioButton* r : m_mode)
        modes->addButton(r);
    for (QRadioButton* r : m_align)
        aligns->addButton(r);
    m_picture->setFixedSize(kPictureSize);
    m_drivers->setMinimumWidth(260);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    auto* choosePicture = new QPushButton("图片...");
    connect(choosePicture, &QPushButton::clicked, this, [this] {
        const QString file = Prompt().ChooseOpenFile("进纸方式参考图", "图片 (*.bmp *.png *.jpg)");
        if (!file.isEmpty()) {
            m_pictureFile = file;
            // The empty data clears the label's picture and text before the chosen file is shown;
            // the file is only remembered here and is stored when 修改 is pressed.
            ShowPicture(QByteArray());
            m_picture->setPixmap(
                QPixmap(file).scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("打印机列表"));
    left->addWidget(m_drivers);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("进纸方向"), 0, 0);
    grid->addWidget(m_direction, 0, 1);
    grid->addWidget(new QLabel("系统类型"), 1, 0);
    grid->addWidget(m_system, 1, 1);
    grid->addWidget(new QLabel("纸张模式"), 2, 0);
    grid->addLayout(Row({m_mode[0], m_mode[1], m_mode[2]}), 2, 1);
    grid->addWidget(new QLabel("对齐方式"), 3, 0);
    grid->addLayout(Row({m_align[0], m_align[1], m_align[2]}), 3, 1);
    grid->addWidget(new QLabel("纸张型号"), 4, 0);
    grid->addWidget(m_paper, 4, 1);
    grid->addWidget(new QLabel("左边距(mm)"), 5, 0);
    grid->addWidget(m_left, 5, 1);
    grid->addWidget(new QLabel("上边距(mm)"), 6, 0);
    grid->addWidget(m_top, 6, 1);
    auto* pictureBox = new QGroupBox("进纸方式参考图");
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    pictureLayout->addWidget(m_picture);
    pictureLayout->addWidget(choosePicture, 0, Qt::AlignRight);
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addWidget(pictureBox);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    buttons->addButton(m_import, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Close)->setText("关闭");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { SaveCurrent(); });
    connect(m_import, &QPushButton::clicked, this, [this] { ImportFile(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // Changing the driver, direction or system reloads the record, which also forgets a chosen
    // picture file.
    connect(m_drivers, &QListWidget::currentRowChanged, this, [this] { LoadCurrent(); });
    connect(m_direction, &QComboBox::currentIndexChanged, this, [this] { LoadCurrent(); });
    connect(m_system, &QComboBox::currentIndexChanged, this, [this] { LoadCurrent(); });
    for (QRadioButton* r : m_mode)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button being turned on refreshes the papers, so one mode change fills them
            // once.
            if (on)
                FillPapers();
        });
    FillDrivers();
}

void CDlgDefaultPrnParam::FillDrivers() {
    // Keeps the current driver's text so that driver can be selected again after the list is
    // rebuilt.
    const QString current = m_drivers->currentItem() ? m_drivers->currentItem()->text() : QString();
    QStringList drivers = CPrintParamInfo(m_connection).ListDefaultDrivers();
    // Drivers of this machine's printers can be given defaults before any exist.
    for (const auto& printer : Printers().ListPrinters()) {
        if (!printer.driverName.isEmpty() && !drivers.contains(printer.driverName))
            drivers << printer.driverName;
    }
    drivers.sort();
    // Signals are blocked while the list changes, so LoadCurrent runs once below instead of on
    // each row change.
    const QSignalBlocker block(m_drivers);
    m_drivers->clear();
    m_drivers->addItems(drivers);
    const int row = drivers.indexOf(current);
    // Selects the previous driver if it is still listed, else the first row, or no row when the
    // list is empty.
    m_drivers->setCurrentRow(row >= 0 ? row : (drivers.isEmpty() ? -1 : 0));
    LoadCurrent();
}

void CDlgDefaultPrnParam::LoadCurrent() {
    m_pictureFile.clear();
    // Starts from a reset record, so a combination without stored defaults shows the reset values
    // with the chosen system, direction and driver.
    m_record = CPrintParamInfo::ResetRecord();
    m_record.osVer = m_system->currentData().toInt();
    m_record.printOrient = m_direction->currentData().toInt();
    const QString driver = m_drivers->currentItem() ? m_drivers->currentItem()->text() : QString();
    m_record.driverName = driver;
    CPrintParamInfo info(m_connection);
    QByteArray picture;
    if (!driver.isEmpty()) {
        info.GetDefaultPrinterParam(driver, m_record.osVer, m_record.printOrient, m_record);
        picture = info.GetDefaultPicture(driver, m_record.printOrient);
    }
    // The stored mode and alignment are clamped to the three radios, e.g. a stored mode of 5
    // checks 自定义 and -1 checks 自动.
    m_mode[std::clamp(m_record.paperMode, 0, 2)]->setChecked(true);
    m_align[std::clamp(m_record.paperAlign, 0, 2)]->setChecked(true);
    m_left->setText(PrintParamText::OffsetText(m_record.printX, false));
    m_top->setText(PrintParamText::OffsetText(m_record.printY, false));
    // This call is still needed because setChecked emits no toggled signal when the mode was
    // already checked.
    FillPapers();
    ShowPicture(picture);
}

void CDlgDefaultPrnParam::FillPapers() {
    m_paper->clear();
    QList<CPrinterInfo::PaperInfoStruct> papers;
    // Mode 1 offers the fixed A4 and A3, mode 2 offers the papers of the first local printer whose
    // driver matches, and mode 0 or no matching printer leaves the box empty.
    if (m_mode[1]->isChecked()) {
        papers = {kA4, kA3};
    } else if (m_mode[2]->isChecked()) {
        // The papers of a printer of this driver, when this machine has one.
        for (const auto& printer : Printers().ListPrinters()) {
            if (printer.driverName == m_record.driverName) {
                papers = Printers().ListPapers(printer.printerName);
                break;
            }
        }
    }
    // Selects the stored paper when it is among those offered, else the first paper; an empty box
    // gets -1.
    int chosen = papers.isEmpty() ? -1 : 0;
    for (int i = 0; i < papers.size(); ++i) {
        // The paper number goes into Qt::UserRole and the name into Qt::UserRole + 1, and
        // SaveCurrent reads both back.
        m_paper->addItem(PrintParamText::PaperTextCompact(papers[i]), QVariant::fromValue(papers[i].number));
        m_paper->setItemData(i, papers[i].name, Qt::UserRole + 1);
        if (papers[i].number == m_record.paperSize)
            chosen = i;
    }
    m_paper->setCurrentIndex(chosen);
    // In the 自动 mode the paper box is disabled.
    m_paper->setEnabled(!m_mode[0]->isChecked());
}

void CDlgDefaultPrnParam::ShowPicture(const QByteArray& data) {
    const QImage image = QImage::fromData(data);
    // Empty data blanks the label, and data that does not decode as an image shows a placeholder
    // text instead.
    if (image.isNull()) {
        m_picture->setPixmap(QPixmap());
        m_picture->setText(data.isEmpty() ? QString() : QStringLiteral("(无法显示的图片)"));
        return;
    }
    m_picture->setPixmap(
        QPixmap::fromImage(image).scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool CDlgDefaultPrnParam::SaveCurrent() {
    if (m_record.driverName.isEmpty())
        return false;
    double x = 0, y = 0;
    // An empty field counts as 0, and any other text must parse as an offset or nothing is saved.
    if (!PrintParamText::ParseOffset(m_left->text().isEmpty() ? "0" : m_left->text(), false, x) ||
        !PrintParamText::ParseOffset(m_top->text().isEmpty() ? "0" : m_top->text(), false, y)) {
        Prompt().Message("左边距和上边距必须是数字。");
        return false;
    }
    // Works on a copy of the loaded record, so fields this dialog does not show keep their stored
    // values.
    PrinterParamStruct r = m_record;
    r.osVer = m_system->currentData().toInt();
    r.printOrient = m_direction->currentData().toInt();
    for (int i = 0; i < 3; ++i) {
        if (m_mode[i]->isChecked())
            r.paperMode = i;
        if (m_align[i]->isChecked())
            r.paperAlign = i;
    }
    // The paper is taken only outside the Automatic mode and only when a paper is selected;
    // otherwise the record keeps the paper it was loaded with.
    if (r.paperMode != PrintParamsStruct::Automatic && m_paper->currentIndex() >= 0) {
        r.paperSize = m_paper->currentData().toInt();
        r.paperName = m_paper->currentData(Qt::UserRole + 1).toString();
    }
    r.printX = x;
    r.printY = y;
    CPrintParamInfo info(m_connection);
    // m_pictureFile is empty unless a picture was chosen since the last load.
    if (!info.SaveDefaultPrinterParam(r, m_pictureFile)) {
        Prompt().Message("保存打印参数失败。\n" + info.ErrorText());
        return false;
    }
    // Reloading lists a newly saved driver and loads its record back from storage.
    FillDrivers();
    return true;
}

bool CDlgDefaultPrnParam::ImportFile() {
    const QString file = CAppPaths::ConfigFile("defaultPrinter.ini");
    CPrintParamInfo info(m_connection);
    // A negative result counts as failure, and the list is reloaded only after a successful
    // import.
    if (info.ImportDefaultPrinterParams(file) < 0) {
        Prompt().Message("无法导入文件：\n" + file);
        return false;
    }
    FillDrivers();
    return true;
}
