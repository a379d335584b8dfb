/*
 * Builds the first page of the new-note wizard and turns its widgets into a NewNoteStruct.
 * Choosing a preset copies that note's size, background colour, style and logo into the fields.
 * Validation is left to CNoteCreateFlow::CheckFirstPage, which names the field to refocus. The
 * colour lives in m_backColor; the button only displays it.
 */
#include "note/ui/NoteNewDlg.h"

#include "note/NoteInfo.h"
#include "note/ui/NoteUi.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CNoteNewDlg::CNoteNewDlg(CNoteInfo& notes, QWidget* parent) : QWizardPage(parent), m_notes(notes) {
    setTitle("新建票据");
    setSubTitle("自定义您自己的票据，使之适于您的需要。");
    m_name = new QLineEdit(CNoteCreateFlow::DefaultName());
    m_name->setObjectName("NoteName");
    // Registered so the wizard can read the name as its "noteName" field.
    registerField("noteName", m_name);
    m_preset = new QComboBox;
    m_preset->setObjectName("Preset");
    // This entry carries an empty note id, meaning no preset, and PresetChosen resets the fields
    // to the defaults for it.
    m_preset->addItem("（无）", QString());
    for (const auto& n : notes.TempletNotes())
        m_preset->addItem(n.noteName, n.noteId);
    m_type = new QComboBox;
    m_type->setObjectName("NoteType");
    NoteUi::FillTypes(m_type, notes.Connection());
    m_color = new QPushButton;
    m_color->setObjectName("BackColor");
    SetColor(Qt::white);
    // Sizes are kept as text in centimetres. These defaults match the fallback in PresetChosen.
    m_width = new QLineEdit("22.00");
    m_width->setObjectName("Width");
    m_height = new QLineEdit("8.00");
    m_height->setObjectName("Height");
    m_style = new QComboBox;
    m_style->setObjectName("Style");
    // Kind 0 lists style images and kind 1 lists logos, each list starting with "(无)", whose data
    // is 0.
    NoteUi::FillImages(m_style, notes.Connection(), 0);
    m_logo = new QComboBox;
    m_logo->setObjectName("Logo");
    NoteUi::FillImages(m_logo, notes.Connection(), 1);

    auto* form = new QFormLayout(this);
    form->addRow("票据名称:", m_name);
    form->addRow("预设格式:", m_preset);
    form->addRow("票据类型:", m_type);
    form->addRow("背景色:", m_color);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel("厘米  高:"));
    size->addWidget(m_height);
    size->addWidget(new QLabel("厘米"));
    form->addRow("宽:", size);
    form->addRow("选择样式...", m_style);
    form->addRow("选择标志...", m_logo);

    connect(m_preset, &QComboBox::currentIndexChanged, this, &CNoteNewDlg::PresetChosen);
    connect(m_color, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_backColor, this, "背景色");
        if (c.isValid())
            SetColor(c);
    });
}

void CNoteNewDlg::SetColor(const QColor& color) {
    m_backColor = color;
    m_color->setText(color.name());
    m_color->setStyleSheet(QString("background-color: %1").arg(color.name()));
}

// Both "（无）" and a preset that cannot be loaded fall back to 22.00 × 8.00 cm, white, and no style
// or logo, so the fields never keep an earlier preset's values.
void CNoteNewDlg::PresetChosen() {
    const QString noteId = m_preset->currentData().toString();
    PresetFormatStruct p;
    if (noteId.isEmpty() || !CNoteCreateFlow(m_notes).LoadPreset(noteId, p)) {
        p = PresetFormatStruct{"22.00", "8.00", Qt::white, 0, 0};
    }
    m_width->setText(p.widthText);
    m_height->setText(p.heightText);
    SetColor(p.backColor);
    // Ids missing from the combos select the first entry, "(无)".
    NoteUi::SelectData(m_style, p.imgTypeId);
    NoteUi::SelectData(m_logo, p.imgLogoId);
}

void CNoteNewDlg::Collect(NewNoteStruct& note) const {
    note.name = m_name->text().trimmed();
    note.presetNoteId = m_preset->currentData().toString();
    note.noteTypeId = NoteUi::CurrentData(m_type);
    note.backColor = m_backColor;
    note.widthText = m_width->text();
    note.heightText = m_height->text();
    note.imgTypeId = NoteUi::CurrentData(m_style);
    note.imgLogoId = NoteUi::CurrentData(m_logo);
}

// CheckFirstPage reports one failing field. That field gets the focus and has its text selected
// for retyping, and the page refuses to advance.
bool CNoteNewDlg::validatePage() {
    NewNoteStruct note;
    Collect(note);
    QLineEdit* field = nullptr;
    switch (CNoteCreateFlow::CheckFirstPage(note)) {
    case CNoteCreateFlow::FieldNone:
        return true;
    case CNoteCreateFlow::FieldName:
        field = m_name;
        break;
    case CNoteCreateFlow::FieldWidth:
        field = m_width;
        break;
    case CNoteCreateFlow::FieldHeight:
        field = m_height;
        break;
    }
    field->setFocus();
    field->selectAll();
    return false;
}
