/*
 * Implements the designer's property dock: a combo box of the template's parts above a two-column
 * tree of property rows, each row with an editor widget. ShowSelection rebuilds the rows for the
 * Formex selection (template rows when nothing is selected, otherwise name, position and the
 * properties every selected part shares), and RefreshValues fills every editor from Value with
 * m_filling set, so programmatic updates never commit. User edits go through Commit to the design
 * document, which then refreshes all rows. Document signals schedule one queued refresh; it is put
 * off while the dock is hidden and limited to the position rows when only the shown parts'
 * rectangles changed.
 */
#include "note/ui/NoteDesignPropBar.h"

#include "basedata/BaseClass.h"
#include "billform/BillPropertyTable.h"
#include "billform/Formex.h"
#include "billform/PartPainter.h"
#include "note/NoteDesignDoc.h"
#include "note/NoteMeasure.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using Def = BillPropertyDef;
// Caption of the font group; Show compares a group item's stored name with it to find where to
// write the font summary.
const QString kFontGroup = QStringLiteral("字体");
const QString kPictureFilter = QStringLiteral("BMP (*.bmp);;JPEG (*.jpg);;所有文件 (*.*)");
const QString kBackFilter = QStringLiteral("图形文件(*.bmp);;jpg jpeg文件(*.jpg);;所有文件(*.*)");

// Style codes outside 0–4 are clamped to the nearest pen, so an unknown code still gets an icon.
QIcon LineStyleIcon(int style) {
    static const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
    QPixmap pm(48, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 2, pens[qBound(0, style, 4)]));
    p.drawLine(2, 6, 46, 6);
    return QIcon(pm);
}

// The engine's own mark, drawn as the check box draws it (a missing glyph shows as the font's box).
QIcon CheckSymbolIcon(int style) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(pm.rect(), Qt::AlignCenter, CPartPainter::CheckSymbol(style));
    return QIcon(pm);
}

// An invalid colour gives empty text instead of a colour name, which is how the colour button
// shows that there is no value.
QString ColorText(const QColor& c) {
    return c.isValid() ? c.name() : QString();
}
} // namespace

CNoteDesignPropBar::CNoteDesignPropBar(CNoteDesignDoc* doc, QWidget* parent)
    : QDockWidget(QStringLiteral("属性窗口"), parent), m_doc(doc) {
    setObjectName("NoteDesignPropBar");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_parts = new QComboBox(body);
    m_tree = new QTreeWidget(body);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(m_parts);
    layout->addWidget(m_tree);
    setWidget(body);

    CFormex* f = &m_doc->Formex();
    // Item data 0 is the template entry, so choosing it clears the selection; activated fires only
    // on the user's choice, not on FillPartList's programmatic updates.
    connect(m_parts, &QComboBox::activated, this, [this, f](int index) {
        const int part = m_parts->itemData(index).toInt();
        f->SetSelection(part > 0 ? QList<int>{part} : QList<int>{});
    });
    // SelectionChanged and DocumentReplaced rebuild the rows outright; DocumentChanged and
    // PartChanged only schedule a value refresh, PartChanged only when the part is among those
    // shown.
    connect(f, &CFormex::SelectionChanged, this, &CNoteDesignPropBar::ShowSelection);
    connect(f, &CFormex::DocumentReplaced, this, &CNoteDesignPropBar::ShowSelection);
    connect(f, &CFormex::DocumentChanged, this, [this] {
        FillPartList();
        ScheduleRefresh();
    });
    connect(f, &CFormex::PartChanged, this, [this](int part) {
        if (m_shown.contains(part))
            ScheduleRefresh();
    });
    ShowSelection();
}

// The entries only; FontSizePoints maps an entry, or typed text, back to points.
QStringList CNoteDesignPropBar::FontSizes() {
    QStringList sizes = CBillPropertyTable::ChineseSizeNames();
    for (int s = 5; s <= 11; ++s)
        sizes << QString::number(s);
    for (int s = 12; s <= 28; s += 2)
        sizes << QString::number(s);
    sizes << "36"
          << "48"
          << "72";
    return sizes;
}

