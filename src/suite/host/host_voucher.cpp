/*
 * Runs one window for five kinds of documents, with the table and column names of each kind taken
 * from kInfos. The control ctlVoucher holds the document on screen and whether it is browsed,
 * added or edited; verified_ follows the stored document. A command checks that state and the
 * user's right, takes head and body out of the control, asks the plug-in's entry class, and writes
 * within one transaction. After a successful write the control is loaded again, so the screen
 * shows what was stored. The console reaches the same commands through Act and Press.
 */
#include "suite/host/host_voucher.h"

#include <strings.h>

#include "suite/base/error.h"
#include "suite/base/text.h"
#include "suite/controls/edit_question.h"
#include "suite/db/purchase_orders.h"
#include "suite/db/xml_document.h"
#include "suite/host/host_voucher_layout.h"
#include "suite/host/host_voucher_shown.h"
#include "suite/services/right_refusal.h"

namespace suite {
namespace {

// InfoOf indexes this table by the value of HostVoucherKind, so the rows must stay in the order of
// that enum. An empty string means that the kind has no such value: AddNew tests cvouchtype and
// PressRefusal tests menuType before using them. Two kinds share rdrecord and rdrecords, so a
// table name alone does not tell the kind.
const HostVoucherInfo kInfos[] = {
    {"领料申请单", "MaterialAppVouch", "MaterialAppVouchs", "id", "autoid", "0413", "64", "", "chandler", "dveridate",
     "iquantity", "inum", kMaterialRequisitionRights},
    {"材料出库单", "rdrecord", "rdrecords", "id", "autoid", "0412", "11", "11", "chandler", "dveridate",
     "iquantity", "inum", kMaterialOutboundRights},
    {"采购入库单", "rdrecord", "rdrecords", "id", "autoid", "24", "", "01", "chandler", "dveridate",
     "iquantity", "inum", kPurchaseReceiptRights},
    {"采购请购单", "pu_appvouch", "pu_appvouchs", "ID", "AutoID", "27", "", "", "cVerifier", "cAuditDate",
     "fquantity", "fnum", kPurchaseRequisitionRights},
    {"采购订单", "zpurpoheader", "zpurpotail", "poid", "id", "", "", "", "chandler", "dveridate", "iquantity", "",
     kPurchaseOrderRights},
};

// The requisition window marks its header document with an element of its own.
void AddVouchTypeMark(HostVoucherKind kind, pugi::xml_document& head) {
    if (kind != HostVoucherKind::MaterialRequisition) return;
    pugi::xml_node root = head.document_element();
    // An empty document has no root, and pugixml ignores an append to a null node, so without this
    // the mark would be lost without an error.
    if (!root) root = head.append_child("xml");
    root.append_child("vouchtype").append_attribute("type") = "64";
}

// What the window shows after a save: the rows as written, unmarked, without deleted lines.
void AsStored(pugi::xml_document& head, pugi::xml_document& body) {
    for (pugi::xml_node n : SelectNodes(head, "//vouchtype")) n.parent().remove_child(n);
    // Deleted rows go before the marks are cleared below, because RowsMarked finds them by their
    // mark.
    for (pugi::xml_node row : RowsMarked(body, kEditDeleted)) row.parent().remove_child(row);
    for (pugi::xml_document* doc : {&head, &body})
        for (pugi::xml_node row : SelectRows(*doc)) SetEditProp(row, "");
}

}  // namespace

const HostVoucherInfo& InfoOf(HostVoucherKind kind) { return kInfos[static_cast<int>(kind)]; }

// ---- small members -----------------------------------------------------------------------------

HostToolbar::HostToolbar() {
    // Press handles tlbCancel, tlbAddLine, tlbDelLine, tlbOrder and tlbMakeVouch itself, so they
    // have no button here.
    for (const char* key : {"tlbAdd", "tlbModify", "tlbSave", "tlbDelete", "tlbVerify", "tlbUnVerify", "tlbPrint"})
        buttons_.push_back({key});
}

HostButton& HostToolbar::Buttons(const std::string& key) {
    for (auto& b : buttons_)
        if (SameText(b.Key, key)) return b;
    // The result is a reference, so an unknown key has to end in an Error.
    throw Error(35601, "元素未找到: " + key);
}

void HostCombo::SetText(const std::string& text) {
    // Stored before Change runs, so a handler that reads Text() sees the new name. Change also
    // runs when the text is the same as before.
    text_ = text;
    if (Change) Change(text);
}

// ---- the window --------------------------------------------------------------------------------

HostVoucherWindow::HostVoucherWindow(HostVoucherKind kind, std::shared_ptr<Login> login, Ui& ui,
                                     std::shared_ptr<Business> business, HostModuleClasses classes,
                                     const HostDecimals& decimals, CallLog* log)
    : kind_(kind), login_(std::move(login)), ui_(ui), classes_(std::move(classes)), log_(log) {
    // The parameter login was moved into login_ above and is null by now, so the body uses the
    // member. It must not be null.
    cnn_ = OpenConnection(login_->HxDbName());
    ctbctrl1_.Business = std::move(business);
    ctlVoucher.SetLoginObj(login_);
    ctlVoucher.SetTemplate(HostVoucherLayout(kind_));
    SetHostVoucherDecimals(decimals, ctlVoucher);
    Recordset names = cnn_->Query(
        "select VT_Name from VoucherTemplates where VT_CardNumber=? and vt_templatemode=0 order by VT_ID",
        {std::string(InfoOf(kind_).card)});
    for (const auto& row : names.Rows()) combo_.Items.push_back(row[0].Text());
    // This handler and the ones below capture this, so the window must stay at one address while
    // combo_ or ctlVoucher can raise events.
    combo_.Change = [this](const std::string& name) { ApplyTemplate(name); };
    ctlVoucher.events.BodyCellCheck = [this](std::string& value, int& result, int row, int column, ReferArgs& args) {
        LineEdited(value, result, row, column, args.chosenRows != nullptr);
    };
    ctlVoucher.events.BodyBeforeRefer = [this](int line, int column, std::string&, ReferArgs& args) {
        BeforeLineRefer(line, column, args);
    };
    ctlVoucher.events.HeadCellCheck = [this](std::string& key, std::string& value, int& result, ReferArgs&) {
        HeadEdited(key, value, result);
    };
    ctlVoucher.events.ValueRefused = [this](const std::string& text) { Show(text); };
    ctlVoucher.events.ShownAs = [this](int section, const std::string& key, const std::string& stored) {
        return ShownHostValue(*cnn_, section, key, stored, kind_ == HostVoucherKind::PurchaseOrder);
    };
}

HostVoucherWindow::~HostVoucherWindow() = default;

void HostVoucherWindow::Record(const std::string& member, const std::string& argument) {
    if (log_) log_->Append("HostVoucher", member, {Caption(), argument});
}

void HostVoucherWindow::Show(const std::string& text) {
    ui_.MessageBox(text, "提示", MsgIcon::Exclamation, MsgButtons::Ok);
}

// Returns the text of the first problem found, or an empty string when there is none: first the
// warehouse, then the line quantities, then the decimal places. Save and Verify share it;
// verifying changes the wording and leaves out the last check.
std::string HostVoucherWindow::DocumentProblem(const pugi::xml_document& head, const pugi::xml_document& body,
                                               bool verifying) {
    const std::string refused = verifying ? ", 不能审核: 请修改单据, 填写" : ", 不能保存: 请填写";
    // StockByWarehouse may be unset, which counts as false.
    const bool linesByWarehouse = StockByWarehouse && StockByWarehouse();
    if (const std::string problem = WarehouseProblem(kind_, head, body, linesByWarehouse); !problem.empty())
        return problem + refused + "仓库编码!";
    if (const std::string problem = LineQuantityProblem(kind_, body); !problem.empty())
        return problem + refused + "大于0的数量!";
    // A document stored before keeps its figures; what is typed now is held to the places shown.
    if (verifying) return {};
    const int places = ctlVoucher.Decimals(1, InfoOf(kind_).quantity);
    if (const std::string problem = LinePlacesProblem(kind_, body, places); !problem.empty())
        return problem + ", 不能保存!";
    return {};
}

namespace {

// What a station holding one of the window's rights is doing: a host window claims a right only
// for the moment of one command, so the person is told to try again, not to wait for a window.
std::string HeldFor(const HostVoucherRights& rights, const std::string& rightId) {
    if (rightId == rights.open) return "打开";
    if (rightId == rights.edit) return "保存";
    if (rightId == rights.remove) return "删除";
    if (rightId == rights.verify) return "审核";
    // MakeOrder claims this right from a requisition window, whose own rights tested above do not
    // cover it.
    if (rightId == kPurchaseOrderRights.edit) return "生成采购订单";
    return "使用";
}

}  // namespace

// Claims the right with -1 and gives it back at once with 0, so true means that it could be had at
// this moment. On refusal the user has already been told who or what is in the way, and the caller
// just returns false.
bool HostVoucherWindow::Allowed(const char* rightId) {
    if (!login_->TaskExec(rightId, -1)) {
        Show(RightBusyText(*login_, Caption(), HeldFor(InfoOf(kind_).rights, rightId)));
        return false;
    }
    login_->TaskExec(rightId, 0);
    return true;
}

bool HostVoucherWindow::MayOpen() { return Allowed(InfoOf(kind_).rights.open); }

// The id of the document on screen, or empty when the header has no row or no id yet. Callers take
// empty to mean "not stored" and test it before std::stoll, which throws on empty text.
std::string HostVoucherWindow::DocumentId() const {
    pugi::xml_node row = RowAt(ctlVoucher.HeaderDom(), 0);
    return row ? Trim(AttributeText(row, "id"), " \t") : std::string();
}

// Each call makes a new object. A command whose hooks belong together, such as Save and AfterSave,
// therefore keeps one cls for all of them. An unset factory and one that returns null both end in
// Error 429.
std::shared_ptr<VoucherWindowCallbacks> HostVoucherWindow::EntryClass() {
    auto cls = classes_.NewEntryClass ? classes_.NewEntryClass() : nullptr;
    if (!cls) throw Error(429, "ActiveX 部件不能创建对象: Q9Plenmor.ClsMain");
    return cls;
}

void HostVoucherWindow::ApplyTemplate(const std::string& name) {
    // Open sets the combo's text only to show a name. This test keeps that from writing into a
    // document that is merely browsed.
    if (ctlVoucher.VoucherState() == kVoucherBrowsing) return;
    auto id = cnn_->Scalar(
        "select VT_ID from VoucherTemplates where VT_Name=? and VT_CardNumber=? and vt_templatemode=0 order by VT_ID",
        {name, std::string(InfoOf(kind_).card)});
    // A name that matches no template of this card leaves the header as it was.
    if (!id) return;
    ctlVoucher.SetHeaderText("vt_id", id->Text());
    // The purchase requisition carries the template id in a second header column as well.
    if (kind_ == HostVoucherKind::PurchaseRequisition) ctlVoucher.SetHeaderText("ivtid", id->Text());
}

// The press is logged before the command runs, so a refused command is in the log too. A key that
// matches none of the seven does nothing, and the bool results of the commands are dropped.
void HostVoucherWindow::toolbar1_buttonclick(HostButton& button) {
    Record("toolbar1_buttonclick", button.Key);
    const std::string& key = button.Key;
    if (SameText(key, "tlbAdd")) AddNew();
    else if (SameText(key, "tlbModify")) Modify();
    else if (SameText(key, "tlbSave")) Save();
    else if (SameText(key, "tlbDelete")) Delete();
    else if (SameText(key, "tlbVerify")) Verify();
    else if (SameText(key, "tlbUnVerify")) UnVerify();
    else if (SameText(key, "tlbPrint")) Print();
}

bool HostVoucherWindow::AddNew() {
    // Asked first, because the answer may save the edit now on screen or keep it; the new document
    // would replace it.
    if (!MayLeaveEdit(ui_, ctlVoucher, [this] { Save(); })) return false;
    if (!Allowed(InfoOf(kind_).rights.edit)) return false;
    pugi::xml_document head, body;
    NewHostDocuments(*cnn_, kind_, head, body);
    ctlVoucher.LoadVoucher(0, head, body);
    // Must come before the combo is set below: while browsing, ApplyTemplate returns early and the
    // new document would get no vt_id from it.
    ctlVoucher.SetVoucherState(kVoucherAdding);
    verified_ = false;
    const HostVoucherInfo& info = InfoOf(kind_);
    if (*info.cvouchtype) ctlVoucher.SetHeaderText("cvouchtype", info.cvouchtype);
    ctlVoucher.SetHeaderText("ddate", login_->curdate());
    ctlVoucher.SetHeaderText("cmaker", login_->cUserName());
    // Choosing the first template runs ApplyTemplate through Change, which writes its id into the
    // header.
    combo_.SetText(combo_.Items.empty() ? std::string() : combo_.Items.front());
    return true;
}

// Loads into local documents first, so when the id is not found the window keeps what it shows and
// the result is false. Verify, UnVerify and Cancel use it to read the stored document again.
bool HostVoucherWindow::Open(long long id) {
    pugi::xml_document head, body;
    if (!LoadHostDocuments(*cnn_, kind_, id, head, body)) return false;
    ctlVoucher.SetVoucherState(kVoucherBrowsing);
    ctlVoucher.LoadFlag = true;
    ctlVoucher.SetVoucherDom(head, body);
    // A document counts as verified when its verifier column holds more than blanks; UnVerify sets
    // that column to NULL.
    verified_ = !Trim(ctlVoucher.headerText(InfoOf(kind_).verifier), " \t").empty();
    auto name = cnn_->Scalar("select VT_Name from VoucherTemplates where VT_ID=?",
                             {ctlVoucher.headerText("vt_id")});
    combo_.SetText(name ? name->Text() : std::string());
    return true;
}

bool HostVoucherWindow::Modify() {
    if (ctlVoucher.VoucherState() != kVoucherBrowsing || DocumentId().empty()) return false;
    // Press lets tlbModify through for a verified document so that this message is shown.
    if (verified_) {
        Show("单据已审核,弃审后才能修改!");
        return false;
    }
    if (!Allowed(InfoOf(kind_).rights.edit)) return false;
    pugi::xml_document head, body;
    ctlVoucher.GetVoucherDom(head, body);
    int row = ctlVoucher.row();
    std::string err;
    bool suc = true;
    // The plug-in has two say-so's, on the body and on the position, and the second is asked only
    // if the first agreed. Head and body are local here, so changes made to them do not reach the
    // screen.
    EntryClass()->CanModifyBody(&head, &body, row, *cnn_, login_.get(), err, suc);
    if (suc) EntryClass()->CanModifyPosition(&head, &body, row, *cnn_, login_.get(), err, suc);
    if (!suc) {
        Show(err);
        return false;
    }
    ctlVoucher.SetVoucherState(kVoucherEditing);
    return true;
}

// Checks the document, then runs the plug-in's Save, the write and the plug-in's AfterSave in one
// transaction. On a false result the control has not been reloaded and is still in its editing
// state, so the user can correct the document and save again.
bool HostVoucherWindow::Save() {
    if (ctlVoucher.VoucherState() == kVoucherBrowsing || !Allowed(InfoOf(kind_).rights.edit)) return false;
    Record("Save");
    pugi::xml_document head, body;
    ctlVoucher.GetVoucherDom(head, body);
    pugi::xml_node headRow = RowAt(head, 0);
    // Only a document that already has an id gets a modifier; a new one has just its cmaker from
    // AddNew.
    if (headRow && !DocumentId().empty()) SetAttribute(headRow, "cmodifyperson", login_->cUserName());
    AddVouchTypeMark(kind_, head);
    // Checked before BeginTrans, so an incomplete document takes no locks and never reaches the
    // plug-in.
    if (const std::string problem = DocumentProblem(head, body, false); !problem.empty()) {
        Show(problem);
        return false;
    }
    try {
        auto cls = EntryClass();
        // The entry class names the locks this document needs, so it has to exist before the
        // transaction begins.
        cnn_->BeginTrans(cls->SaveLocks(&head));
        std::string err;
        bool suc = true;
        // Runs before the write on the same head and body, so any change the plug-in makes to them
        // is stored with the document.
        cls->Save(&head, &body, *cnn_, login_.get(), err, suc);
        if (suc) {
            WriteHostDocuments(*cnn_, kind_, head, body);
            Recordset headRows = DocumentRecordset(head), bodyRows = DocumentRecordset(body);
            err.clear();
            // Still before the commit: if AfterSave sets suc to false, the rows written above are
            // rolled back with the rest.
            cls->AfterSave(&headRows, &bodyRows, *cnn_, login_.get(), err, suc);
        }
        if (!suc) {
            cnn_->RollbackTrans();
            Show(err);
            return false;
        }
        cnn_->CommitTrans();
    } catch (const Error& e) {
        // BeginTrans or EntryClass may itself have thrown, and then there is no transaction to
        // roll back.
        if (cnn_->InTransaction()) cnn_->RollbackTrans();
        Show(e.Description());
        return false;
    }
    // Done only after the commit, since the write needs the marks. Of three rows with one marked
    // deleted, the write gets all three and the screen then shows two.
    AsStored(head, body);
    ctlVoucher.SetVoucherState(kVoucherBrowsing);
    ctlVoucher.LoadFlag = true;
    ctlVoucher.SetVoucherDom(head, body);
    return true;
}

// Frame for Delete, Verify and UnVerify on a browsed, stored document. First call asks the
// plug-in, which refuses through suc and err; then change does the window's own writes, which
// refuse by throwing Error. Either refusal rolls back both and shows the text. True means
// committed.
bool HostVoucherWindow::RunInTransaction(
    const char* member,
    const std::function<void(pugi::xml_document&, pugi::xml_document&, std::string&, bool&)>& call,
    const std::function<void()>& change) {
    if (ctlVoucher.VoucherState() != kVoucherBrowsing || DocumentId().empty()) return false;
    Record(member);
    pugi::xml_document head, body;
    ctlVoucher.GetVoucherDom(head, body);
    AddVouchTypeMark(kind_, head);
    try {
        cnn_->BeginTrans();
        std::string err;
        bool suc = true;
        call(head, body, err, suc);
        if (!suc) {
            cnn_->RollbackTrans();
            Show(err);
            return false;
        }
        // Not reached when the plug-in refused, so the window's tables change only with its
        // consent.
        change();
        cnn_->CommitTrans();
    } catch (const Error& e) {
        if (cnn_->InTransaction()) cnn_->RollbackTrans();
        Show(e.Description());
        return false;
    }
    return true;
}

bool HostVoucherWindow::Delete() {
    std::string id = DocumentId();
    if (ctlVoucher.VoucherState() != kVoucherBrowsing || id.empty()) return false;
    if (verified_) {
        Show("单据已审核,不能删除!");
        return false;
    }
    // The right is tried before the question, so nobody confirms a deletion that would then be
    // refused.
    if (!Allowed(InfoOf(kind_).rights.remove)) return false;
    if (ui_.MessageBox("确认要删除此单据吗?", "提示", MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    auto cls = EntryClass();
    bool done = RunInTransaction(
        "Delete",
        [&](pugi::xml_document& head, pugi::xml_document& body, std::string& err, bool& suc) {
            cls->Delete(&head, &body, *cnn_, login_.get(), err, suc);
            if (suc) return;
            std::string rollbackErr;
            bool rollbackSuc = true;
            // Runs while the transaction is still open; RunInTransaction rolls back after this
            // returns. Its own outcome goes into separate variables, so the user sees the reason
            // given by Delete.
            cls->DeleteRollBack(&head, &body, *cnn_, login_.get(), rollbackErr, rollbackSuc);
        },
        [&] { DeleteHostDocument(*cnn_, kind_, std::stoll(id)); });
    if (!done) return false;
    ShowEmpty();
    return true;
}

// Shows the same blank documents that AddNew starts from, but browsing and without defaults such
// as ddate and cmaker. Used after a deletion and when a new document is given up.
void HostVoucherWindow::ShowEmpty() {
    pugi::xml_document head, body;
    NewHostDocuments(*cnn_, kind_, head, body);
    ctlVoucher.SetVoucherState(kVoucherBrowsing);
    ctlVoucher.LoadFlag = true;
    ctlVoucher.SetVoucherDom(head, body);
    verified_ = false;
}

bool HostVoucherWindow::Verify() {
    // Allowed stands last, so no right is claimed and no busy message appears when the state
    // already rules the command out.
    if (verified_ || ctlVoucher.VoucherState() != kVoucherBrowsing || DocumentId().empty() ||
        !Allowed(InfoOf(kind_).rights.verify))
        return false;
    std::string id = DocumentId();
    // A document stored without a warehouse or a line without a quantity (before saves were held
    // to them) is named, not verified.
    pugi::xml_document shownHead, shownBody;
    ctlVoucher.GetVoucherDom(shownHead, shownBody);
    if (const std::string problem = DocumentProblem(shownHead, shownBody, true); !problem.empty()) {
        Show(problem);
        return false;
    }
    auto cls = EntryClass();
    const HostVoucherInfo& info = InfoOf(kind_);
    bool done = RunInTransaction(
        "Verify",
        [&](pugi::xml_document& head, pugi::xml_document& body, std::string& err, bool& suc) {
            cls->Verify(&head, &body, *cnn_, login_.get(), err, suc);
            // The follow-up hook reports into variables of its own, so err keeps the text of
            // Verify itself, which is what RunInTransaction shows.
            std::string other;
            bool otherSuc = true;
            if (suc) cls->AfterVerify(&head, &body, *cnn_, login_.get(), other, otherSuc);
            else cls->VerifyRollBack(&head, &body, *cnn_, login_.get(), other, otherSuc);
        },
        [&] {
            // Table and column names come from kInfos and the values are bound. For a purchase
            // requisition the text is "update pu_appvouch set cVerifier=?, cAuditDate=? where
            // ID=?".
            cnn_->Execute(std::string("update ") + info.headTable + " set " + info.verifier + "=?, " + info.verifyDate +
                              "=? where " + info.headKey + "=?",
                          {login_->cUserName(), login_->curdate(), std::stoll(id)});
            // Within the same transaction as the verifier, so the stock and the mark change
            // together. The last argument is the direction: 1 here, -1 in UnVerify.
            MoveStock(*cnn_, kind_, std::stoll(id), 1);
            RecountReceiptReceived(*cnn_, kind_, std::stoll(id));
        });
    // Reading the document again brings the verifier onto the screen and sets verified_, which
    // nothing above has changed.
    if (done) Open(std::stoll(id));
    return done;
}

// The mirror of Verify, under the same right. It does not call DocumentProblem, so a document with
// gaps can still be released for correction.
bool HostVoucherWindow::UnVerify() {
    if (!verified_ || ctlVoucher.VoucherState() != kVoucherBrowsing || DocumentId().empty() ||
        !Allowed(InfoOf(kind_).rights.verify))
        return false;
    std::string id = DocumentId();
    auto cls = EntryClass();
    const HostVoucherInfo& info = InfoOf(kind_);
    bool done = RunInTransaction(
        "UnVerify",
        [&](pugi::xml_document& head, pugi::xml_document& body, std::string& err, bool& suc) {
            cls->UnVerify(&head, &body, *cnn_, login_.get(), err, suc);
            std::string other;
            bool otherSuc = true;
            if (suc) cls->AfterUnVerify(&head, &body, *cnn_, login_.get(), other, otherSuc);
            else cls->UnVerifyRollBack(&head, &body, *cnn_, login_.get(), other, otherSuc);
        },
        [&] {
            // NULL in the verifier column is what makes Open take the document as unverified
            // again.
            cnn_->Execute(std::string("update ") + info.headTable + " set " + info.verifier + "=NULL, " +
                              info.verifyDate + "=NULL where " + info.headKey + "=?",
                          {std::stoll(id)});
            MoveStock(*cnn_, kind_, std::stoll(id), -1);
            RecountReceiptReceived(*cnn_, kind_, std::stoll(id));
        });
    if (done) Open(std::stoll(id));
    return done;
}

// Lines count from 1: with three lines, 1 to 3 are accepted, while 0 and 4 return false without a
// message. The plug-in may refuse with one. The line leaves the control only; tables change at the
// next Save.
bool HostVoucherWindow::DeleteLine(int line) {
    if (ctlVoucher.VoucherState() == kVoucherBrowsing || line < 1 || line > ctlVoucher.BodyRowCount()) return false;
    pugi::xml_document head, body;
    ctlVoucher.GetVoucherDom(head, body);
    std::string err;
    bool suc = true;
    EntryClass()->DeleteLine(&head, &body, line, *cnn_, login_.get(), err, suc);
    if (!suc) {
        Show(err);
        return false;
    }
    return ctlVoucher.RemoveLine(line);
}

// The plug-in does the printing and gets the document as it is in the control, with the current
// row. There is no test of state or right here; PressableButtons offers the button only for a
// stored document that is being browsed.
bool HostVoucherWindow::Print() {
    pugi::xml_document head, body;
    ctlVoucher.GetVoucherDom(head, body);
    int row = ctlVoucher.row();
    std::string err;
    bool suc = true;
    Login* other = nullptr;
    EntryClass()->PrintBill(&head, &body, row, *cnn_, login_.get(), err, suc, other);
    if (!suc) Show(err);
    return suc;
}

// The plug-in decides what a double click does; the line number is passed on unchecked.
bool HostVoucherWindow::DblClick(int line) {
    pugi::xml_document head, body;
    ctlVoucher.GetVoucherDom(head, body);
    std::string err;
    bool suc = true;
    EntryClass()->ctlVoucher1_DblClick(&head, &body, line, *cnn_, login_.get(), err, suc);
    if (!suc) Show(err);
    return suc;
}

bool HostVoucherWindow::Cancel() {
    if (ctlVoucher.VoucherState() == kVoucherBrowsing) return false;
    std::string id = DocumentId();
    // A stored document is read again from the database, which drops the edits. The result is
    // false if it is no longer there.
    if (!id.empty()) return Open(std::stoll(id));
    ShowEmpty();
    return true;
}

bool HostVoucherWindow::MakeOrder() {
    if (kind_ != HostVoucherKind::PurchaseRequisition || ctlVoucher.VoucherState() != kVoucherBrowsing ||
        DocumentId().empty())
        return false;
    // This writes a purchase order, so it needs that document's edit right, not the requisition's.
    if (!Allowed(kPurchaseOrderRights.edit)) return false;
    Record("MakeOrder");
    std::string code;
    try {
        // Has its own transaction instead of RunInTransaction, since the plug-in is not asked
        // here.
        cnn_->BeginTrans();
        code = WritePurchaseOrder(*cnn_, std::stoll(DocumentId()), login_->curdate());
        cnn_->CommitTrans();
    } catch (const Error& e) {
        if (cnn_->InTransaction()) cnn_->RollbackTrans();
        Show(e.Description());
        return false;
    }
    // Shown after the commit, so the user is never given the number of an order that was rolled
    // back.
    Show("采购订单已生成: " + code);
    return true;
}

// ---- console -----------------------------------------------------------------------------------

std::vector<std::string> HostVoucherWindow::PressableButtons() {
    // The keys that make sense now, in the order they are drawn. A stored, unverified document
    // being browsed gives tlbAdd, tlbModify, tlbDelete, tlbVerify, tlbPrint, then the order,
    // plug-in and custom keys that apply. Press refuses what is not listed, apart from the
    // exceptions it names.
    std::vector<std::string> keys;
    if (kind_ == HostVoucherKind::PurchaseOrder) return keys;  // shown only
    const bool stored = !DocumentId().empty();
    if (ctlVoucher.VoucherState() == kVoucherBrowsing) {
        keys.push_back("tlbAdd");
        if (stored && !verified_) keys.insert(keys.end(), {"tlbModify", "tlbDelete", "tlbVerify"});
        if (stored && verified_) keys.push_back("tlbUnVerify");
        if (stored) keys.push_back("tlbPrint");
        // The tests run left to right: stored guards std::stoll against an empty id, and the
        // database is asked only for a requisition. No lines left to order means no tlbOrder.
        if (stored && kind_ == HostVoucherKind::PurchaseRequisition &&
            !LeftToOrder(*cnn_, std::stoll(DocumentId())).lines.empty())
            keys.push_back("tlbOrder");
        if (PluginMenuOffered()) keys.push_back("tlbMakeVouch");
    } else {
        keys.insert(keys.end(), {"tlbSave", "tlbCancel", "tlbAddLine"});
        if (ctlVoucher.BodyRowCount() > 0) keys.push_back("tlbDelLine");
    }
    // Custom buttons are offered both while browsing and while editing, but not for a purchase
    // order, which returned above.
    for (const std::string& key : CustomButtons()) keys.push_back(key);
    return keys;
}

namespace {

std::string PressableText(const std::vector<std::string>& keys) {
    std::string pressable;
    for (const std::string& k : keys) pressable += (pressable.empty() ? "" : ", ") + k;
    return pressable.empty() ? "现在没有可按的按钮" : "可按的按钮: " + pressable;
}

}  // namespace

// Says why a key is refused. It relies on the key not being in keys, as Press has checked, and
// does not test that again.
std::string HostVoucherWindow::PressRefusal(const std::string& key, const std::vector<std::string>& keys) {
    const std::string pressable = PressableText(keys);
    static const char* const kBrowsing[] = {"tlbAdd", "tlbModify", "tlbDelete", "tlbVerify", "tlbUnVerify",
                                            "tlbPrint", "tlbOrder", "tlbMakeVouch"};
    static const char* const kEditing[] = {"tlbSave", "tlbCancel", "tlbAddLine", "tlbDelLine"};
    const bool editing = ctlVoucher.VoucherState() != kVoucherBrowsing;
    std::string why;
    // While a document is edited, save, cancel and add line are on offer, so the one editing key
    // that can be refused then is tlbDelLine without lines.
    for (const char* k : kEditing)
        if (SameText(k, key)) why = editing ? "单据没有表体行可删" : "单据没有在编辑: " + BrowsingWhy();
    // The first reason that holds wins, so the order matters: tlbUnVerify with nothing open
    // reports the missing document, not that it is unverified.
    for (const char* k : kBrowsing)
        if (SameText(k, key))
            why = kind_ == HostVoucherKind::PurchaseOrder ? "采购订单只供查看"
                  : editing                              ? "单据正在编辑: 先保存 (tlbSave) 或放弃 (tlbCancel)"
                  : DocumentId().empty()                 ? "还没有打开或保存的单据"
                  : verified_                            ? "单据已审核"
                  : SameText(k, "tlbUnVerify")           ? "单据未审核"
                                                         : "这种单据没有这个操作";
    // The plug-in entry is missing whatever the document's state: the module says why.
    if (SameText(key, "tlbMakeVouch") && kind_ != HostVoucherKind::PurchaseOrder && *InfoOf(kind_).menuType &&
        !PluginMenuOffered()) {
        try {
            why = EntryClass()->PluginMenuAbsent(InfoOf(kind_).card, *cnn_, login_.get());
        } catch (const Error&) {
            why.clear();  // without the module the window says what it knows
        }
        if (why.empty()) why = "菜单文件中没有为" + std::string(InfoOf(kind_).caption) + "登记这个菜单项";
    }
    // Still empty means that the key is in neither list, for instance because it was mistyped.
    if (why.empty()) return "没有按钮“" + key + "”。" + pressable;
    return "按钮“" + key + "”现在不可用: " + why + "。" + pressable;
}

void HostVoucherWindow::Press(const std::string& key) {
    std::vector<std::string> keys = PressableButtons();
    bool offered = false;
    for (const std::string& k : keys) offered = offered || SameText(k, key);
    // Changing or deleting a verified document, and ordering a requisition ordered in full, say
    // why they may not.
    const bool browsingStored = ctlVoucher.VoucherState() == kVoucherBrowsing && !DocumentId().empty();
    offered = offered || (browsingStored && verified_ && (SameText(key, "tlbModify") || SameText(key, "tlbDelete")));
    offered = offered || (browsingStored && kind_ == HostVoucherKind::PurchaseRequisition && SameText(key, "tlbOrder"));
    // Thrown, not shown in a message box, so that a console action fails with the reason and the
    // list of keys that would work.
    if (!offered) throw Error(-1, PressRefusal(key, keys));
    if (SameText(key, "tlbCancel")) Cancel();
    else if (SameText(key, "tlbAddLine")) ctlVoucher.AddLine();
    else if (SameText(key, "tlbDelLine")) DeleteLine(ctlVoucher.row() > 0 ? ctlVoucher.row() : ctlVoucher.BodyRowCount());
    else if (SameText(key, "tlbOrder")) MakeOrder();
    else if (SameText(key, "tlbMakeVouch")) ClickPluginMenu();
    else if (!PressCustomButton(key)) toolbar1_buttonclick(toolbar_.Buttons(key));
}

std::string HostVoucherWindow::Draw() const {
    // What can be pressed depends on the account's custom buttons, read once by the window.
    auto& self = const_cast<HostVoucherWindow&>(*this);
    // Drawing can query the database, since PressableButtons looks up what is left to order for a
    // stored requisition.
    return "[" + Caption() + "] " + combo_.Text() + "\n" + HostToolbarLine(self.PressableButtons(), self.CustomCaptions()) + ctlVoucher.Draw();
}

// Carries out one console line. A refusal thrown as Error becomes false in ModalAction; a number
// that std::stoi or std::stoll cannot read throws a standard exception instead.
void HostVoucherWindow::Act(const FormAction& action) {
    const std::string& verb = action.verb;
    if (verb == "press") {
        Press(action.Arg(0));
    } else if (verb == "buttons") {
        std::string shown;
        for (const std::string& k : PressableButtons()) shown += (shown.empty() ? "" : ",") + k;
        // Compares the whole list, order included, joined by commas without blanks because the
        // expected text is a single word, for example "tlbSave,tlbCancel,tlbAddLine".
        if (shown != action.Arg(0)) throw Error(-1, "按钮不符: 期望 " + action.Arg(0) + ", 实际 " + shown);
    } else if (verb == "open") {
        // When the user keeps the edit, this ends quietly and the other document is not opened.
        if (!MayLeaveEdit(ui_, ctlVoucher, [this] { Save(); })) return;
        if (!Open(std::stoll(action.Arg(0)))) throw Error(-1, "单据不存在: " + action.Arg(0));
    } else if (verb == "head") {
        // Rest keeps a value of several words together, though runs of blanks between them shrink
        // to one.
        TypeHeader(action.Arg(0), action.Rest(1));
    } else if (verb == "cell") {
        TypeCell(action.Arg(0), action.Arg(1), action.Rest(2));
    } else if (verb == "line") {
        ctlVoucher.UserSelectLine(std::stoi(action.Arg(0)));
    } else if (verb == "refer" && action.Arg(0) == "head") {
        ctlVoucher.UserReferHeader(ctlVoucher.NamedKey(0, action.Arg(1)), ui_);
    } else if (verb == "refer" && action.Arg(0) == "cell") {
        ctlVoucher.UserReferCell(std::stoi(action.Arg(1)), ctlVoucher.NamedKey(1, action.Arg(2)), ui_);
    } else if (verb == "deleteline") {
        DeleteLine(std::stoi(action.Arg(0)));
    } else if (verb == "plugin") {
        ClickPluginMenu();
    } else if (verb == "button") {
        PressCustomButton(action.Arg(0));
    } else if (verb == "template") {
        combo_.SetText(action.Rest(0));
    } else if (verb == "key") {
        throw Error(-1, "按键 " + action.Arg(0) + ": " + Caption() + "没有热键, 用 press 按下按钮; " + PressableText(PressableButtons()) +
                            "。帮助: F1 或 help");
    } else {
        // A refer with a target other than head or cell ends here too and is refused like an
        // unknown verb.
        Form::Act(action);
    }
}

void HostVoucherWindow::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    if (!MayLeaveEdit(ui_, ctlVoucher, [this] { Save(); })) {
        // Form::ExitForm sets Cancel to 0 after unloading, so a value other than 0 tells the
        // caller that the window is still open.
        Cancel = 3;  // the edit stays on screen
        return;
    }
    Form::ExitForm(Cancel, UnloadMode);
}

}  // namespace suite
