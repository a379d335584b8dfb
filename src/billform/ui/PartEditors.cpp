#include "PartEditors.h"

#include "billform/DateText.h"
#include "billform/NumberFormat.h"
#include "billform/PartValue.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// What typing may enter into a part, as the edit-box input modes define it.
EditFormatStruct TypingRules(const CBillPart& part) {
    EditFormatStruct f;
    switch (part.Type()) {
    case PartEdit:
        return CPartValue::EditFormat(part);
    case PartAmountDetail:
        f.inputMode = EditFormatStruct::InputAmount;
        break;
    case PartSpacedBox:
        if (part.Int("boxType") == 0)
            f.inputMode = EditFormatStruct::InputAmount;
        else
            f.maxLength = part.Int("cellCount");
        break;
    case PartPassword:
        f.inputMode = EditFormatStruct::InputDigits;
        break;
    default:
        break;
    }
    return f;
}

void FilterWhileTyping(QLineEdit* edit, const EditFormatStruct& rules) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, rules](const QString& typed) {
        const QString kept = CNumberFormat::FilterInput(typed, rules);
        if (kept == typed)
            return;
        const int cursor = edit->cursorPosition() - (typed.size() - kept.size());
        edit->setText(kept);
        edit->setCursorPosition(qMax(0, cursor));
    });
}

QWidget* MakeLineEdit(const CBillPart& part, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const EditFormatStruct rules = TypingRules(part);
    QString value = part.PartText();
    if (part.Type() == PartPassword)
        value.remove(QLatin1Char(' '));
    edit->setText(value);
    FilterWhileTyping(edit, rules);
    return edit;
}

QWidget* MakeDropDown(const CBillPart& part, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(part.Value("items").toStringList());
    box->setCurrentIndex(-1);
    box->setEditText(part.PartText());
    if (part.Bool("autoQuery")) {
        // Typing narrows the list to the items that contain what was typed.
        box->completer()->setFilterMode(Qt::MatchContains);
        box->completer()->setCompletionMode(QCompleter::PopupCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    } else {
        box->setCompleter(nullptr);
    }
    return box;
}

// The part's display format in the digits a keyboard can type: its labels or separators and its zero
// padding; the year always has four digits so that typing it is never ambiguous.
QString TypingDateFormat(const CBillPart& part) {
    const int format = part.Int("dateFormat");
    const bool padded =
        format != 1 && format != 3 && format != 5 && format != 7 && format != 13 && format != 14;
    const QString m = padded ? QStringLiteral("MM") : QStringLiteral("M");
    const QString d = padded ? QStringLiteral("dd") : QStringLiteral("d");
    const int labels = part.Int("labelFormat");
    if (CDateText::HasInlineLabels(format) || labels == CDateText::Labels)
        return QStringLiteral("yyyy年%1月%2日").arg(m, d);
    const QString sep = labels == CDateText::Slash ? QStringLiteral("/") : QStringLiteral("-");
    return QStringLiteral("yyyy") + sep + m + sep + d;
}

// A date is typed, not spun: the cashier may type it in the part's format or as digits ("20261020"), and may
// clear it. The control parses what was typed and refuses an impossible date rather than guess one.
QWidget* MakeDate(const CBillPart& part, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const QDate date = CDateText::Parse(part.PartText());
    edit->setText(date.isValid() ? date.toString(TypingDateFormat(part)) : part.PartText());
    edit->setPlaceholderText(TypingDateFormat(part).replace('y', 'Y').replace('d', 'D'));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
        const QString ascii = typed.normalized(QString::NormalizationForm_KC);
        if (ascii != typed)
            edit->setText(ascii);
    });
    return edit;
}

} // namespace

bool CPartEditors::IsFillable(int type) {
    switch (type) {
    case PartEdit:
    case PartDropDown:
    case PartDate:
    case PartAmountDetail:
    case PartPassword:
    case PartSpacedBox:
    case PartCheckBox:
        return true;
    default:
        return false;
    }
}

QWidget* CPartEditors::Create(const CBillPart& part, QWidget* parent) {
    QWidget* editor = nullptr;
    switch (part.Type()) {
    case PartEdit:
        // Free text shown on several lines is typed on several lines (Shift+Enter breaks a line).
        if (part.Bool("multiLine") && part.Int("inputMode") == EditFormatStruct::InputNone) {
            auto* text = new QPlainTextEdit(part.PartText(), parent);
            text->setTabChangesFocus(true);
            editor = text;
            break;
        }
        editor = MakeLineEdit(part, parent);
        break;
    case PartAmountDetail:
    case PartPassword:
    case PartSpacedBox:
        editor = MakeLineEdit(part, parent);
        break;
    case PartDropDown:
        editor = MakeDropDown(part, parent);
        break;
    case PartDate:
        editor = MakeDate(part, parent);
        break;
    default:
        return nullptr;
    }
    return editor;
}

QString CPartEditors::Value(const QWidget* editor, const CBillPart& part) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) {
        if (part.Type() == PartDate) // parsed by the control, which refuses what is no date
            return edit->text().trimmed();
        const int dataType = CPartValue::DataTypeOf(part);
        return dataType == CPartValue::Amount ? CPartValue::Normalise(dataType, edit->text()) : edit->text();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(editor))
        return text->toPlainText();
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentText();
    return part.PartText();
}
