// The older tracking window's statement: each plan line (t1) with the requisition lines made for
// it (t2), their contracts (t8), the order lines on them (t3), the arrivals (t4) and receipts (t5)
// of those order lines, and the material requisitions (t6) and outbound lines (t7) that carry the
// plan's code and line. All joins are left joins, so a line without documents keeps its row.
#include "entry/text.h"
#include "planlist/frm_follow.h"

namespace planlist {

// The plan lines are cut down first: followWhere goes into the subselect t1, before any join, so
// its clauses name columns of qv_kcmaterialapplist without an alias and cannot test a requisition
// or an order. The text goes in as it stands, so its values must already be quoted; a blank one
// adds no bracket and leaves the plan lines unfiltered. For example " and cinvcode>='A01'" becomes
// " and (1=1 and cinvcode>='A01')", which is why a clause has to open with " and ".
std::string FollowStatement(const std::string& followWhere) {
    // The last two columns are the keys of the plan line that the joins use: cpautoid leads to the
    // requisition lines, autoid to the material requisitions and outbound lines.
    std::string sql =
        "select t1.ddate 日期,t1.ccode Tavrel单号,t1.crdcode 需求类型编码,"
        " t1.crdname 需求类型,t1.cdepcode 部门编码,t1.cdepname 部门名称,t1.cpersoncode 业务员编码,"
        " t1.cpersonname 业务员名称,t1.cinvcode 存货编码,t1.cinvname 存货名称,t1.cinvstd 规格型号,"
        " t1.cinvm_unit 计量单位,t1.dduedate 需求日期,t1.iquantity 需求数量,t1.pfiquantity 批复数量,"
        " t2.ddate 请购单日期,t2.ccode 请购单号,t2.fquantity 请购数量,t8.strContractID 合同号,t8.dblquantity 生效合同数量,"
        " t3.dpodate 订单日期,t3.cpoid 订单号,t3.iquantity 订单数量,t4.ddate 到货单日期,t4.ccode 到货单号,"
        " t4.fvalidquantity 到货数量,t5.ddate 入库单日期,t5.ccode 入库单号,t5.iquantity 入库数量,"
        " t6.ddate 领料申请日期,t6.ccode 领料申请单号,t6.iquantity 领料申请数量,t7.ddate 出库日期,"
        " t7.ccode 出库单号,t7.iquantity 材料出库数量,t1.cpautoid cpautoid,t1.autoid autoid"
        " from (select ddate,ccode,crdcode,crdname,cdepcode,cdepname,cpersoncode,cpersonname,"
        " cinvcode,cinvname,cinvstd,dduedate,iquantity,pfiquantity,cpcode,cpautoid,cinvm_unit,autoid"
        " from qv_kcmaterialapplist where 1=1";
    // The dialog's clauses each begin with " and "; together they stand in brackets.
    if (!entry::Trim(followWhere).empty()) sql += " and (1=1" + followWhere + ")";
    // The joined tables are grouped before the join, so quantities add up while max keeps one date
    // and one code: two material requisitions of 30 and 20 for the same plan line give one t6 row
    // with 50 and the greater code. Arrivals and receipts carry the order line (iposid);
    // zpurpotail turns that into the requisition line (iappids), on which both join t3. A receipt
    // therefore shows even where there is no arrival. The order of the joins matters, since t8 and
    // t3 name t2 in their conditions, and t4 and t5 name t3.
    sql +=
        ") t1 left join"
        " (select max(pu_AppHead.ddate) ddate,pu_AppHead.ccode ccode,pu_AppBody.autoid autoid,"
        " sum(pu_AppBody.fquantity) fquantity,pu_AppBody.cinvcode cinvcode"
        " from pu_AppHead inner join pu_AppBody on pu_AppHead.id=pu_AppBody.id"
        " group by pu_AppHead.ccode,pu_AppBody.cinvcode,pu_AppBody.autoid) t2"
        " on t1.cpautoid=t2.autoid and t1.cinvcode=t2.cinvcode"
        " left join (select max(strContractID) strContractID,cappcode,sum(dblquantity) dblquantity,"
        " strInvoiceID cinvcode,iappids from CM_Contract_Item_B group by cappcode,strInvoiceID,iappids) t8"
        " on t8.iappids=t2.autoid and t8.cappcode=t2.ccode and t8.cinvcode=t1.cinvcode"
        " left join (select max(zpurpoheader.dpodate) dpodate,max(zpurpoheader.cpoid) cpoid,"
        " sum(zpurpotail.iquantity) iquantity,zpurpotail.cupsocode cupsocode,zpurpotail.cinvcode cinvcode,"
        " pu_appvouch.cCode ccode,zpurpotail.iappids iappids"
        " from zpurpoheader inner join zpurpotail on zpurpoheader.poid=zpurpotail.poid"
        " left join pu_appvouchs on pu_appvouchs.AutoID=zpurpotail.iappids"
        " left join pu_appvouch on pu_appvouch.ID=pu_appvouchs.ID"
        " group by zpurpotail.cupsocode,zpurpotail.cinvcode,pu_appvouch.cCode,zpurpotail.iappids) t3"
        " on t3.ccode=t2.ccode and t2.cinvcode=t3.cinvcode and t3.iappids=t2.autoid"
        " left join (select max(pu_ArrHead.ddate) ddate,max(pu_ArrHead.ccode) ccode,"
        " sum(pu_ArrBody.fvalidquantity) fvalidquantity,pu_ArrBody.cordercode cordercode,"
        " pu_ArrBody.cinvcode cinvcode,pu_ArrBody.iposid iposid,zpurpotail.iappids iappids"
        " from pu_ArrHead inner join pu_ArrBody on pu_ArrHead.id=pu_ArrBody.id"
        " left join zpurpotail on zpurpotail.id=pu_ArrBody.iposid"
        " group by pu_ArrBody.cordercode,pu_ArrBody.cinvcode,pu_ArrBody.iposid,zpurpotail.iappids) t4"
        " on t4.iappids=t3.iappids and t3.cinvcode=t4.cinvcode"
        " left join (select max(zpurRkdList.ddate) ddate,max(zpurRkdList.ccode) ccode,"
        " sum(zpurRkdList.iquantity) iquantity,zpurRkdList.cordercode cordercode,zpurRkdList.cinvcode cinvcode,"
        " zpurRkdList.iposid iposid,zpurpotail.iappids iappids"
        " from zpurRkdList left join zpurpotail on zpurpotail.id=zpurRkdList.iposid"
        " group by zpurRkdList.cordercode,zpurRkdList.cinvcode,zpurRkdList.iposid,zpurpotail.iappids) t5"
        " on t5.cinvcode=t3.cinvcode and t5.iappids=t3.iappids"
        " left join (select max(ddate) ddate,max(ccode) ccode,sum(iquantity) iquantity,max(cdefine29) cdefine29,"
        " cdefine30,cinvcode from kcmaterialapplist group by cdefine29,cdefine30,cinvcode) t6"
        " on t1.ccode=t6.cdefine29 and t1.cinvcode=t6.cinvcode and CAST(t1.autoid AS VARCHAR(20))=t6.cdefine30"
        " left join (select max(RecordOutQ.ddate) ddate,max(RecordOutQ.ccode) ccode,"
        " sum(RecordOutsQ.iquantity) iquantity,RecordOutsQ.cinvcode cinvcode,RecordOutQ.cbuscode cbuscode,"
        " RecordOutsQ.cdefine29 cdefine29,RecordOutsQ.cdefine30 cdefine30"
        " from RecordOutQ inner join RecordOutsQ on RecordOutsQ.id=RecordOutQ.id"
        " group by RecordOutsQ.cinvcode,RecordOutQ.cbuscode,RecordOutsQ.cdefine29,RecordOutsQ.cdefine30) t7"
        " on t7.cinvcode=t1.cinvcode and t7.cdefine29=t1.ccode and t7.cdefine30=CAST(t1.autoid AS VARCHAR(20))"
        " order by t1.autoid";
    // A plan line can fill several rows: two requisitions made for it give two, both with the
    // plan's whole iquantity, so adding up that column would count it twice. Sorting by t1.autoid
    // keeps the rows of one plan line together.
    return sql;
}

}  // namespace planlist
