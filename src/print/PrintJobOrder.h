#pragma once

#include <QList>

// One page of a batch run: which note (its index among the chosen notes), which job, which copy.
struct PrintJobPageStruct {
    int note = 0;
    int jobId = 0;
    int copy = 0; // 0 for the first copy
    bool operator==(const PrintJobPageStruct&) const = default;
};

// The order a batch run prints in. The chosen jobs of each note come in list order, the notes in the order
// they were chosen. Interleaved, the notes take turns job by job (a note that runs out drops out); else note
// after note. Collated, the whole sequence prints once per copy; else each job prints its copies in place.
class CPrintJobOrder {
public:
    static QList<PrintJobPageStruct> Pages(const QList<QList<int>>& jobsPerNote, int copies, bool collate,
                                           bool interleave);
};
