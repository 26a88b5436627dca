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

#include "entry/hand_overs.h"
#include "entry/session.h"

namespace entry {

struct ModuleState {
    Session session;

    // Hand-overs between windows and operations that do not open one another (hand_overs.h says
    // who writes and who reads each).
    NumberingSwitches numbering;
    WarehousePick warehousePick;
    MadeByReference madeByReference;
    Tracking tracking;
    VoucherTemplateChoice voucherTemplate;
    BaseDataCards baseDataCards;
    PurchaseChoice purchase;
    ErrorTexts errorTexts;

    // The session's shared connection, created empty on first use.
    suite::Connection& Conn() { return session.Conn(); }
};

}  // namespace entry
