/*
 * Recomputes the requested and issued totals of the plan lines in one update statement. Nothing is
 * added to the old values, so a second run over the same documents gives the same figures.
 */
#include "db/procedures_rebuild.h"

namespace db {

void qv_CalcMaterRdrecord(suite::Connection& conn) {
    // The link is compared as text, so that the document lines' index on cdefine30 serves it.
    conn.Execute(
        "update qv_MaterialAppVouchs set"
        " fkoutquantity=(select round(sum(m.iquantity),6) from MaterialAppVouchs m"
        "   where m.cdefine30=cast(qv_MaterialAppVouchs.autoid as text)),"
        " fkoutnum=(select round(sum(m.inum),6) from MaterialAppVouchs m"
        "   where m.cdefine30=cast(qv_MaterialAppVouchs.autoid as text)),"
        " foutquantity=(select round(sum(r.iquantity),6) from rdrecords r join rdrecord h on h.id=r.id"
        "   where h.cvouchtype='11' and r.cdefine30=cast(qv_MaterialAppVouchs.autoid as text)),"
        " foutnum=(select round(sum(r.inum),6) from rdrecords r join rdrecord h on h.id=r.id"
        "   where h.cvouchtype='11' and r.cdefine30=cast(qv_MaterialAppVouchs.autoid as text)),"
        " doutdate=(select max(h.ddate) from rdrecords r join rdrecord h on h.id=r.id"
        "   where h.cvouchtype='11' and r.cdefine30=cast(qv_MaterialAppVouchs.autoid as text))");
}

}  // namespace db