// Chinese size names go through the table; any other text must parse as a number from 1 to 500,
// else the result is 0. Example: " 12 " gives 12, "600" gives 0.
double CNoteDesignPropBar::FontSizePoints(const QString& entry) {
    const int chinese = CBillPropertyTable::ChineseSizeNames().indexOf(entry.trimmed());
    if (chinese >= 0)
        return CBillPropertyTable::ChineseSizePoints(chinese);
    bool ok = false;
    const double v = entry.trimmed().toDouble(&ok);
    return ok && v >= 1 && v <= 500 ? v : 0.0;
}

// The box is rebuilt only when a caption or part id differs, so it is not cleared on every
// document change; signals are blocked during the rebuild and the reselection.
void CNoteDesignPropBar::FillPartList() {
    QStringList want{QStringLiteral("（票据）")};
    QList<int> ids{0};
    for (int part : m_doc->Formex().PartIds()) {
        want << QStringLiteral("%1 (%2)").arg(
            m_doc->Formex().GetPartName(part),
            CBillPropertyTable::TypeCaption(m_doc->Formex().GetPartType(part)));
        ids << part;
    }
    bool same = m_parts->count() == want.size();
    for (int i = 0; same && i < want.size(); ++i)
        same = m_parts->itemText(i) == want[i] && m_parts->itemData(i).toInt() == ids[i];
    if (!same) {
        const QSignalBlocker block(m_parts);
        m_parts->clear();
        for (int i = 0; i < want.size(); ++i)
            m_parts->addItem(want[i], ids[i]);
    }
    // With several parts shown no entry fits, so the box shows none (-1); with one part it shows
    // that part, falling back to the template entry when the part is not listed.
    const int current = m_shown.size() == 1 ? m_shown[0] : 0;
    const QSignalBlocker block(m_parts);
    m_parts->setCurrentIndex(m_shown.size() > 1 ? -1 : qMax(0, m_parts->findData(current)));
}

void CNoteDesignPropBar::ShowSelection() {
    // m_rows is cleared together with the tree so no Row keeps an item or editor that the tree
    // deletes; editor lambdas look their row up by key when they run for the same reason.
    m_shown = m_doc->Formex().Selection();
    m_rows.clear();
    m_tree->clear();
    if (m_shown.isEmpty())
        AddTemplateRows();
    else {
        AddFixedRows();
        AddTableRows();
    }
    m_tree->expandAll();
    FillPartList();
    RefreshValues();
}

// Walks or creates one group item per "/"-separated name. Groups hold their name in column 0's
// UserRole and no key in column 1's, so a property row with the same caption is never taken for a
// group. Example: "A/B" gives top-level A with child B, reusing either if it exists; an empty path
// means the top level (null).
QTreeWidgetItem* CNoteDesignPropBar::Group(const QString& path) {
    if (path.isEmpty())
        return nullptr;
    QTreeWidgetItem* parent = nullptr;
    for (const QString& name : path.split('/')) {
        QTreeWidgetItem* found = nullptr;
        const int n = parent ? parent->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < n && !found; ++i) {
            QTreeWidgetItem* c = parent ? parent->child(i) : m_tree->topLevelItem(i);
            if (c->data(0, Qt::UserRole).toString() == name && c->childCount() >= 0 &&
                !c->data(1, Qt::UserRole).isValid())
                found = c;
        }
        if (!found) {
            found = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            found->setText(0, name);
            found->setData(0, Qt::UserRole, name);
            QFont bold = found->font(0);
            bold.setBold(true);
            found->setFont(0, bold);
            found->setFirstColumnSpanned(true);
        }
        parent = found;
    }
    return parent;
}

