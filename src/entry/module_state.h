// Module-wide state: the values that exist once per loaded component and through which the
// windows, the shared procedures and the callbacks hand values to one another. Every window and
// procedure of one component gets the same object; tests create a fresh one each.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "entry/session.h"

namespace entry {

struct ModuleState {
    Session session;

    // Hand-overs.
    std::array<int16_t, 3> gNumberFlags{0, 0, 0};  // [0] manual editing allowed; [2] re-take on duplicate
    bool gWhMode = false;
    std::string gWhWhere, gWhText, gWhCodes;
    std::string gMakeVouchInvFilter;
    pugi::xml_document gPlanHeadDom, gPlanBodyDom, gCurrentRowDom;
    std::string gMakeTemplateName, gLinkedDocCode;
    std::string gTrackPlanCode, gTrackInvCode, gTrackPuCode, gTrackPuAutoId, gTrackAutoId;
    std::string gRefParam, gRefSql;
    std::string gCardNumber, gTemplateId, gTemplateText;
    bool gTypeEditMode = false, gIndicatorEditMode = false;
    int16_t gPurTypeOk = 0;
    std::string gPurTypeCode, gExeDepCode, gExePerson, gBusType;
    std::string gFollowWhere;
    std::vector<std::pair<std::string, std::string>> gErrTextDict;  // fragment -> text shown

    // The session's shared connection, created empty on first use.
    suite::Connection& Conn() { return session.Conn(); }
};

// The shared connection, opened when a reader finds it closed: with its own connection text when
// it has one, else with the login's. Throws suite::Error when there is nothing to open it with.
suite::Connection& OpenSharedConnection(ModuleState& m);

// Opens `conn` with the login's connection text unless it is open already.
void EnsureOpen(suite::Connection& conn, const suite::Login* login);

}  // namespace entry
