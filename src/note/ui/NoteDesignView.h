#pragma once

#include <QSize>
#include <QWidget>

class CAdoConnection;
class CBillEditor;
class CNoteDesignDoc;

// The designer's view: the editor in design mode over the open note, and the view state of the note
// (zoom command, the part shown in the property window). The note itself (working file, localisation,
// modified flag, lock state) is the document's.
class CNoteDesignView : public QWidget {
    Q_OBJECT
public:
    explicit CNoteDesignView(CAdoConnection* connection = nullptr, QWidget* parent = nullptr);
    ~CNoteDesignView() override;

    bool Open(const QString& noteId);
    CNoteDesignDoc& Doc() const { return *m_doc; }
    CBillEditor* Editor() const { return m_editor; }

    // The zoom commands: one of the eight factors, or "整页".
    void ZoomCommand(int id);
    int CurrentZoomCommand() const { return m_zoomCommand; }
    // "整页": the smaller of the client width over the bill width and the client height over the bill height
    // at zoom 1.0, the client 40 pixels smaller each way while the ruler shows; BILLPIXELS is the bill at
    // ZOOM. Returns 1.0 when nothing is to change.
    static double WholePageFactor(QSize client, bool ruler, QSize billPixels, double zoom);
    // Delete after the question.
    void DeleteSelection();

    int GridPart() const { return m_gridPart; }
    void SetGridPart(int part) { m_gridPart = part; }

private:
    CNoteDesignDoc* m_doc;
    CBillEditor* m_editor;
    int m_zoomCommand = 0;
    int m_gridPart = 0;
};
