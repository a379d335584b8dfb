/*
 * Flattens the chosen jobs of each note into pages in two passes: first the job sequence,
 * interleaved or note by note, then the copies laid around it.
 */
#include "print/PrintJobOrder.h"

#include <QPair>

QList<PrintJobPageStruct> CPrintJobOrder::Pages(const QList<QList<int>>& jobsPerNote, int copies,
                                                bool collate, bool interleave) {
    QList<QPair<int, int>> sequence; // note, job
    // Round i takes job i from each note that still has one, so notes [a,b,c] and [x] give
    // a,x,b,c.
    if (interleave) {
        qsizetype longest = 0;
        for (const QList<int>& jobs : jobsPerNote)
            longest = qMax(longest, jobs.size());
        for (qsizetype i = 0; i < longest; ++i)
            for (int n = 0; n < jobsPerNote.size(); ++n)
                if (i < jobsPerNote[n].size())
                    sequence.append({n, jobsPerNote[n][i]});
    } else {
        for (int n = 0; n < jobsPerNote.size(); ++n)
            for (int job : jobsPerNote[n])
                sequence.append({n, job});
    }
    QList<PrintJobPageStruct> pages;
    // A copy count below 1 yields no pages.
    if (copies < 1)
        return pages;
    // With sequence a,b and 2 copies, collated gives a0,b0,a1,b1 and uncollated gives a0,a1,b0,b1.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (const auto& s : sequence)
                pages.append({s.first, s.second, c});
    } else {
        for (const auto& s : sequence)
            for (int c = 0; c < copies; ++c)
                pages.append({s.first, s.second, c});
    }
    return pages;
}
