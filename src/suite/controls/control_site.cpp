/*
 * Points a control at the Ui and the log, which must outlive it, and copies the folder and page
 * size.
 */
#include "suite/controls/control_site.h"

#include "suite/services/services.h"

namespace suite {

ControlSite ControlSite::Of(Ui& ui, Services& services) {
    const SessionConfig& session = services.Session();
    return ControlSite{&ui, &services.Log(), session.outputFolder, session.pageSize};
}

}  // namespace suite
