/*
 * Carries one generation run, shared by the detail and summary modes, from the opening questions
 * to the commit or rollback. Start asks the person's choices, opens the transaction and takes the
 * locks. For each row the mode then settles the requisition, has RowReads fetch the tax rate, time
 * and line key, and builds header and line from that state. Guard must pass before WriteBack,
 * KeepShares and Occupy change the plan line. The counter moves only when a line is written, which
 * is what decides where one requisition ends and the next begins.
 */
#include "balance/generation_run.h"

#include <algorithm>

#include "balance/balance_support.h"
#include "balance/pickers.h"
#include "db/option_registry.h"
#include "db/procedures_balance.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "entry/record_checks.h"
#include "entry/shared_lookups.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/workflow_checks.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_locks.h"
#include "suite/base/error.h"
#include "suite/base/typed_number.h"
#include "suite/db/table_lock_key.h"
#include "suite/db/xml_document.h"

namespace balance::generation_detail {

namespace {

// A name the document writes as its attribute unchanged and looks up as given.
bool PlainLowerName(const std::string& name) {
    // An XML name cannot start with a digit, so such a column key could not serve as an attribute
    // unchanged.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

}  // namespace

// Reads a field in one of two ways: straight from the grid cell when the name is plain and matches
// the column key letter for letter, otherwise through the row's XML. The direct way avoids
// building a document for each row.
std::string RowValues::operator[](const std::string& name) const {
    const int col = list_.ColIndex(name);
    if (PlainLowerName(name) && col >= 0 && list_.ColKey(col) == name) {
        const suite::FlexGrid& body = list_.Body();
        if (body.CellIsNull(row_, col)) return {};
        suite::FieldInfo field;
        field.name = name;
        field.type = body.ColDataType(col);
        const auto text = suite::VoucherValueText(
            field, suite::FieldValue(suite::FieldValue::Kind::Text, body.TextMatrix(row_, col)));
        if (!text) return {};
        return entry::Trim(*text, " ");
    }
    // The document is built on first need and then kept, so a cell changed afterwards is seen by
    // the direct way but not by this one.
    if (!doc_) {
        doc_ = std::make_unique<pugi::xml_document>();
        list_.RowXml(row_, *doc_);
    }
    return entry::GetAttrValue(suite::RowAt(*doc_, 0), name);
}

Columns HeaderDefines(const RowValues& values) {
    Columns out;
    for (int i = 1; i <= 16; ++i) {
        const std::string text = values["cdefine" + std::to_string(i)];
        // cDefine4 and cDefine6 hold dates: an empty one is no date.
        const bool date = i == 4 || i == 6;
        out.emplace_back("cDefine" + std::to_string(i),
                         text.empty() && date ? suite::Param(suite::Null{}) : suite::Param(text));
    }
    return out;
}

// Keys arrive as text from the list. Decimals are rounded away, so 12.4 gives 12, and text that is
// no number throws instead of becoming 0.
long long WholeNumber(const std::string& text) {
    auto value = suite::Decimal::Parse(text);
    if (!value) throw suite::Error(13, "类型不匹配: " + text);
    return value->Round(0).Truncate();
}

PurAppRun::PurAppRun(entry::ModuleState& state, const entry::OptionSnapshot& loaded, suite::ListControl& l,
                     std::string templateEntry)
    : m(state), options(loaded), list(l), templateEntry_(std::move(templateEntry)) {}

suite::Connection& PurAppRun::Conn() { return entry::OpenSharedConnection(m.session); }

bool PurAppRun::Marked(int row) const { return Cell(list, row, suite::kMarkColumn) == suite::kMarked; }

// False means the run ends quietly before a transaction exists, because of an overdue row or a
// declined choice; a missing template throws instead. The pickers all come before BeginTrans, so
// no lock is held while a person is deciding.
bool PurAppRun::Start() {
    m.session.Require({entry::SessionMember::Login});
    // These two are read as the run starts, not as the list was loaded.
    const entry::OptionSnapshot current = entry::ReadOptions(m.session);
    if (current.refuseOverdue) {
        const std::string business = suite::CanonicalDateText(m.session.login->curdate()).substr(0, 10);
        for (int row = 1; row < list.RowCount(); ++row) {
            const std::string due = suite::CanonicalDateText(Cell(list, row, "dduedate")).substr(0, 10);
            // The dates are compared as text, which relies on the canonical form running from year
            // to day. A row due on the login date itself passes, one due the day before stops the
            // whole run, and a row without a date is not checked.
            if (Marked(row) && !due.empty() && due < business) {
                entry::Notify(m.session, "选择记录中有需求日期小于登录日期的记录,不能生单!");
                return false;
            }
        }
    }
    workflowFlag = entry::IsPurAppWorkflowOn(m.session) ? "1" : "0";
    if (templateEntry_.empty()) throw suite::Error(9, "没有请购单显示模版");
    // The id is the text before the first underscore, so "12_A_B" gives "12". Without an
    // underscore the whole entry is taken.
    templateId = templateEntry_.substr(0, templateEntry_.find('_'));
    demandField = entry::Trim(current.demandDepartmentField);
    suite::Connection& conn = Conn();

    if (options.askPurchaseType) {
        ShowPurchaseTypePicker(m);
        if (m.purchase.typeOk == 0) return false;
    }
    // A department and salesman chosen for an earlier run do not carry into this one.
    m.purchase.exeDepCode.clear();
    m.purchase.exePerson.clear();
    if (options.askExecutingDepartment) {
        ShowExecutingDepartmentPicker(m);
        if (m.purchase.exeDepCode.empty()) return false;
    }
    // This default is set before the picker opens, and no refusal is checked after it, so the run
    // goes on even if the picker changes nothing.
    m.purchase.busType = "普通采购";
    if (options.askBusinessType) ShowBusinessTypePicker(m);

    conn.BeginTrans(suite::TransactionLocks::Keys);
    // The locks must be held before the writer gives out numbers and keys; otherwise two runs
    // could arrive at the same largest value plus one.
    LockRunKeys();
    writer_ = std::make_unique<PurAppWriter>(conn);
    counter_ = 1;
    return true;
}

// The plans of the rows the run may write back to, all in one call, then the requisition tables,
// whose keys and numbers the run gives as the largest plus one. A marked row stands for itself and,
// as a subtotal, for the plan rows of its block.
void PurAppRun::LockRunKeys() {
    suite::Connection& conn = Conn();
    std::vector<long long> lines;
    auto add = [&](int row) {
        // A row whose autoid is not a whole number adds nothing here, unlike this namespace's own
        // WholeNumber, which throws.
        if (auto autoid = entry::WholeNumber(Cell(list, row, "autoid"))) lines.push_back(*autoid);
    };
    for (int row = 1; row < list.RowCount(); ++row) {
        if (!Marked(row)) continue;
        add(row);
        // The walk goes up to the subtotal before it. With subtotals in rows 4 and 7 and row 7
        // marked, rows 6 and 5 are added.
        if (IsSubtotalRow(list, row))
            for (int r = row - 1; r >= 1 && !IsSubtotalRow(list, r); --r) add(r);
    }
    plan::LockPlans(conn, plan::PlansOfLines(conn, lines));
    conn.LockKeys({suite::TableLockKey("PU_AppVouch")});
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    // The separator depends on whether anything has been written yet, not on the position, so
    // empty parts at the front leave no separator while an empty part in the middle does.
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// The commit comes before the message, so the numbers a person reads are already stored.
void PurAppRun::Commit() {
    Conn().CommitTrans();
    // Rows whose quantity was all covered by stock make no requisition: say so, not "done".
    if (made_.empty()) return entry::Notify(m.session, "库存已满足,未生成请购单");
    entry::Notify(m.session, "生成请购单完成!请购单号: " + Joined(made_, ","));
}

// Does nothing without a connection or an open transaction, as when Start fails before BeginTrans.
void PurAppRun::RollBack() {
    if (m.session.conn && m.session.conn->InTransaction()) m.session.conn->RollbackTrans();
}

void PurAppRun::Failed(const std::string& description) {
    entry::Notify(m.session, "请购单生成失败,请检查第" + std::to_string(processing) + "记录!\n" + description);
}

// Without a user interface the refusal is not shown. A reason from the plan check brings its own
// leading comma, so none is added here.
void PurAppRun::Guarded(const GuardFailed& g) {
    if (!m.session.ui) return;
    m.session.ui->MessageBox("第" + std::to_string(g.row) + "行,单据号[" + g.code + "],存货[" + g.invCode + "_" + g.invName +
                          "]" + g.why,
                      "", suite::MsgIcon::None, suite::MsgButtons::Ok);
}

// The item's own purchaser goes first. The fallback is the person chosen for this run, which Start
// has cleared, so it is empty when nobody was chosen.
std::string PurAppRun::Purchaser(const std::string& invCode) {
    const std::string person = entry::GetInvPurPerson(m.session, invCode);
    return person.empty() ? m.purchase.exePerson : person;
}

// An option text whose value is 0 lets every line open its own requisition.
void PurAppRun::LinesPerRequisition() {
    // With a limit of 3 the counter stands at 4 after the third line, and the next row sets it
    // back to 1 and opens a requisition.
    if (counter_ > suite::TypedWholeValue(options.linesPerRequisition, "生成请购单时每张请购单记录数")) counter_ = 1;
}

// The number is taken here but recorded only by LineWritten, so a requisition that never gets a
// line does not record it.
void PurAppRun::OpenRequisition() {
    std::tie(number, code) = Writer().TakeNumber();
    headerKey = Writer().NewHeaderKey();
}

// Must run for each row, even one with quantity zero: the header, the line, the write-back and the
// log all use the time read here, and so agree on it.
void PurAppRun::RowReads(const std::string& invCode) {
    taxRate = Writer().TaxRate(invCode);
    now = NowText(m.session);
    lineKey = Writer().NewLineKey();
}

suite::Decimal PurAppRun::LineQuantity(const suite::Decimal& quantity) {
    // The decimals are held between 0 and 6, so a setting of 8 rounds to 6 places. With 2 places,
    // 2.347 becomes 2.35.
    return quantity.Round(std::clamp(entry::GetQtyDecimals(m.session), 0, 6));
}

bool PurAppRun::LongSet() { return entry::GetSysVersion(m.session) != kShortLineVersion; }

// Builds the header from what Start, OpenRequisition and RowReads left in the run, so those must
// have been called first. The person and the user-defined items are left for the caller to fill
// in.
PurAppHeader PurAppRun::NewHeader(const std::string& department) const {
    PurAppHeader h;
    h.templateId = templateId;
    h.id = headerKey;
    h.code = code;
    h.date = m.session.login->curdate();
    h.department = department;
    h.purchaseType = m.purchase.typeCode;
    h.busType = m.purchase.busType;
    h.maker = m.session.login->cUserName();
    h.workflowFlag = workflowFlag;
    h.makeTime = now;
    return h;
}

PurAppLine PurAppRun::NewLine(const std::string& inv, const suite::Decimal& quantity, const suite::Decimal& rate,
                              const std::string& due, const std::string& purchaser, const RowValues& values) {
    PurAppLine line;
    line.id = headerKey;
    line.autoId = lineKey;
    line.invCode = inv;
    line.quantity = LineQuantity(quantity);
    line.taxRate = taxRate;
    line.demandDate = suite::CanonicalDateText(due);
    // The division uses the quantity before rounding: 10 at a rate of 4 gives 2.5. A rate of zero
    // means no second unit, and is caught here so that nothing is divided by it.
    line.fnum = rate.IsZero() ? suite::Decimal() : quantity.Divide(rate);
    line.exeDepartment = m.purchase.exeDepCode;
    line.purchaser = purchaser;
    line.longSet = LongSet();
    line.projectClass = values["citem_class"];
    line.projectCode = values["citemcode"];
    line.projectName = values["citemname"];
    return line;
}

void PurAppRun::LineWritten() {
    Writer().RecordNumber(number);
    ++counter_;
    // Comparing with the last code is enough, because the lines of one requisition are written one
    // after another.
    if (made_.empty() || made_.back() != code) made_.push_back(code);
}

void PurAppRun::Guard(int row, const RowValues& values) {
    const long long autoid = WholeNumber(values["autoid"]);
    // The plan as stored inside this run's transaction: still verified and open. Asked before the
    // line's version, so that a plan closed since the load is named as closed.
    if (auto plan = Conn().Scalar("select id from qv_MaterialAppVouchs where autoid = ?", {autoid}))
        if (auto why = plan::StoredRefusal(Conn(), plan->Int(), plan::PlanChange::Balance))
            throw GuardFailed{row, values["ccode"], values["cinvcode"], values["cinvname"], "," + *why};
    // Compares the version loaded into the list with the stored one, so that a line someone
    // changed after the load stops the run instead of being overwritten.
    if (!entry::IsRowUnchanged(m.session, autoid, values["bhxts"], "QV_materialappd", "autoid", "bhxts"))
        throw GuardFailed{row, values["ccode"], values["cinvcode"], values["cinvname"]};
}

void PurAppRun::WriteBack(const std::string& invCode, const std::vector<std::string>& keys, const std::string& outcome,
                          long long key) {
    std::string marks;
    // The first five values follow the order of the placeholders in the statement, and the keys
    // come after them; three keys give "?, ?, ?". The key list must not be empty, since an empty
    // "in ()" is not valid SQL in common engines.
    suite::Params params = {outcome, SqlValue(key), m.session.login->cUserName(), now, invCode};
    for (const std::string& k : keys) {
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(WholeNumber(k));
    }
    Conn().Execute("update qv_MaterialAppVouchs set cpcode = ?, cpautoid = ?, cmakevouchperson = ?,"
                   " cmakevouchdate = ? where cinvcode = ? and autoid in (" + marks + ")",
                   params);
}

void PurAppRun::KeepShares(const std::vector<Share>& shares, long long key) {
    // Rows of a few hundred lines at a time keep every statement well inside the engines' limits.
    const size_t kRowsPerStatement = 300;
    // For 650 shares the statements cover 300, 300 and 50 rows.
    for (size_t from = 0; from < shares.size(); from += kRowsPerStatement) {
        const size_t to = std::min(shares.size(), from + kRowsPerStatement);
        std::string marks, rows;
        suite::Params keys, values;
        for (size_t i = from; i < to; ++i) {
            const long long autoid = WholeNumber(shares[i].first);
            marks += marks.empty() ? "?" : ", ?";
            rows += rows.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
            keys.push_back(autoid);
            values.insert(values.end(), {autoid, key, shares[i].second});
        }
        // Old shares go first, so a plan line generated again does not keep its earlier share
        // beside the new one. With key 0 there is no requisition line, and the deletion is all
        // that happens.
        Conn().Execute("delete from qv_pushare where qvautoid in (" + marks + ")", keys);
        if (key != 0) Conn().Execute("insert into qv_pushare (qvautoid, cpautoid, iquantity) values " + rows, values);
    }
}

// Records on the plan line the chosen warehouses, cut to 200 characters, and the stock it uses.
// The split by warehouse is made only while the option is on, read now and not when the list was
// loaded.
void PurAppRun::Occupy(const std::string& invCode, const std::string& key, const std::string& onHand) {
    const long long autoid = WholeNumber(key);
    const suite::Decimal quantity = Number(onHand);
    Conn().Execute("update qv_MaterialAppVouchs set ctwhcode = ?, iusecurrent = ? where autoid = ?",
                   {LeftChars(m.warehousePick.text, 200), quantity, autoid});
    if (entry::ReadOptions(m.session).byWarehouse)
        db::P_WD_XJ_WHdetail(Conn(), invCode, autoid, quantity, m.warehousePick.codes);
}

void PurAppRun::MarkDone(int row) {
    SetCell(list, row, "cbs", "t");
    // Clearing the mark is what lets the detail mode's repeated passes end. Both cells change
    // before the commit, so a rollback does not restore them.
    SetCell(list, row, suite::kMarkColumn, "");
}

// The source keys depend on the mode: detail mode passes the plan's code and the line's autoid,
// summary mode the item code and the joined autoids. The quantity is logged as the text in the
// list, not as the rounded value on the requisition line.
void PurAppRun::Log(const std::string& outcome, long long key, const std::string& key1, const std::string& key2,
                    const std::string& quantity) {
    Conn().Execute(
        "insert into qv_makepuVouch (cmaketime, cmaker, cpcode, cpautoid, csourcekey1, csourcekey2, cquantity)"
        " values (?, ?, ?, ?, ?, ?, ?)",
        {now, m.session.login->cUserName(), outcome, SqlValue(key), key1, key2, quantity});
}

}  // namespace balance::generation_detail