CNoteDesignPropBar::Row& CNoteDesignPropBar::AddRow(const QString& group, const QString& key,
                                                    const QString& caption, int kind,
                                                    const QList<QPair<int, QString>>& choices) {
    // The Row is appended before its editor is built, so MakeEditor gets the stored row; editor
    // lambdas capture the key rather than the row because later appends may move m_rows' elements.
    Row row;
    row.key = key;
    row.caption = caption;
    row.kind = kind;
    row.choices = choices;
    QTreeWidgetItem* parent = Group(group);
    row.item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    row.item->setText(0, caption);
    row.item->setData(1, Qt::UserRole, key);
    m_rows.append(row);
    Row& added = m_rows.last();
    added.editor = MakeEditor(added);
    if (added.editor)
        m_tree->setItemWidget(added.item, 1, added.editor);
    return added;
}

void CNoteDesignPropBar::AddTemplateRows() {
    // Template keys get an "@" prefix so they never match a part property key; Double template
    // properties become text rows, whose text Commit hands to the document as a string.
    for (const Def& d : CBillPropertyTable::TemplateProperties())
        AddRow(d.group, "@" + d.key, d.caption, d.kind == Def::Double ? Def::Text : d.kind, d.choices);
}

void CNoteDesignPropBar::AddFixedRows() {
    // Only a single selection gets a name row; the four position rows appear for any selection and
    // edit every shown part at once.
    if (m_shown.size() == 1)
        AddRow({}, "@name", "名称", Def::Text);
    for (int field = 0; field < 4; ++field)
        AddRow("位置", QStringLiteral("@pos%1").arg(field), CNoteDesignDoc::PositionCaption(field),
               Def::Text);
}

void CNoteDesignPropBar::AddTableRows() {
    const CFormex& f = m_doc->Formex();
    // Candidates come from the first part's type; each is kept only if every shown part's type has
    // the same key with the same kind.
    const QList<Def>& first = CBillPropertyTable::Properties(f.GetPartType(m_shown[0]));
    for (const Def& d : first) {
        if (d.kind == Def::Bytes)
            continue; // pictures are chosen through their path
        // Several parts: only what every one of them has, under the same kind.
        bool shared = true;
        for (int part : m_shown) {
            const Def* other = CBillPropertyTable::Find(f.GetPartType(part), d.key);
            shared = shared && other && other->kind == d.kind;
        }
        // Keys for which CNoteDesignDoc::MustDiffer holds are dropped when several parts are
        // shown, because Commit would write one value to all of them.
        if (!shared || (m_shown.size() > 1 && CNoteDesignDoc::MustDiffer(d.key)))
            continue;
        AddRow(d.group, d.key, d.caption, d.kind, d.choices);
    }
}

