#pragma once

#include "print/NotePrintSeams.h"

// "已审票据": the over-quota jobs of a note that every approver level passed, to choose one to print. The
// printing window reaches it through the approvals seam.
class CApprovedNotesChooser : public INotePrintApprovals {
public:
    int ChooseApprovedJob(const QString& noteId) override;
};
