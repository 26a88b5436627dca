// Deleting a generated purchase requisition, whole or by line, gives its plan lines back.
#include "issue/callback_steps.h"
#include "issue/values.h"

namespace issue {

// Matches plan lines by requisition line first, and by code only where no line is linked. The
// parameters must stay in the order of the two question marks. The Null line marks a whole
// requisition.
RequisitionLink LinesOfRequisition(const std::string& id, const std::string& code) {
    return {"(cpautoid in (select AutoID from pu_appvouchs where ID=?)"
            " or (cpautoid is null and cpcode=? and lower(cpcode)<>'bsuscess'))",
            {KeyParam(id), code},
            suite::Null{}};
}

// The line is both the bound value and the link's line, which makes ReleasePlanLines remove shares
// by cpautoid too.
RequisitionLink LinesOfRequisitionLine(const suite::Param& line) { return {"cpautoid=?", {line}, line}; }

std::string ReleasePlanLines(HostReads& reads, const RequisitionLink& link, const std::string& usedRefusal) {
    auto used = reads.Conn().Scalar("select count(*) from qv_materialappvouchs where " + link.condition +
                                        " and (round(coalesce(fkoutquantity,0),6)<>0"
                                        " or round(coalesce(foutquantity,0),6)<>0)",
                                    link.params);
    // Quantities are compared at six decimals, so a leftover of 0.0000004 counts as zero and does
    // not block the release.
    if (used && used->Int() > 0) return usedRefusal;
    std::string refusal = CheckReleasedPlanDepartments(reads, link);
    if (!refusal.empty()) return refusal;
    // A line's shares go with it; so do those of its plan lines, which name no other line.
    const std::string lines = "(select autoid from qv_materialappvouchs where " + link.condition + ")";
    // A copy, because the extra value fits only the share statement; the later statements bind
    // link.params unchanged.
    suite::Params shareParams = link.params;
    std::string shares = "delete from qv_pushare where qvautoid in " + lines;
    if (!std::holds_alternative<suite::Null>(link.line)) {
        shares += " or cpautoid=?";
        shareParams.push_back(link.line);
    }
    reads.Host().Execute(shares, shareParams);
    reads.Host().Execute("delete from qv_materialappvouchs_detail where qvautoid in " + lines, link.params);
    // Must run last: it clears cpcode and cpautoid, the columns by which the two deletes above
    // find their lines.
    reads.Host().Execute("update qv_materialappvouchs set cpcode=null,cpautoid=null,ctwhcode=null,iusecurrent=null,"
                         "cmakevouchperson=null,cmakevouchdate=null where " + link.condition,
                         link.params);
    return {};
}

}  // namespace issue
