/*
 * Shared widget of both batch print dialogs: printer, paper kind, copies with collation, direction
 * and the setup button. The paper text comes from the LookUp callback set through SetLookUp.
 * UpdatePaper queries it again whenever the paper kind, direction or printer changes, or after
 * setup. Options() reads the widget state into a BatchPrintOptionsStruct. m_choosingPrinter stops
 * the printer box's signal from updating while SetLookUp selects the note's printer, since
 * SetLookUp then updates once itself.
 */
#include "print/ui/BatchPrintPanel.h"

#include "note/PrinterInfo.h"
#include "platform/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

CBatchPrintPanel::CBatchPrintPanel(const CPrinterInfo& printers, int printType, bool anyPrinter,
                                   QWidget* parent)
    : QWidget(parent), m_printer(new QComboBox(this)),
      m_single(new QRadioButton(QStringLiteral("单页纸"), this)),
      m_continuous(new QRadioButton(QStringLiteral("连续纸"), this)), m_paperMode(new QLabel(this)),
      m_paper(new QLabel(this)), m_copies(new QSpinBox(this)),
      m_collate(new QCheckBox(QStringLiteral("逐份打印"), this)),
      m_upright(new QRadioButton(QStringLiteral("正向打印"), this)),
      m_sideways(new QRadioButton(QStringLiteral("侧向打印"), this)),
      m_setupButton(new QPushButton(QStringLiteral("参数设置"), this)) {
    // The any-printer entry carries empty data. Options reports it as an empty printer, and
    // SetLookUp does not replace it with the note's printer.
    if (anyPrinter)
        m_printer->addItem(QStringLiteral("各票据设置的打印机"), QString());
    for (const CPrinterInfo::PrinterInfoStruct& p : printers.ListPrinters())
        m_printer->addItem(p.printerName, p.printerName);
    // 0 is allowed in the box so that the refusal can say what is wrong instead of the box hiding it.
    m_copies->setRange(0, 999);
    m_copies->setValue(1);
    // Collation stays disabled until copies exceed 1, through the valueChanged connection below.
    m_collate->setEnabled(false);

    auto* paperKinds = new QButtonGroup(this);
    paperKinds->addButton(m_single);
    paperKinds->addButton(m_continuous);
    auto* directions = new QButtonGroup(this);
    directions->addButton(m_upright);
    directions->addButton(m_sideways);
    // Checked once grouped: until then all four buttons of the panel exclude each other.
    (printType == PrinterParamStruct::Continuous ? m_continuous : m_single)->setChecked(true);
    m_upright->setChecked(true);

    auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperLayout = new QGridLayout(paperBox);
    paperLayout->addWidget(m_single, 0, 0);
    paperLayout->addWidget(m_continuous, 0, 1);
    paperLayout->addWidget(m_setupButton, 0, 2);
    paperLayout->addWidget(m_paperMode, 1, 0, 1, 3);
    paperLayout->addWidget(m_paper, 2, 0, 1, 3);
    auto* copiesBox = new QGroupBox(QStringLiteral("副本"), this);
    auto* copiesLayout = new QFormLayout(copiesBox);
    copiesLayout->addRow(QStringLiteral("打印份数"), m_copies);
    copiesLayout->addRow(m_collate);
    auto* directionBox = new QGroupBox(QStringLiteral("打印方向"), this);
    auto* directionLayout = new QHBoxLayout(directionBox);
    directionLayout->addWidget(m_upright);
    directionLayout->addWidget(m_sideways);

    auto* printerRow = new QFormLayout;
    printerRow->addRow(QStringLiteral("打印机"), m_printer);
    auto* lower = new QHBoxLayout;
    lower->addWidget(copiesBox);
    lower->addWidget(directionBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(printerRow);
    layout->addWidget(paperBox);
    layout->addLayout(lower);

    connect(m_copies, &QSpinBox::valueChanged, this, [this](int n) { m_collate->setEnabled(n > 1); });
    // On the button that became checked: while the other one is unchecked the group is half switched.
    for (QRadioButton* r : {m_single, m_continuous, m_upright, m_sideways})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for both the button that turns off and the one that turns on. Reacting
            // only to the checked one gives one lookup per switch, made with the settled state.
            if (on)
                UpdatePaper();
        });
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_choosingPrinter)
            UpdatePaper();
    });
    // The setup callback gets the currently checked paper kind. UpdatePaper afterwards shows
    // whatever parameters the callback stored.
    connect(m_setupButton, &QPushButton::clicked, this, [this] {
        if (m_setup)
            m_setup(m_continuous->isChecked() ? PrinterParamStruct::Continuous
                                              : PrinterParamStruct::SingleSheet);
        UpdatePaper();
    });
}

// The note's stored printer is found by a lookup with the current print type, upright direction
// and an empty printer; a result of 0 or more means found. A printer not in the list leaves the
// selection unchanged. UpdatePaper runs once at the end in every case, including a cleared lookup.
void CBatchPrintPanel::SetLookUp(LookUp lookUp) {
    m_lookUp = std::move(lookUp);
    // The note's own printer is chosen at first, when the list has it.
    if (m_lookUp && !m_printer->currentData().toString().isEmpty()) {
        PrinterParamStruct params;
        if (m_lookUp(Options().printType, false, QString(), params) >= 0) {
            const int index = m_printer->findData(params.printerName);
            m_choosingPrinter = true;
            if (index >= 0)
                m_printer->setCurrentIndex(index);
            m_choosingPrinter = false;
        }
    }
    UpdatePaper();
}

// Only 0 and 1 have their own text; any other value falls to the custom text.
QString CBatchPrintPanel::PaperModeText(int paperMode) {
    switch (paperMode) {
    case 0:
        return QStringLiteral("纸张模式：自动");
    case 1:
        return QStringLiteral("纸张模式：套用");
    default:
        return QStringLiteral("纸张模式：自定义");
    }
}

// Without a lookup both labels are cleared. A negative lookup result shows the "set parameters
// first" message in place of the paper mode.
void CBatchPrintPanel::UpdatePaper() {
    if (!m_lookUp) {
        m_paperMode->clear();
        m_paper->clear();
        return;
    }
    const BatchPrintOptionsStruct o = Options();
    PrinterParamStruct params;
    if (m_lookUp(o.printType, o.sideways, o.printer, params) < 0) {
        m_paperMode->setText(QStringLiteral("没有找到打印参数，请先设置。"));
        m_paper->clear();
        return;
    }
    m_paperMode->setText(PaperModeText(params.paperMode));
    // Automatic paper has no name of its own: the note's size is used.
    m_paper->setText(params.paperName.isEmpty() ? QString()
                                                : QStringLiteral("纸型：%1").arg(params.paperName));
}

// The copies box accepts 0, so this check is what refuses zero copies before a dialog closes.
bool CBatchPrintPanel::CheckCopies() const {
    if (m_copies->value() >= 1)
        return true;
    Prompt().Message(QStringLiteral("副本份数错误。"));
    return false;
}

BatchPrintOptionsStruct CBatchPrintPanel::Options() const {
    BatchPrintOptionsStruct o;
    o.printType =
        m_continuous->isChecked() ? PrinterParamStruct::Continuous : PrinterParamStruct::SingleSheet;
    o.copies = m_copies->value();
    // Collation is reported only when copies exceed 1, even if the box was left checked before the
    // count dropped.
    o.collate = m_collate->isChecked() && o.copies > 1;
    o.sideways = m_sideways->isChecked();
    o.printer = m_printer->currentData().toString();
    return o;
}
