/*
 * Binds the project archive to table CN_Project, with ProjectName as its name column.
 */
#include "basedata/BaseProject.h"

CBaseProject::CBaseProject(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::Project, QStringLiteral("CN_Project"), QStringLiteral("ProjectName"),
                   connection) {}