// The editor is chosen by key first (preview, font size, base data), then by kind; each editor's
// signal finds its row again by key and goes through Commit, which does nothing while m_filling is
// set.
QWidget* CNoteDesignPropBar::MakeEditor(Row& row) {
    const QString key = row.key;
    if (key == "@preview") {
        auto* label = new QLabel;
        label->setFixedHeight(48);
        return label;
    }
    if (key == "fontSize") {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->addItems(FontSizes());
        // textActivated fires both on picking a list entry and on pressing Enter in the editable
        // text, so both commit the size in points.
        connect(box, &QComboBox::textActivated, this, [this, key](const QString& text) {
            if (const Row* r = FindRow(key))
                Commit(*r, FontSizePoints(text));
        });
        return box;
    }
    if (key == "baseClass" || key == "baseField")
        return MakeBaseDataEditor(key);
    switch (row.kind) {
    case Def::Bool: {
        auto* box = new QCheckBox;
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
            if (const Row* r = FindRow(key))
                Commit(*r, on);
        });
        return box;
    }
    case Def::Choice: {
        auto* box = new QComboBox;
        for (const auto& [code, caption] : row.choices) {
            if (key == "lineStyle")
                box->addItem(LineStyleIcon(code), caption, code);
            else if (key == "symbolStyle")
                box->addItem(CheckSymbolIcon(code), caption, code);
            else
                box->addItem(caption, code);
        }
        // The committed value is the item's code, not its caption; a value that is not among the
        // codes shows no selection.
        connect(box, &QComboBox::activated, this, [this, key, box](int index) {
            if (const Row* r = FindRow(key))
                Commit(*r, box->itemData(index).toInt());
        });
        return box;
    }
    case Def::Color: {
        auto* button = new QPushButton;
        connect(button, &QPushButton::clicked, this, [this, key] {
            const Row* r = FindRow(key);
            bool agree = false;
            // With no common value the colour dialog opens on an invalid colour; cancelling
            // returns an invalid colour, which commits nothing.
            const QColor c = QColorDialog::getColor(r ? Value(*r, &agree).value<QColor>() : QColor(), this);
            if (r && c.isValid())
                Commit(*r, c);
        });
        return button;
    }
    case Def::Bytes: {
        auto* button = new QPushButton(QStringLiteral("浏览..."));
        // A cancelled file dialog gives an empty path and commits nothing.
        connect(button, &QPushButton::clicked, this, [this, key] {
            const QString path = Prompt().ChooseOpenFile(QStringLiteral("背景图"), kBackFilter);
            if (const Row* r = FindRow(key); r && !path.isEmpty())
                Commit(*r, path);
        });
        return button;
    }
    default: {
        auto* edit = new QLineEdit;
        // Commits only text the user changed (isModified) and skips it when it equals the parts'
        // common value, so focus leaving an untouched edit writes nothing; clearing the flag first
        // stops a second editingFinished from committing the same text again.
        connect(edit, &QLineEdit::editingFinished, this, [this, key, edit] {
            const Row* r = FindRow(key);
            bool agree = false;
            if (!r || m_filling || !edit->isModified())
                return;
            edit->setModified(false);
            const QVariant before = Value(*r, &agree);
            if (agree && before.toString() == edit->text())
                return;
            Commit(*r, edit->text());
        });
        if (key == "imagePath")
            return WithButton(edit, [this, key] {
                const QString path = Prompt().ChooseOpenFile(QStringLiteral("图片路径"), kPictureFilter);
                if (const Row* r = FindRow(key); r && !path.isEmpty())
                    Commit(*r, path);
            });
        // List rows keep a one-line ";"-separated edit plus a button that opens the multi-line
        // editor.
        if (row.kind == Def::TextList)
            return WithButton(edit, [this, key] { EditItems(key); });
        return edit;
    }
    }
}

// The holder keeps the line edit in its "edit" property, so Show can find the edit inside this
// composite editor.
QWidget* CNoteDesignPropBar::WithButton(QLineEdit* edit, const std::function<void()>& clicked) {
    auto* holder = new QWidget;
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("..."));
    button->setFixedWidth(28);
    h->addWidget(edit);
    h->addWidget(button);
    connect(button, &QPushButton::clicked, this, clicked);
    holder->setProperty("edit", QVariant::fromValue<QObject*>(edit));
    return holder;
}

