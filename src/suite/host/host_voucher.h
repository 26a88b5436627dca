// The voucher windows of the stock and purchasing modules that host the module: material
// requisitions, material outbound documents, purchase receipts and purchase requisitions, as one
// headless window parameterised by document kind.
//
// A host window creates instances of the module's entry class and plug-ins of its own (never
// logged in) and calls them at fixed moments of a document's life:
// - save: it begins a transaction on its connection, calls Save, writes the document (added lines
//   get new keys, a new header its id), calls AfterSave with the document as written, and commits;
//   a refusal or an error of either call rolls everything back and is shown to the person;
// - delete, verify, unverify: begin, call the member, change the rows, commit or roll back;
// - the plug-in menu entry of the stock module's menu file calls ButtonClick; a custom button of
//   the account's metadata calls the plug-in named there.
// Every line goes to the callbacks with its mark (editprop "A", "M", "D" or ""); a new header has
// an empty id; cmodifyperson is empty on a document's first save and set from its second on.
// Reads the module makes on connections of its own see what was committed before the save.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "suite/db/database.h"
#include "suite/controls/forms.h"
#include "suite/host/host_voucher_rights.h"
#include "suite/console/interaction.h"
#include "suite/services/login.h"
#include "suite/host/portal.h"
#include "suite/base/session.h"
#include "suite/controls/voucher_control.h"

namespace suite {

class HostForm;

// ---- what the module implements --------------------------------------------------------------

// The entry class's members that host windows call. Documents may be missing (nullptr).
//
// How a member fails, for all of them: it sets bSuc false with strUserErr the sentence the person
// is shown, or it throws suite::Error, whose description is shown. The host starts bSuc true and
// strUserErr empty. A member never begins, commits or rolls back a transaction of cnnAccount: the
// host does, as each member says. Any other exception is a fault and ends the command.
class VoucherWindowCallbacks {
public:
    virtual ~VoucherWindowCallbacks() = default;

    // The plug-in menu entry (button key, menu key, window, its voucher control), called with no
    // transaction open; a thrown Error is shown and the entry does nothing more. It may open other
    // windows; it answers nothing.
    virtual void ButtonClick(std::string& sButtonKey, std::string& sMenuKey, HostForm& oForm,
                             VoucherControl& octlVoucher) = 0;

    // What the host's save of this document locks on a server account: the account, unless the
    // callbacks lock what their Save and AfterSave change themselves (Save, called first in the
    // transaction, locks it; the host then locks the tables it gives keys in). Must not fail.
    virtual TransactionLocks SaveLocks(const pugi::xml_document* /*domHead*/) { return TransactionLocks::Account; }
    // A plan a stock line names by hand (its code typed, or a line number typed beside it), before
    // the window says anything of that plan's lines: the sentence why the person may not name it,
    // else empty. No transaction; changes nothing.
    virtual std::string RefuseTypedPlan(const std::string& /*planCode*/, Connection& /*cnnAccount*/,
                                        Login* /*login*/) {
        return {};
    }
    // Why the plug-in menu entry is not on vouchers of this card: the sentence a press of it then
    // says, naming what decides it; empty when the module has none to give. No transaction;
    // changes nothing.
    virtual std::string PluginMenuAbsent(const std::string& /*card*/, Connection& /*cnnAccount*/, Login* /*login*/) {
        return {};
    }
    // Inside the save's transaction, before the host writes the document: may check and write.
    // bSuc false or a thrown Error: the host rolls the whole save back (the callee's writes too)
    // and the window keeps what was typed.
    virtual void Save(const pugi::xml_document* domHead, const pugi::xml_document* domBody, Connection& cnnAccount,
                      Login* login, std::string& strUserErr, bool& bSuc) = 0;
    // The same transaction, after the host wrote the document: its row sets as written, with their
    // new keys. Failing rolls the whole save back as Save's failure does.
    virtual void AfterSave(const Recordset* domHead, const Recordset* domBody, Connection& cnnAccount, Login* login,
                           std::string& strUserErr, bool& bSuc) = 0;
    // Inside the delete's transaction, before the host removes the document. bSuc false: the host
    // calls DeleteRollBack in the same transaction (its answer is not read), then rolls back and
    // shows strUserErr. A thrown Error rolls back without DeleteRollBack.
    virtual void Delete(const pugi::xml_document* domHead, const pugi::xml_document* domBody, Connection& cnnAccount,
                        Login* login, std::string& strUserErr, bool& bSuc) = 0;
    // Inside the verify's transaction, before the host marks the document and moves its stock.
    // Succeeding, AfterVerify follows; bSuc false, VerifyRollBack follows, then the host rolls
    // back and shows strUserErr. Neither follower's answer is read: only a thrown Error stops the
    // verify (rolled back whole).
    virtual void Verify(const pugi::xml_document* domHead, const pugi::xml_document* domBody, Connection& cnnAccount,
                        Login* login, std::string& strUserErr, bool& bSuc) = 0;
    // The unverify's twin of Verify, with AfterUnVerify and UnVerifyRollBack.
    virtual void UnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                          Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;

