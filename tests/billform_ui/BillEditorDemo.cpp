// Writes two pictures of the editor for the screenshot script: the transfer cheque being filled, and
// the same note in design mode with a selection, ruler and grid.
#include "billform/Formex.h"
#include "billform/ui/BillCanvas.h"
#include "billform/ui/BillEditor.h"
#include "billform/ui/FillController.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace {

// Events are processed first so that the resizes, show calls and selection changes made just
// before are laid out and painted in the grab. Returns false, and prints nothing, when the picture
// cannot be saved.
bool Grab(QWidget* widget, const QString& path) {
    QApplication::processEvents();
    if (!widget->grab().save(path))
        return false;
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

// Part names in this file are UTF-8 literals, turned into QString here before the lookup.
int Part(CFormex* formex, const char* name) {
    return formex->FindPartByName(QString::fromUtf8(name));
}

} // namespace

// Exit codes: 2 for wrong arguments, 1 when the template cannot be loaded or either picture fails
// to save, and 0 otherwise.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: billform_ui_demo <template.che> <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    CBillEditor fill;
    CFormex* formex = fill.Formex();
    if (!formex->LoadFromFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(formex->LastError()));
        return 1;
    }
    // The names looked up here are those of the transfer cheque sample, so the template given must
    // contain them.
    formex->SetPartText(Part(formex, "出票日期"), QStringLiteral("2026-12-12"));
    formex->SetPartText(Part(formex, "收款人"), QStringLiteral("上海浦江建材有限公司"));
    formex->SetPartText(Part(formex, "出票人账号"), QStringLiteral("31001234567890123"));
    formex->SetPartText(Part(formex, "金额大写"), QStringLiteral("12345.60"));
    formex->SetPartText(Part(formex, "金额"), QStringLiteral("12345.60"));
    formex->SetPartText(Part(formex, "用途"), QStringLiteral("货款"));
    fill.resize(960, 380);
    fill.show();
    // Opening the payee's editor makes the first picture show a part in the middle of being
    // filled.
    fill.ActivatePart(Part(formex, "收款人"));
    bool ok = Grab(&fill, out + QStringLiteral("/billform-fill.png"));

    CBillEditor design;
    // The design editor is given the filled document, so both pictures show the same values.
    design.Formex()->SetDocument(formex->Document());
    design.SetMode(CBillEditor::DesignMode);
    design.SetRulerVisible(true);
    design.SetGrid(50, true);
    design.SetGridVisible(true);
    design.resize(1000, 420);
    design.show();
    design.Formex()->SetSelection({Part(design.Formex(), "收款人"), Part(design.Formex(), "出票人账号")});
    // Grab runs before && ok, so the second picture is still written when the first has failed.
    ok = Grab(&design, out + QStringLiteral("/billform-design.png")) && ok;
    return ok ? 0 : 1;
}