void CNoteDesignPropBar::EditItems(const QString& key) {
    const Row* r = FindRow(key);
    if (!r)
        return;
    bool agree = false;
    // When the parts disagree the editor starts empty, and its result then replaces every shown
    // part's list.
    const QStringList items = Value(*r, &agree).toStringList();
    bool ok = false;
    // One item a line: an item may hold the ";" that the one-line editor separates items with.
    const QString text = QInputDialog::getMultiLineText(this, r->caption, QStringLiteral("每行一项："),
                                                        agree ? items.join('\n') : QString(), &ok);
    if (!ok)
        return;
    QStringList lines;
    // Blank lines are dropped, but kept lines are not trimmed.
    for (const QString& line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line;
    // The row is looked up again after the modal dialog returns, since a refresh while it was open
    // may have rebuilt m_rows and left r pointing at a removed row.
    if (const Row* again = FindRow(key))
        Commit(*again, lines);
}

QWidget* CNoteDesignPropBar::MakeBaseDataEditor(const QString& key) {
    auto* box = new QComboBox;
    box->setEditable(true);
    // NoInsert keeps typed names out of the list; typed text is still committed through
    // textActivated.
    box->setInsertPolicy(QComboBox::NoInsert);
    if (key == "baseClass") {
        // Only the class box is filled here; the field box is filled in ShowBaseData from the
        // class the parts currently name.
        for (const BaseClassStruct& c : CBaseClass(&m_doc->Notes().Connection()).ListClasses())
            box->addItem(c.className);
    }
    connect(box, &QComboBox::textActivated, this, [this, key](const QString& text) {
        bool agree = false;
        const Row* r = FindRow(key);
        // Commits unless the parts already agree on exactly this trimmed text.
        if (r && !(Value(*r, &agree).toString() == text.trimmed() && agree))
            Commit(*r, text.trimmed());
    });
    return box;
}

void CNoteDesignPropBar::ShowBaseData(Row& row, const QVariant& value, bool agree) {
    auto* box = static_cast<QComboBox*>(row.editor);
    if (row.key == "baseField") {
        // The fields of the class the parts name; read again only when that class changes.
        bool classAgree = false;
        const Row* classRow = FindRow("baseClass");
        const QString cls = classRow ? Value(*classRow, &classAgree).toString().trimmed() : QString();
        // A class the parts disagree on lists no fields, just like an empty class.
        const QString listed = classAgree ? cls : QString();
        // The "class" property records which class the list was built for; it is invalid before
        // the first fill, which forces one.
        if (box->property("class").toString() != listed || !box->property("class").isValid()) {
            box->setProperty("class", listed);
            const QSignalBlocker block(box);
            box->clear();
            CBaseClass classes(&m_doc->Notes().Connection());
            // A class id of 0 or below is treated as not found and leaves the list empty.
            const int classId = listed.isEmpty() ? 0 : classes.FindClass(listed);
            if (classId > 0)
                for (const BaseFieldStruct& f : classes.ListFields(classId))
                    box->addItem(f.fieldShowName);
        }
    }
    const QString text = agree ? value.toString() : QString();
    // A focused box is left alone so a refresh does not overwrite what the user is typing.
    if (box->currentText() != text && !box->hasFocus()) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findText(text));
        box->setEditText(text);
    }
}

// Keys are searched before captions, so a caption that equals some row's key resolves to that
// key's row; RowText, RowChoices and Edit pass captions through here.
const CNoteDesignPropBar::Row* CNoteDesignPropBar::FindRow(const QString& keyOrCaption) const {
    for (const Row& r : m_rows)
        if (r.key == keyOrCaption)
            return &r;
    for (const Row& r : m_rows)
        if (r.caption == keyOrCaption)
            return &r;
    return nullptr;
}

// agree stays true unless the shown parts differ; template keys and "@name" read a single value
// and always agree. Example: two parts with fontSize 10 and 12 give an invalid value with agree
// false; 10 and 10 give 10 with agree true.
QVariant CNoteDesignPropBar::Value(const Row& row, bool* agree) const {
    const CFormex& f = m_doc->Formex();
    *agree = true;
    const QString& key = row.key;
    if (key == "@billName")
        return f.BillName();
    if (key == "@billWidth")
        return CNoteMeasure::Centimetres(f.GetBillWidth(0));
    if (key == "@billHeight")
        return CNoteMeasure::Centimetres(f.GetBillHeight(0));
    if (key == "@backType")
        return f.HasBackPicture() ? 1 : 0;
    if (key == "@backColor")
        return f.BackColor();
    if (key == "@backImage")
        return f.Document().backImagePath;
    if (key == "@preview")
        return {};
    // m_shown.value(0) gives 0 for an empty selection instead of indexing out of range.
    if (key == "@name")
        return f.GetPartName(m_shown.value(0));
    QVariant value;
    for (int i = 0; i < m_shown.size(); ++i) {
        QVariant v;
        // Position rows take the field number after "@pos", so "@pos2" reads field 2.
        if (key.startsWith("@pos"))
            v = m_doc->Position(m_shown[i], key.mid(4).toInt());
        else
            v = f.GetPartProperty(m_shown[i], key);
        if (i == 0)
            value = v;
        else if (v != value) {
            *agree = false;
            return {};
        }
    }
    return value;
}

