#pragma once

// The operator the legal texts name: settings of the build (ORV_OPERATOR_*), each line saying
// so where the build leaves it unset. The contact address has no stand-in: without one the
// texts name no address at all.
#ifndef ORV_OPERATOR_NAME
#define ORV_OPERATOR_NAME "Orvindle's operator (not set in this build)"
#endif
#ifndef ORV_OPERATOR_CONTACT
#define ORV_OPERATOR_CONTACT ""
#endif
#ifndef ORV_OPERATOR_REGISTRATION
#define ORV_OPERATOR_REGISTRATION "Registration: not set in this build."
#endif
#ifndef ORV_OPERATOR_LOCATION
#define ORV_OPERATOR_LOCATION "Location: not set in this build."
#endif
