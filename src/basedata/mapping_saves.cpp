// The two mapping cards and their saves.
#include "basedata/mapping_card.h"
#include "entry/inv_class_mapping.h"
#include "entry/record_checks.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/table_lock_key.h"

namespace basedata {
namespace {

// Shared by both saves for an edit whose id and version no longer match a row.
const char* kChanged = "此记录不存在或被他人修改过!";

// The lists run in parallel: position 0 is the indicator and position 1 the inventory class in
// fields, labels, references, emptyTexts and maxLengths alike. SaveInvMap reads Value(0) and
// Value(1) in that order, so reordering them here would swap the columns it writes.
MappingCardSpec InventorySpec() {
    MappingCardSpec s;
    s.table = "qv_invdz";
    s.view = "V_QV_InvDz";
    s.editCaption = "材料分项指标存货对照修改";
    s.addCaption = "材料分项指标存货对照增加";
    s.fields = {"cfxcode", "cinvccode"};
    s.labels = {"材料分项指标", "存货分类"};
    s.references = {"qv_invfx", "InventoryClassNE_SA"};
    s.emptyTexts = {"材料分项指标不能为空!", "存货分类不能为空!"};
    s.maxLengths = {60, 10};
    return s;
}

// Position 0 is the warehouse and position 1 the department, the order SaveWhDep relies on.
// extraWhere repeats the bmrp=1 of the tree query in FrmWhDepList.
MappingCardSpec WarehouseSpec() {
    MappingCardSpec s;
    s.table = "qv_whdep";
    s.view = "V_QV_WhDep";
    s.editCaption = "仓库部门对照修改";
    s.addCaption = "仓库部门对照增加";
    s.fields = {"cwhcode", "cdepcode"};
    s.labels = {"仓库编码", "部门编码"};
    s.references = {"warehouse_aa", "department_aa"};
    s.emptyTexts = {"仓库编码不能为空!", "部门编码不能为空!"};
    s.maxLengths = {60, 10};
    s.secondSettings = "<Ref><RefSet bAuth=\"0\" /></Ref>";
    s.extraWhere = " bmrp=1 ";
    return s;
}

}  // namespace

Frminventory::Frminventory(entry::ModuleState& m) : MappingCard(m, InventorySpec()) {}

FrmWhDep::FrmWhDep(entry::ModuleState& m) : MappingCard(m, WarehouseSpec()) {}

// Adding refuses a class that overlaps an existing mapping, while editing removes the overlapping
// mappings. False reports a refusal or a database error; true is returned after a save and also
// when the edited row had vanished or changed.
bool Frminventory::SaveInvMap() {
    m_iChanged = 0;
    const std::string indicator = Value(0), invClass = Value(1);
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    try {
        entry::InvClassOverlap overlap;
        if (billstate != kEditing) {
            // The overlap is tested where the insert is made: two stations adding classes of one
            // branch at once do not both pass.
            conn.BeginTrans(suite::TransactionLocks::Keys);
            conn.LockKeys({suite::TableLockKey("qv_invdz")});
            if (entry::FindInvClassOverlap(m_.session, invClass, overlap)) {
                // The rollback comes before the message, so the transaction does not stay open
                // while the user reads it.
                RollBack(conn);
                Tell("已存在存货分类【" + invClass + "】或其上、下级分类的对照设置!");
                return false;
            }
            conn.Execute("insert into qv_invdz (cfxcode,cinvccode) values (?,?)", {indicator, invClass});
            conn.CommitTrans();
            Tell("保存成功!");
            return true;
        }
        // This refusal comes before BeginTrans, so it can return without a rollback.
        if (entry::RecordExists(m_.session, indicator, "qv_informations", "cfxcode")) {
            Tell("材料分项指标已使用,不能修改!");
            return false;
        }
        // The edited row gives way to the new pair together with every mapping on the new class's
        // branch, so that no class falls under two indicators.
        conn.BeginTrans(suite::TransactionLocks::Keys);
        conn.LockKeys({suite::TableLockKey("qv_invdz")});
        // Deleting by id and version both claims the row and proves nobody has changed it since it
        // was read. It runs before the overlap search, so the row being replaced is not there to
        // be counted as an overlap of its own new class.
        m_lngAffected =
            static_cast<int32_t>(conn.Execute("delete from qv_invdz where id=? and CAST(hxts AS VARCHAR(20))=?",
                                              {static_cast<long long>(billid), entry::Trim(m_strHxts)}));
        // Nothing has been written yet, so the other mappings on the branch stay untouched.
        if (m_lngAffected == 0) {
            RollBack(conn);
            Tell(kChanged);
            return true;
        }
        // Moving a mapping up to a parent class therefore also removes the mappings of its lower
        // classes, whichever indicator they belonged to. The user is not asked.
        if (entry::FindInvClassOverlap(m_.session, invClass, overlap)) entry::DeleteInvClassOverlap(conn, overlap);
        // The edit ends as a new row: the insert names no id, so billid and m_strHxts still
        // describe the deleted one.
        conn.Execute("insert into qv_invdz (cfxcode,cinvccode) values (?,?)", {indicator, invClass});
        conn.CommitTrans();
        Tell("修改完成!");
        return true;
    } catch (const suite::Error& e) {
        // Also reached when RecordExists throws, before any transaction was begun here.
        RollBack(conn);
        Tell(entry::TranslateDbError(m_.errorTexts, e.Description()));
        return false;
    }
}

// Unlike SaveInvMap, an edit updates the row in place and keeps its id. Only an exact repeat of
// the pair is refused, so one warehouse may have several departments and the reverse. The early
// returns leave without tx.Commit.
bool FrmWhDep::SaveWhDep() {
    m_iChanged = 0;
    const std::string warehouse = Value(0), department = Value(1);
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::vector<std::pair<std::string, std::string>> pair = {{"cwhcode", warehouse}, {"cdepcode", department}};
    const std::string exists = "已存在仓库【" + warehouse + "】和部门【" + department + "】的对照设置!";
    try {
        // The pair is tested where it is written: two stations saving one pair at once do not both pass.
        entry::Transaction tx(conn, suite::TransactionLocks::Keys);
        conn.LockKeys({suite::TableLockKey("qv_whdep")});
        if (billstate != kEditing) {
            if (entry::RecordExistsAll(conn, "qv_whdep", pair)) {
                Tell(exists);
                return false;
            }
            conn.Execute("insert into qv_whdep (cwhcode,cdepcode) values (?,?)", {warehouse, department});
            tx.Commit();
            Tell("保存成功!");
            return true;
        }
        // The row's own id is left out of the search. Row 7 saved again with its pair unchanged
        // passes, while the same pair on row 8 is refused.
        if (entry::RecordExistsAll(conn, "qv_whdep", pair, " and id<>?", {static_cast<long long>(billid)})) {
            Tell(exists);
            return false;
        }
        m_lngAffected = static_cast<int32_t>(
            conn.Execute("update qv_whdep set cwhcode=?,cdepcode=? where id=? and CAST(hxts AS VARCHAR(20))=?",
                         {warehouse, department, static_cast<long long>(billid), entry::Trim(m_strHxts)}));
        // Committing is harmless when no row matched, and it ends the transaction before the
        // message appears.
        tx.Commit();
        // A row that vanished or changed meanwhile is reported, and the card closes all the same.
        Tell(m_lngAffected == 0 ? kChanged : "修改完成!");
        return true;
    } catch (const suite::Error& e) {
        Tell(entry::TranslateDbError(m_.errorTexts, e.Description()));
        return false;
    }
}

}  // namespace basedata
