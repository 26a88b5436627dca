/*
 * Opens a stock or purchasing document as a portal tab. OpenHostDocument turns the typed word into
 * a kind, gives a host window the module's callbacks and plug-ins, checks the right to open, loads
 * the document or an empty form, and only then shows the tab. A refusal or an unknown code thus
 * ends the call before the portal is asked for a form.
 */
#include "app/host_documents.h"

#include "db/host_decimals.h"
#include "entry/cls_main.h"
#include "entry/option_snapshot.h"
#include "issue/cls_make_vouch.h"
#include "suite/base/error.h"
#include "suite/host/host_voucher.h"

namespace app {
namespace {

struct KindName {
    const char* word;
    suite::HostVoucherKind kind;
};

const KindName kKinds[] = {
    {"requisition", suite::HostVoucherKind::MaterialRequisition},
    {"outbound", suite::HostVoucherKind::MaterialOutbound},
    {"receipt", suite::HostVoucherKind::PurchaseReceipt},
    {"purchase", suite::HostVoucherKind::PurchaseRequisition},
    {"order", suite::HostVoucherKind::PurchaseOrder},
};

// Accepts the word or the kind's card, compared exactly, so letter case matters. Anything else
// throws with the list of words.
suite::HostVoucherKind KindOf(const std::string& word) {
    for (const KindName& k : kKinds)
        if (word == k.word || word == suite::InfoOf(k.kind).card) return k.kind;
    throw suite::Error(-1, "没有这种单据: " + word + " (requisition, outbound, receipt, purchase, order)");
}

}  // namespace

void OpenHostDocument(Station& station, const std::string& kindWord, const std::string& code) {
    const suite::HostVoucherKind kind = KindOf(kindWord);
    // An order is made from a purchase requisition (tlbOrder), never typed.
    if (kind == suite::HostVoucherKind::PurchaseOrder && code.empty())
        throw suite::Error(-1, "采购订单由请购单生成 (doc purchase 单据号, press tlbOrder); 打开: doc order 订单号");
    // The host windows create the module's classes themselves, never logged in through the portal.
    std::shared_ptr<entry::ModuleState> state = station.SharedState();
    // Both factories capture the shared state by value, which keeps the module state alive as long
    // as the window holds them.
    suite::HostModuleClasses classes;
    classes.NewEntryClass = [state] { return std::make_shared<entry::ClsMain>(state); };
    classes.NewPlugin = [state](const std::string& name) { return issue::NewToolbarPlugin(*state, name); };
    const suite::HostDecimals decimals = db::ReadHostDecimals(entry::OpenSharedConnection(state->session));
    auto window = std::make_shared<suite::HostVoucherWindow>(kind, station.Login(), station.Ui(),
                                                             station.SharedPortal(), classes, decimals,
                                                             &station.Log());
    // Evaluated at each call, unlike the decimals, which are read once before the window is built.
    window->StockByWarehouse = [state] { return entry::ReadOptions(state->session).byWarehouse; };
    if (!window->MayOpen()) return;
    if (code.empty()) {
        window->ShowEmpty();
    } else {
        // A code that is not found and a document that will not open end in the same error; Open
        // is tried only with an id.
        auto id = suite::FindHostDocument(window->cnnAccount(), kind, code);
        if (!id || !window->Open(*id)) throw suite::Error(-1, "单据不存在: " + code);
    }
    // The key depends on the kind alone, so an empty form and every stored document of one kind
    // share it.
    const std::string key = std::string("hostvoucher_") + suite::InfoOf(kind).card;
    auto env = station.Portal().CreateFormEnv(key, *window);
    station.Portal().ShowForm(*window, "ST", key, false, true, env);
}

}  // namespace app
