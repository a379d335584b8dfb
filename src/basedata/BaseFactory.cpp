/*
 * Maps an archive class number to the archive object that handles it. Each fixed class builds its
 * own subclass, and any number outside the switch, including 0, becomes a CBaseCustom for that
 * number. The caller owns the returned object, the connection pointer is passed on as given, and
 * kind reaches the units archive only.
 */
#include "basedata/BaseFactory.h"

#include "basedata/BaseCurType.h"
#include "basedata/BaseCustom.h"
#include "basedata/BaseOrganize.h"
#include "basedata/BaseProject.h"
#include "basedata/BasePurpose.h"
#include "basedata/BaseSettleMode.h"
#include "basedata/BaseSummary.h"
#include "basedata/BaseTicket.h"
#include "basedata/BaseUnit.h"

// Unknown numbers are not checked against the class table here; CBaseCustom receives them as they
// are.
std::unique_ptr<CBaseArchive> CBaseFactory::Create(int classId, int kind, CAdoConnection* connection) {
    switch (classId) {
    case BaseClassID::Summary:
        return std::make_unique<CBaseSummary>(connection);
    case BaseClassID::Organize:
        return std::make_unique<CBaseOrganize>(connection);
    case BaseClassID::Project:
        return std::make_unique<CBaseProject>(connection);
    case BaseClassID::Purpose:
        return std::make_unique<CBasePurpose>(connection);
    case BaseClassID::SettleMode:
        return std::make_unique<CBaseSettleMode>(connection);
    case BaseClassID::Unit:
        return std::make_unique<CBaseUnit>(kind, connection);
    case BaseClassID::CurType:
        return std::make_unique<CBaseCurType>(connection);
    case BaseClassID::Ticket:
        return std::make_unique<CBaseTicket>(connection);
    default:
        return std::make_unique<CBaseCustom>(classId, connection);
    }
}
