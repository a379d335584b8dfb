/*
 * Binds the summary archive to table CN_Summary, with SummaryName as its name column.
 */
#include "basedata/BaseSummary.h"

CBaseSummary::CBaseSummary(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::Summary, QStringLiteral("CN_Summary"), QStringLiteral("SummaryName"),
                   connection) {}
