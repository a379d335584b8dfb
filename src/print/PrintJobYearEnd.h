#pragma once

#include <QString>

struct YearCloseContextStruct;

// The print jobs' part of the year-end closing, on the successor: approved over-quota notes already printed
// (source type 3) are history of the closed year and go, with their rows and job links; pending batch jobs
// and pending approvals carry over.
bool PrintJobYearEndStep(const YearCloseContextStruct& context, QString& error);
