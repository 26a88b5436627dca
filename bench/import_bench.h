// What the import's benchmarks share: their settings and the new plan they import into.
#pragma once

#include <memory>
#include <string>

#include "entry/module_state.h"
#include "plan/window/frm_vouch.h"
#include "suite/db/database.h"

namespace bench {

// Class, name and model, quantity and demand date; the name a key, the model a key too where asked.
inline void ImportSettings(suite::Connection& conn, bool modelInKey) {
    conn.Execute("delete from qv_std");
    const struct {
        const char* field;
        long long key, base;
    } fields[] = {{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", modelInKey ? 1 : 0, 1}, {"iquantity", 0, 0},
                  {"dduedate", 0, 0}};
    for (const auto& f : fields)
        conn.Execute("insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values (?,1,1,?,3,?,0)",
                     {std::string(f.field), std::to_string(f.key), f.base});
}

// A new plan of department 0101 in a plan window, ready for "planexport".
inline std::shared_ptr<plan::FrmVouch> NewPlanWindow(entry::ModuleState& m) {
    auto window = std::make_shared<plan::FrmVouch>(m);
    window->EnsureLoaded();
    for (const char* line : {"press add", "head cdepcode 0101", "head crdcode 01"})
        window->Act(suite::FormAction::Parse(line));
    return window;
}

}  // namespace bench