void CNoteDesignPropBar::Show(Row& row) {
    bool agree = false;
    const QVariant v = Value(row, &agree);
    if (row.key == "@preview") {
        // The face in small: the template's "图片".
        auto* label = static_cast<QLabel*>(row.editor);
        const CFormex& f = m_doc->Formex();
        // Scales the face to fit 160×44 pixels keeping its aspect ratio: an 800×200 face gets
        // scale min(0.2, 0.22) = 0.2 and a 160×40 pixmap. A zero size leaves the previous picture
        // in place.
        const double w = f.GetBillWidth(CFormex::UnitScreenPixel),
                     h = f.GetBillHeight(CFormex::UnitScreenPixel);
        if (w > 0 && h > 0) {
            const double scale = qMin(160 / w, 44 / h);
            QPixmap pm(qMax(1, int(w * scale)), qMax(1, int(h * scale)));
            pm.fill(Qt::white);
            QPainter p(&pm);
            p.scale(scale, scale);
            f.PaintFace(&p, QPointF(0, 0));
            label->setPixmap(pm);
        }
        return;
    }
    if (row.key == "baseClass" || row.key == "baseField") {
        ShowBaseData(row, v, agree);
    } else if (row.key == "fontSize") {
        auto* box = static_cast<QComboBox*>(row.editor);
        // QString::number drops trailing zeros, so 10.5 shows "10.5" and 12.0 shows "12", matching
        // the list's entries.
        const QString text = agree ? QString::number(v.toDouble()) : QString();
        if (box->currentText() != text)
            box->setEditText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(row.editor)) {
        // Parts that disagree show the partial check state.
        check->setCheckState(!agree ? Qt::PartiallyChecked : v.toBool() ? Qt::Checked : Qt::Unchecked);
    } else if (auto* box = qobject_cast<QComboBox*>(row.editor)) {
        // No common value, or a code not in the list, selects nothing (-1).
        const int index = agree ? box->findData(v.toInt()) : -1;
        if (box->currentIndex() != index)
            box->setCurrentIndex(index);
    } else if (auto* button = qobject_cast<QPushButton*>(row.editor); button && row.kind == Def::Color) {
        const QString text = agree ? ColorText(v.value<QColor>()) : QString();
        // Text and icon change only when the text differs; with no common value the button has no
        // text and a transparent swatch.
        if (button->text() != text) {
            button->setText(text);
            QPixmap swatch(14, 14);
            swatch.fill(agree ? v.value<QColor>() : QColor(Qt::transparent));
            button->setIcon(QIcon(swatch));
        }
    } else if (row.editor) {
        QLineEdit* edit = qobject_cast<QLineEdit*>(row.editor);
        if (!edit && row.editor->property("edit").isValid())
            edit = qobject_cast<QLineEdit*>(row.editor->property("edit").value<QObject*>());
        // A focused edit is skipped so a refresh does not overwrite typing; list values are joined
        // with ";", the separator Commit splits on.
        if (edit && !edit->hasFocus()) {
            const QString text = !agree                      ? QString()
                                 : row.kind == Def::TextList ? v.toStringList().join(';')
                                                             : v.toString();
            if (edit->text() != text)
                edit->setText(text);
        }
    }
    if (row.key == "fontFamily" || row.key == "fontSize") {
        // The font group's caption names the font: "字体(宋体, 10.5pt)".
        if (QTreeWidgetItem* group = row.item->parent();
            group && group->data(0, Qt::UserRole) == kFontGroup) {
            bool a1 = false, a2 = false;
            const Row* family = FindRow("fontFamily");
            const Row* size = FindRow("fontSize");
            const QString fam = family ? Value(*family, &a1).toString() : QString();
            const double pt = size ? Value(*size, &a2).toDouble() : 0;
            // The caption names the font only when the parts agree on both family and size;
            // otherwise it is just the group name.
            group->setText(0, a1 && a2 ? QStringLiteral("%1(%2, %3pt)").arg(kFontGroup, fam).arg(pt)
                                       : kFontGroup);
        }
    }
}

