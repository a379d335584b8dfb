/*
 * Returns the one shared instance, a function-local static created on first use.
 */
#include "print/PrintLinkFollowUps.h"

PrintLinkFollowUpsStruct& PrintLinkFollowUpsStruct::Instance() {
    static PrintLinkFollowUpsStruct followUps;
    return followUps;
}
