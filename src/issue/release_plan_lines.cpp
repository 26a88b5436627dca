// Deleting a generated purchase requisition, whole or by line, gives its plan lines back.
#include "issue/callback_steps.h"

namespace issue {

std::string ReleasePlanLines(HostReads& reads, RequisitionLink link, const suite::Param& value,
                             const std::string& usedRefusal) {
    const std::string column = link == RequisitionLink::Document ? "cpcode" : "cpautoid";
    auto used = reads.Conn().Scalar("select count(*) from qv_materialappvouchs where " + column +
                                        "=? and (round(coalesce(fkoutquantity,0),6)<>0"
                                        " or round(coalesce(foutquantity,0),6)<>0)",
                                    {value});
    if (used && used->Int() > 0) return usedRefusal;
    std::string refusal = CheckReleasedPlanDepartments(reads, link, value);
    if (!refusal.empty()) return refusal;
    // A line's shares go with it; so do those of its plan lines, which name no other line.
    const std::string shares = "delete from qv_pushare where qvautoid in (select autoid from qv_materialappvouchs where " +
                               column + "=?)";
    if (link == RequisitionLink::Line) reads.Host().Execute(shares + " or cpautoid=?", {value, value});
    else reads.Host().Execute(shares, {value});
    reads.Host().Execute("delete from qv_materialappvouchs_detail where qvautoid in "
                         "(select autoid from qv_materialappvouchs where " + column + "=?)",
                         {value});
    reads.Host().Execute("update qv_materialappvouchs set cpcode=null,cpautoid=null,ctwhcode=null,iusecurrent=null,"
                         "cmakevouchperson=null,cmakevouchdate=null where " + column + "=?",
                         {value});
    return {};
}

}  // namespace issue