    // No transaction open. bSuc false: strUserErr is shown. Printing itself is the callee's; the
    // last argument is the login of another account it printed in, or left as it is.
    virtual void PrintBill(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                           Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc,
                           Login*& oLogin) = 0;
    // While the document is typed, before line icurrRow goes; no transaction. bSuc false keeps the
    // line and shows strUserErr.
    virtual void DeleteLine(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                            Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    // A double click on line icurrRow; no transaction. bSuc false: strUserErr is shown.
    virtual void ctlVoucher1_DblClick(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                                      int& icurrRow, Connection& cnnAccount, Login* login, std::string& strUserErr,
                                      bool& bSuc) = 0;
    // The followers of Verify, UnVerify and Delete, in their transaction: see there. Their
    // strUserErr and bSuc are not read; a thrown Error rolls the whole change back.
    virtual void VerifyRollBack(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                                Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    virtual void AfterVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                             Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    virtual void UnVerifyRollBack(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                                  Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    virtual void AfterUnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                               Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    // Before a stored document is opened for editing, CanModifyBody then (when it allowed)
    // CanModifyPosition; no transaction. bSuc false keeps the document as shown and says
    // strUserErr.
    virtual void CanModifyBody(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                               Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    virtual void CanModifyPosition(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                                   int& icurrRow, Connection& cnnAccount, Login* login, std::string& strUserErr,
                                   bool& bSuc) = 0;
    virtual void DeleteRollBack(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                                Connection& cnnAccount, Login* login, std::string& strUserErr, bool& bSuc) = 0;
    // The approval flow's calls for documents of the host; true when the action was carried out.
    // The stand-in's flow does not call them on the stock and purchasing documents.
    virtual bool DoAudition(std::string& keyData, std::string& auditAction, std::string& context,
                            std::string& bizData, std::shared_ptr<void>& calledCtx) = 0;
    virtual bool UndoAudition(std::string& keyData, std::string& auditAction, std::string& context,
                              std::string& bizData, std::shared_ptr<void>& calledCtx) = 0;
};

class HostToolbar;

// A toolbar plug-in of a host window (the module's linked query and make plug-ins).
class ToolbarPlugin {
public:
    virtual ~ToolbarPlugin() = default;
    virtual void Init(std::shared_ptr<Login> objLogin, HostForm& objForm, VoucherControl& objVoucher,
                      HostToolbar& msbar) = 0;
    virtual void BeforeRunSysCommand(std::shared_ptr<Login> objLogin, HostForm& objForm, VoucherControl& objVoucher,
                                     const std::string& sKey, const std::string& VarentValue, bool& Cancel,
                                     const std::string& other) = 0;
    virtual void RunCommand(std::shared_ptr<Login> objLogin, HostForm& objForm, VoucherControl& objVoucher,
                            const std::string& sKey, const std::string& VarentValue, const std::string& other) = 0;
};

// How a host creates the module's classes by name.
// The account's decimals ("AA" options) the window shows its numbers with, read by the caller:
// the stand-in reads no option of the account itself.
struct HostDecimals {
    int quantities = 2;
    int prices = 2;
    int pieces = 2;
    int rates = 4;
};

struct HostModuleClasses {
    // "Q9Plenmor.ClsMain": a new instance of the entry class for each use.
    std::function<std::shared_ptr<VoucherWindowCallbacks>()> NewEntryClass;
    // The object named by a custom button; nullptr for a name the module does not have.
    std::function<std::shared_ptr<ToolbarPlugin>(const std::string& objectName)> NewPlugin;
};

// ---- what the module calls on a host -----------------------------------------------------------

struct HostButton {
    std::string Key;
};

class HostToolbar {
public:
    HostToolbar();
    // Throws suite::Error for a key the toolbar does not have.
    HostButton& Buttons(const std::string& key);

private:
    std::vector<HostButton> buttons_;
};

// The template combo: setting its text to a template of the window's card applies that template.
class HostCombo {
public:
    std::vector<std::string> Items;
    std::string Text() const { return text_; }
    void SetText(const std::string& text);
    std::function<void(const std::string&)> Change;

private:
    std::string text_;
};

struct HostToolbarCtrl {
    std::shared_ptr<suite::Business> Business;
};

// The window as the module's plug-ins reach it.
class HostForm {
public:
    virtual ~HostForm() = default;
    virtual HostToolbar& Toolbar1() = 0;
    // "tlbAdd" starts a new, empty document of the window's kind with no lines.
    virtual void toolbar1_buttonclick(HostButton& button) = 0;
    virtual HostCombo& cmbvtid() = 0;
    virtual HostToolbarCtrl& ctbctrl1() = 0;
};

// ---- the headless host window ----------------------------------------------------------------

// The purchase order is made from a requisition and only shown.
enum class HostVoucherKind { MaterialRequisition, MaterialOutbound, PurchaseReceipt, PurchaseRequisition, PurchaseOrder };

struct HostVoucherInfo {
    const char* caption;
    const char* headTable;
    const char* lineTable;
    const char* headKey;      // header id column
    const char* lineKey;      // line key column
    const char* card;         // template card
    const char* menuType;     // vouchtype of the plug-in menu entry; empty: none
    const char* cvouchtype;   // header mark; empty: none
    const char* verifier;     // column set by verify
    const char* verifyDate;   // column set with the verifier
    const char* quantity;     // a line's quantity in the main unit
    const char* pieces;       // a line's pieces in the auxiliary unit
    HostVoucherRights rights;
};
const HostVoucherInfo& InfoOf(HostVoucherKind kind);

class HostVoucherWindow : public Form, public HostForm {
public:
    // Opens the window's own connection with the login's connection text.
    HostVoucherWindow(HostVoucherKind kind, std::shared_ptr<Login> login, Ui& ui, std::shared_ptr<Business> business,
                      HostModuleClasses classes, const HostDecimals& decimals, CallLog* log = nullptr);
    ~HostVoucherWindow() override;

    VoucherControl ctlVoucher;

    // HostForm
    HostToolbar& Toolbar1() override { return toolbar_; }
    void toolbar1_buttonclick(HostButton& button) override;
    HostCombo& cmbvtid() override { return combo_; }
    HostToolbarCtrl& ctbctrl1() override { return ctbctrl1_; }

    HostVoucherKind Kind() const { return kind_; }
    Connection& cnnAccount() { return *cnn_; }

    // Whether the user may open this kind of document; a refusal is shown
    // ("操作员无此功能权限!").
    bool MayOpen();

    // ---- the person's commands; each answers false when it did not go through ----
    // Each claims its function right first and writes nothing when it is refused.
    bool AddNew();
    // Shows the stored document with this id for browsing; false when there is none.
    bool Open(long long id);
    // Opens the shown stored, unverified document for editing.
    bool Modify();
    bool Save();
    // Asks first; a verified document is not deleted.
    bool Delete();
    bool Verify();
    bool UnVerify();
    bool DeleteLine(int line);
    bool Print();
    bool DblClick(int line);
    // Gives up the edit: a stored document is shown again as stored, a new one is dropped.
    bool Cancel();
    // Shows no document, browsing (as the window opens).
    void ShowEmpty();
    // The purchasing window's order made from the shown, saved requisition: one order line per
    // requisition line with something left to order, of what is left. Tells the person the
    // order's code; with nothing left it is refused naming the orders made.
    bool MakeOrder();
    // The keys a person can press now: the toolbar's by the document's state, the plug-in menu
    // entry "tlbMakeVouch" while browsing, the custom buttons.
    std::vector<std::string> PressableButtons();
    // Presses a key of PressableButtons; throws suite::Error for any other key.
    void Press(const std::string& key);
    // Why a key cannot be pressed now: no such button, or the state that disables it.
    std::string PressRefusal(const std::string& key, const std::vector<std::string>& keys);
    // The plug-in menu entry, when the menu file offers it for this window; false otherwise.
    bool PluginMenuOffered() const;
    bool ClickPluginMenu();
    // Custom buttons of the account's metadata for this window's card.
    std::vector<std::string> CustomButtons();
    // Each custom button's key with its caption.
    std::vector<std::pair<std::string, std::string>> CustomCaptions();
    bool PressCustomButton(const std::string& key);

    // Whether the account keeps a material requisition's lines by warehouse (each line then needs
    // its own), asked at each save and verify; unset: it does not.
    std::function<bool()> StockByWarehouse;

    // The id of the shown document; empty for a new one.
    std::string DocumentId() const;
    // Typing into the header or a line (host_voucher_typing.cpp): refused with the item named,
    // why and the way out the user has while the document is browsed or the item locked;
    // nothing changes then.
    void TypeHeader(const std::string& name, const std::string& value);
    void TypeCell(const std::string& line, const std::string& name, const std::string& value);
    // Why nothing can be typed into the shown document now; empty while it is added or edited.
    std::string BrowsingWhy();

    // Form
    std::string Caption() const override { return InfoOf(kind_).caption; }
    std::string Draw() const override;
    const VoucherControl* ShownVoucher() const override { return &ctlVoucher; }
    void Act(const FormAction& action) override;
    // Closing with a document being edited asks whether to save it first; a save that does not
    // finish, or "cancel", keeps the window.
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

private:
    struct Button {
        std::string key, objectName, variant;
        std::shared_ptr<ToolbarPlugin> plugin;
        std::string caption;
    };

    void Show(const std::string& text);
    // Why the shown documents cannot be saved (or verified) before the callbacks are asked, with
    // what to fill in: a stock document without its warehouse, a line without a quantity; empty
    // when nothing stops them.
    std::string DocumentProblem(const pugi::xml_document& head, const pugi::xml_document& body, bool verifying);
    // A person's edit of a line cell (the control's BodyCellCheck); `picked`: chosen in a reference.
    void LineEdited(std::string& value, int& result, int row, int column, bool picked);
    // A person's edit of a header item: a code typed for a department, warehouse or person shows
    // its name, an unknown one is refused.
    void HeadEdited(const std::string& key, std::string& value, int& result);
    // A receipt line given an order line: a typed line is its number within the order the header
    // names (a picked one is the line's key), kept as the line's key, and the line takes its item
    // and what is left to receive beside the receipt's other lines; an order line with nothing
    // left is refused.
    std::string TakeOrderLine(int row, std::string& value, bool picked);
    // A receipt's order typed in its header: an order that exists, and the one every line taking
    // an order line takes it from.
    std::string TakeOrderCode(std::string& value);
    // A stock line's plan link typed by hand: the plan line is the typed number within the plan
    // whose code stands beside it, kept as that line's key; a plan code typed again carries the
    // line's number over to the new plan. A plan line of another item than the line's is refused
    // naming the item it holds. Each answers why the text is refused, empty when taken.
    std::string TakePlanLine(int row, std::string& value);
    std::string TakePlanCode(int row, std::string& value);
    // The line's item is now `itemCode`: a plan line or an order line it carries that holds
    // another item no longer names it, so the link is cleared and the person told which item that
    // line holds (the line keeps the item typed).
    void DropLinksOfAnotherItem(int row, const std::string& itemCode);
    // The module's refusal of a plan typed by hand; empty when it takes it or no module is there.
    std::string RefusedPlan(const std::string& code);
    // What the receipt's shown lines other than `row` take of each order line, by its number.
    std::map<long long, Decimal> OrderLinesTakenBesides(int row) const;
    // The reference of a line cell: a receipt's order-line picker offers the lines of the order its
    // header names and leaves out the order lines the receipt's other lines take in full.
    void BeforeLineRefer(int line, int column, ReferArgs& args);
    // Claims the function right for one command and gives it back; a refusal is shown.
    bool Allowed(const char* rightId);
    void ApplyTemplate(const std::string& name);
    std::shared_ptr<VoucherWindowCallbacks> EntryClass();
    // One callback with the shown document around a transaction; `change` runs after a success.
    bool RunInTransaction(const char* member, const std::function<void(pugi::xml_document&, pugi::xml_document&,
                                                                       std::string&, bool&)>& call,
                          const std::function<void()>& change);
    void LoadButtons();
    void Record(const std::string& member, const std::string& argument = {});

    HostVoucherKind kind_;
    std::shared_ptr<Login> login_;
    Ui& ui_;
    HostModuleClasses classes_;
    CallLog* log_;
    std::unique_ptr<Connection> cnn_;
    HostToolbar toolbar_;
    HostCombo combo_;
    HostToolbarCtrl ctbctrl1_;
    std::vector<Button> buttons_;
    bool buttonsLoaded_ = false;
    bool verified_ = false;
};

// ---- documents and their storage (host_voucher_store.cpp) ---------------------------------------

// An empty header and lines document of the kind: the tables' columns in lower case, the items the
// module's fill writes, and editprop.
void NewHostDocuments(Connection& conn, HostVoucherKind kind, pugi::xml_document& head, pugi::xml_document& body);
// The stored document with this id (lower-case columns, every row unmarked); false when none.
bool LoadHostDocuments(Connection& conn, HostVoucherKind kind, long long id, pugi::xml_document& head,
                       pugi::xml_document& body);
// Writes the document on `conn`, inside a transaction: a new header gets the next id (and a code
// when it has none), lines marked "A" are inserted with new keys, "M" updated, "D" with a key
// deleted. The keys are written back into the documents. Writing or deleting a purchase receipt
// sets what its requisition lines received anew (RecountReceiptReceived).
void WriteHostDocuments(Connection& conn, HostVoucherKind kind, pugi::xml_document& head, pugi::xml_document& body);
void DeleteHostDocument(Connection& conn, HostVoucherKind kind, long long id);
// After purchase receipt `id` changed (written, verified, unverified, deleted): the received
// quantity of the requisition lines it is received against, and of `before` (those it was
// received against before the change), set anew from the receipts that count
// (suite/db/requisition_received.h). Other kinds change nothing.
void RecountReceiptReceived(Connection& conn, HostVoucherKind kind, long long id, std::vector<long long> before = {});
// The stock a verified receipt brings in (sign 1) or an outbound document takes out (-1), per
// line into the header's warehouse; unverifying moves it back. Other kinds move nothing. A
// document without a warehouse throws suite::Error and writes nothing; only taking back what an
// older verify moved into the stock row without a warehouse is done, so that row heals.
void MoveStock(Connection& conn, HostVoucherKind kind, long long id, int sign);
// Writes a purchase order of what a stored purchase requisition has left to order, inside the
// transaction (which holds the account); gives the order's code. Throws suite::Error naming the
// orders made when nothing is left.
std::string WritePurchaseOrder(Connection& conn, long long requisitionId, const std::string& date);
// The first shown line of a stock document (requisition, outbound, receipt) that names an item or
// a quantity and has no quantity above 0, said as "第1行 存货[0201001] 数量为空"; empty when
// every line has one (host_voucher_checks.cpp).
std::string LineQuantityProblem(HostVoucherKind kind, const pugi::xml_document& body);
// The first line added or changed whose quantity has more decimals than the account keeps
// (`places`, as the window shows them), said as "第1行 存货[0201001] 数量[2.125]多于2位小数: ...";
// empty when none has. Lines stored before and left alone are not held to it.
std::string LinePlacesProblem(HostVoucherKind kind, const pugi::xml_document& body, int places);
// Where a stock document lacks the warehouse its stock is kept in: the header of a receipt or an
// outbound document ("表头 仓库编码为空"), and with `linesByWarehouse` the first line of a material
// requisition that names an item ("第2行 存货[0201001] 仓库编码为空"); empty when none lacks it.
std::string WarehouseProblem(HostVoucherKind kind, const pugi::xml_document& head, const pugi::xml_document& body,
                             bool linesByWarehouse);
// Why a receipt cannot be saved against its order lines: the first line that brings in more than
// its order line has left to receive (ordered, less the other receipts' lines and this document's
// lines above it), "第1行 存货[0101002] 采购订单行[7] 入库量130 > 采购订单PO00000001未入库量120,
// 不能保存: 入库量不能超过订单未入库量!", or a line whose order line does not exist; empty when
// every line fits. Read inside the save's transaction.
std::string ReceiptBeyondOrder(Connection& conn, const pugi::xml_document& head, const pugi::xml_document& body);
// The id of the stored document of the kind with this code; nullopt when there is none.
std::optional<long long> FindHostDocument(Connection& conn, HostVoucherKind kind, const std::string& code);
// A row set with one text column per column of the document, as the host hands it to AfterSave.
Recordset DocumentRecordset(const pugi::xml_document& doc);

}  // namespace suite
