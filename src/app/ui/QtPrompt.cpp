/*
 * Implements the prompt calls with Qt's modal dialogs, each parented to the application's active
 * window: message boxes for messages and questions, QFileDialog for choosing files and folders,
 * and QInputDialog for text. Two helpers translate the program's own icon values and "|"-separated
 * file filters into Qt's forms before each dialog opens.
 */
#include "app/ui/QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// PromptIcon::None, and any value not listed, give a box without an icon.
QMessageBox::Icon toIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The file dialogs take "Name(*.x)|*.x|" filters as the program writes them; Qt wants "Name (*.x)".
QString toQtFilter(const QString& filter) {
    // Text without "|" is taken to be in Qt form already and is passed through unchanged.
    if (!filter.contains('|'))
        return filter;
    const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
    QStringList out;
    // Parts pair up as name and pattern. "Text(*.txt)|*.txt|All(*.*)|*.*|" splits into four parts,
    // with the empty tail dropped, and becomes "Text (*.txt);;All (*.*)". Each name is cut at its
    // first "(", semicolons between patterns become spaces, and an unpaired last part is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].section('(', 0, 0) + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}
} // namespace

void CQtPrompt::Message(const QString& text, const QString& caption, PromptIcon icon) {
    QMessageBox box(toIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

PromptAnswer CQtPrompt::Question(const QString& text, PromptButtons buttons, const QString& caption,
                                 PromptIcon icon) {
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case PromptButtons::Ok:
        set = QMessageBox::Ok;
        break;
    case PromptButtons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case PromptButtons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case PromptButtons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(toIcon(icon), caption, text, set, QApplication::activeWindow());
    // Any result other than Ok, Yes or No, including Cancel and any other way the box is closed,
    // counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

QString CQtPrompt::ChooseOpenFile(const QString& title, const QString& filter, const QString& start) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start, toQtFilter(filter));
}

QStringList CQtPrompt::ChooseOpenFiles(const QString& title, const QString& filter, const QString& start) {
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, start, toQtFilter(filter));
}

QString CQtPrompt::ChooseSaveFile(const QString& title, const QString& filter, const QString& start) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, toQtFilter(filter));
}

QString CQtPrompt::ChooseFolder(const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
}

bool CQtPrompt::AskText(const QString& title, const QString& label, QString& value, bool secret) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, label,
                                               secret ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    // On cancel VALUE keeps what it held, which was also the text shown for editing; secret input
    // is echoed as a password.
    if (ok)
        value = text;
    return ok;
}
