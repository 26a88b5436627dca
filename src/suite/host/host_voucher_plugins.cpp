// The host windows' plug-ins: the module's plug-in menu entry, offered where the stock module's
// menu file names it, and the custom buttons of the account's metadata.
#include <strings.h>

#include "suite/host/host_voucher.h"
#include "suite/controls/edit_question.h"
#include "suite/services/install_location.h"
#include "suite/db/xml_document.h"

namespace suite {

// Answers false when the kind has no menu type, the install path is empty or the file does not
// load. The file is read again on each call, so the answer follows its present content.
bool HostVoucherWindow::PluginMenuOffered() const {
    const char* type = InfoOf(kind_).menuType;
    std::string install = login_->GetIstallPath();
    if (!*type || install.empty()) return false;
    pugi::xml_document doc;
    if (!LoadXmlFile(doc, JoinPath(JoinPath(install, "KCGL"), "STFrmBillButtonMenu.xml"))) return false;
    for (const pugi::xml_node& menus : SelectNodes(doc, "//Menus")) {
        if (login_->cAcc_Id() != menus.attribute("caccid").value()) continue;
        // Only the first child of each matching `Menus` is compared; when it differs, the search
        // goes on to the account's next `Menus`.
        pugi::xml_node menu = menus.first_child();
        if (std::string(menu.name()) == "menu" && std::string(menu.attribute("vouchtype").value()) == type &&
            std::string(menu.attribute("menukey").value()) == "tlbmenuplugin1" &&
            std::string(menu.attribute("caption").value()) == "Tavrel单生单")
            return true;
    }
    return false;
}

// Answers true only when the plug-in ran without an Error. The offer is checked again here, so
// calling this directly does nothing where the menu does not name the entry.
bool HostVoucherWindow::ClickPluginMenu() {
    if (!PluginMenuOffered()) return false;
    // The plug-in makes a new document: the one being typed is saved or given up first.
    if (!MayLeaveEdit(ui_, ctlVoucher, [this] { Save(); })) return false;
    // Must come before the plug-in is called, so that it starts from a control that is not in the
    // middle of an edit.
    if (ctlVoucher.VoucherState() != kVoucherBrowsing) Cancel();
    Record("ButtonClick");
    try {
        std::string buttonKey = "tlbMakeVouch", menuKey = "tlbmenuplugin1";
        EntryClass()->ButtonClick(buttonKey, menuKey, *this, ctlVoucher);
    } catch (const Error& e) {
        Show(e.Description());
        return false;
    }
    return true;
}

// Loads on first use. The flag is set before any plug-in's Init runs, so an Init that calls back
// into the window and gets here returns at once instead of loading the buttons twice.
void HostVoucherWindow::LoadButtons() {
    if (buttonsLoaded_) return;
    buttonsLoaded_ = true;
    // The schema name is joined into the text because a placeholder can stand only for a value;
    // the card is bound. `iOrder` fixes the order that the keys and captions are later given in.
    Recordset rows = cnn_->Query("select cButtonKey, cCustomerObjectName, cVariant, cCaption from " +
                                     cnn_->Parts().MetaSchema() +
                                     ".AA_CustomerButton where cVoucherKey=? order by iOrder",
                                 {std::string(InfoOf(kind_).card)});
    for (const auto& row : rows.Rows()) {
        Button b{row[0].Text(), row[1].Text(), row[2].Text(), nullptr, row[3].Text()};
        if (classes_.NewPlugin) b.plugin = classes_.NewPlugin(b.objectName);
        // A row whose plug-in cannot be made is dropped, so it gives no key or caption and the
        // `plugin` pointers in `buttons_` are not null.
        if (!b.plugin) continue;
        b.plugin->Init(login_, *this, ctlVoucher, toolbar_);
        buttons_.push_back(std::move(b));
    }
}

std::vector<std::pair<std::string, std::string>> HostVoucherWindow::CustomCaptions() {
    LoadButtons();
    std::vector<std::pair<std::string, std::string>> captions;
    for (const auto& b : buttons_) captions.emplace_back(b.key, b.caption);
    return captions;
}

std::vector<std::string> HostVoucherWindow::CustomButtons() {
    LoadButtons();
    std::vector<std::string> keys;
    for (const auto& b : buttons_) keys.push_back(b.key);
    return keys;
}

// The first button whose key matches, ignoring case, takes the press. False means either that no
// button has the key or that its plug-in raised an Error, which has then been shown.
bool HostVoucherWindow::PressCustomButton(const std::string& key) {
    LoadButtons();
    for (auto& b : buttons_) {
        if (strcasecmp(b.key.c_str(), key.c_str()) != 0) continue;
        Record("RunCommand", b.key + " " + b.variant);
        try {
            bool cancel = false;
            b.plugin->BeforeRunSysCommand(login_, *this, ctlVoucher, b.key, b.variant, cancel, "");
            // A cancelled key runs no command of the window's own; the plug-in still runs.
            b.plugin->RunCommand(login_, *this, ctlVoucher, b.key, b.variant, "");
        } catch (const Error& e) {
            Show(e.Description());
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace suite
