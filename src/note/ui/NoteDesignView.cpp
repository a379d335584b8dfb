/*
 * Builds the designer's view: a document over the connection and an editor in design mode on that
 * document's formex, filling the widget edge to edge. The document's step bracket opens and closes
 * the editor's history. The editor's modified signal sets the document's flag, and a save or
 * reload of the document cleans or resets that history. Opening and reloading both reset the
 * history and the grid part. Zoom commands go to the editor and are remembered as current only
 * when they are recognised.
 */
#include "note/ui/NoteDesignView.h"

#include "billform/ui/BillEditor.h"
#include "billform/ui/EditorHistory.h"
#include "note/NoteDesignCommands.h"
#include "note/NoteDesignDoc.h"

#include <QVBoxLayout>

CNoteDesignView::CNoteDesignView(CAdoConnection* connection, QWidget* parent)
    : QWidget(parent), m_doc(new CNoteDesignDoc(connection, this)) {
    m_editor = new CBillEditor(&m_doc->Formex(), this);
    m_editor->SetMode(CBillEditor::DesignMode);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);

    CEditorHistory* history = m_editor->History();
    // Each step the document makes runs between the history's Begin and End; the lambdas hold the
    // history pointer, not the editor.
    m_doc->SetStepBracket([history] { history->Begin(); }, [history] { history->End(); });
    // Every change the history records sets the modified flag; a save clears both.
    connect(m_editor, &CBillEditor::ModifiedChanged, m_doc, [this](bool modified) {
        // Only true is passed on; the document's flag is cleared by its own save, never from here.
        if (modified)
            m_doc->SetModified(true);
    });
    connect(m_doc, &CNoteDesignDoc::Saved, m_editor, &CBillEditor::SetClean);
    connect(m_doc, &CNoteDesignDoc::Reloaded, this, [this] {
        m_editor->ResetHistory();
        m_gridPart = 0;
    });
    connect(m_editor, &CBillEditor::DeleteRequested, this, &CNoteDesignView::DeleteSelection);
}

CNoteDesignView::~CNoteDesignView() = default;

bool CNoteDesignView::Open(const QString& noteId) {
    if (!m_doc->Open(noteId))
        return false;
    m_editor->ResetHistory();
    m_editor->SetRulerVisible(true);
    m_gridPart = 0;
    return true;
}

double CNoteDesignView::WholePageFactor(QSize client, bool ruler, QSize billPixels, double zoom) {
    if (ruler)
        client -= QSize(40, 40);
    if (zoom <= 0 || billPixels.width() <= 0 || billPixels.height() <= 0 || client.width() <= 0 ||
        client.height() <= 0)
        return 1.0;
    // The bill at zoom 1.0; e.g. 800x1200 at zoom 1 in an 800x600 client without ruler gives
    // min(800/800, 600/1200) = 0.5.
    const double w = billPixels.width() / zoom, h = billPixels.height() / zoom;
    return qMin(client.width() / w, client.height() / h);
}

void CNoteDesignView::ZoomCommand(int id) {
    if (id == CNoteDesignCommands::ZoomPage) {
        CFormex& f = m_doc->Formex();
        const double factor = WholePageFactor(
            m_editor->size(), m_editor->RulerVisible(),
            QSize(f.GetBillWidth(CFormex::UnitScreenPixel), f.GetBillHeight(CFormex::UnitScreenPixel)),
            f.Zoom());
        // A result of exactly 1.0 leaves the zoom alone, yet the page command is still recorded as
        // current.
        if (factor != 1.0)
            m_editor->SetZoom(factor);
    } else if (const double factor = CNoteDesignCommands::ZoomFactor(id); factor > 0) {
        m_editor->SetZoom(factor);
    } else {
        // An id that is neither a factor nor the page command changes nothing, not even the
        // current command.
        return;
    }
    m_zoomCommand = id;
}

void CNoteDesignView::DeleteSelection() {
    if (m_doc->ConfirmDelete())
        m_editor->DeleteSelection();
}