// Merges bursts of document signals into one RefreshChanged on a later event-loop pass; the flag
// is cleared before refreshing so a change during the refresh schedules another.
void CNoteDesignPropBar::ScheduleRefresh() {
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPending = false;
            RefreshChanged();
        },
        Qt::QueuedConnection);
}

void CNoteDesignPropBar::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Catches up on refreshes that RefreshChanged put off while the dock was hidden.
    if (m_stale)
        RefreshValues();
}

// True when each shown part differs from its snapshot in m_refreshed only in its rectangle: the
// snapshot is given the current rect and then compared whole. A count mismatch or a deleted part
// means a full refresh.
bool CNoteDesignPropBar::OnlyMoved() const {
    if (m_shown.isEmpty() || m_refreshed.size() != m_shown.size())
        return false;
    const CBillDocument& doc = m_doc->Formex().Document();
    for (int i = 0; i < m_shown.size(); ++i) {
        const CBillPart* now = doc.Part(m_shown[i]);
        if (!now)
            return false;
        CBillPart before = m_refreshed[i];
        before.SetRect(now->Rect());
        if (!(before == *now))
            return false;
    }
    return true;
}

void CNoteDesignPropBar::RefreshChanged() {
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    if (!OnlyMoved()) {
        RefreshValues();
        return;
    }
    // Only position rows can have changed, so the other editors, including a focused one, are left
    // untouched.
    m_filling = true;
    for (Row& row : m_rows)
        if (row.key.startsWith(QLatin1String("@pos")))
            Show(row);
    m_filling = false;
}

void CNoteDesignPropBar::RefreshValues() {
    m_filling = true;
    for (Row& row : m_rows)
        Show(row);
    m_filling = false;
    m_stale = false;
    // The snapshot taken after each full refresh is what OnlyMoved compares against.
    m_refreshed.clear();
    const CBillDocument& doc = m_doc->Formex().Document();
    for (int part : m_shown)
        if (const CBillPart* p = doc.Part(part))
            m_refreshed << *p;
}

bool CNoteDesignPropBar::Commit(const Row& row, const QVariant& value) {
    // Editors emit signals while RefreshValues sets their values; m_filling turns those calls into
    // no-ops so showing values never writes to the document.
    if (m_filling)
        return false;
    const QString key = row.key;
    CFormex& f = m_doc->Formex();
    bool ok = false;
    if (key == "@name") {
        ok = m_doc->RenamePart(m_shown.value(0), value.toString());
        if (!ok) {
            // The old name back, selected for typing again.
            RefreshValues();
            if (auto* edit = qobject_cast<QLineEdit*>(row.editor)) {
                edit->setFocus();
                edit->selectAll();
            }
            return false;
        }
    } else if (key.startsWith("@pos")) {
        ok = true;
        for (int part : m_shown)
            ok = ok && m_doc->SetPosition(part, key.mid(4).toInt(), value.toString());
    } else if (key == "@billName") {
        m_doc->SetBillName(value.toString());
        ok = true;
    } else if (key == "@billWidth" || key == "@billHeight") {
        ok = m_doc->SetBillSize(key == "@billWidth" ? CNoteDesignDoc::Width : CNoteDesignDoc::Height,
                                value.toString());
    } else if (key == "@backType") {
        // Choosing colour re-applies the current back colour; choosing picture asks for a file at
        // once, and a cancelled dialog commits nothing.
        if (value.toInt() == 0)
            ok = m_doc->ApplyBackColor(f.BackColor());
        else {
            const QString path = Prompt().ChooseOpenFile(QStringLiteral("背景图"), kBackFilter);
            ok = !path.isEmpty() && m_doc->ApplyBackPicture(path);
        }
    } else if (key == "@backColor") {
        ok = m_doc->ApplyBackColor(value.value<QColor>());
    } else if (key == "@backImage") {
        ok = m_doc->ApplyBackPicture(value.toString());
    } else if (key == "imagePath") {
        ok = true;
        for (int part : m_shown)
            ok = ok && f.SetPartImagePath(part, value.toString());
        if (!ok)
            Prompt().Message(f.LastError(), QStringLiteral("提示"), PromptIcon::Error);
    } else {
        QVariant v = value;
        // Integer rows accept only text that parses after trimming; otherwise the message is shown
        // and the editors are refilled from the document.
        if (row.kind == Def::Int) {
            bool isInt = false;
            v = value.toString().trimmed().toInt(&isInt);
            if (!isInt) {
                Prompt().Message(QStringLiteral("不是有效的数值！"), QStringLiteral("提示"),
                                 PromptIcon::Error);
                RefreshValues();
                return false;
            }
        } else if (row.kind == Def::Double && value.typeId() == QMetaType::QString) {
            bool isNumber = false;
            v = value.toString().trimmed().toDouble(&isNumber);
            if (!isNumber) {
                Prompt().Message(QStringLiteral("不是有效的数值！"), QStringLiteral("提示"),
                                 PromptIcon::Error);
                RefreshValues();
                return false;
            }
        } else if (row.kind == Def::TextList && value.typeId() == QMetaType::QString) {
            // Empty items between separators are dropped: "a;;b" gives two items.
            v = value.toString().split(';', Qt::SkipEmptyParts);
        }
        ok = m_doc->SetProperty(m_shown, key, v);
    }
    // Every outcome, failed ones included, refreshes so the editors show what the document now
    // holds.
    RefreshValues();
    return ok;
}

// Each path is the group names from the UserRole data plus the row caption, joined with "/", the
// same form Group accepts.
QStringList CNoteDesignPropBar::RowPaths() const {
    QStringList out;
    for (const Row& r : m_rows) {
        QStringList path{r.caption};
        for (QTreeWidgetItem* p = r.item->parent(); p; p = p->parent())
            path.prepend(p->data(0, Qt::UserRole).toString());
        out << path.join('/');
    }
    return out;
}

QString CNoteDesignPropBar::RowText(const QString& caption) const {
    const Row* r = FindRow(caption);
    if (!r)
        return {};
    bool agree = false;
    const QVariant v = Value(*r, &agree);
    // Parts that disagree give empty text; a choice code with no caption falls through to the
    // number as text.
    if (!agree)
        return QStringLiteral("");
    if (r->kind == Def::Choice)
        for (const auto& [code, text] : r->choices)
            if (code == v.toInt())
                return text;
    if (r->kind == Def::Color)
        return ColorText(v.value<QColor>());
    if (r->kind == Def::TextList)
        return v.toStringList().join(';');
    return v.toString();
}

// Lists the entries of a combo-box editor; a row with another kind of editor, or no such row,
// gives an empty list.
QStringList CNoteDesignPropBar::RowChoices(const QString& caption) const {
    const Row* r = FindRow(caption);
    auto* box = r ? qobject_cast<QComboBox*>(r->editor) : nullptr;
    QStringList out;
    for (int i = 0; box && i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Goes through the same Commit as the widgets, so it does nothing while m_filling is set and
// refreshes all rows after an edit.
bool CNoteDesignPropBar::Edit(const QString& caption, const QVariant& value) {
    const Row* r = FindRow(caption);
    return r && Commit(*r, value);
}
