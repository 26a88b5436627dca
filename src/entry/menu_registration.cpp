/*
 * Brings the voucher-menu XML of the installation into line with one voucher type for the
 * session's account. RegisterMakeVouchMenu turns the option into a type and hands it to
 * RegisterMakeVouchMenuFor, which creates the file when it is absent, or else loads it, drops the
 * module's entries of the other type, and appends its own if no matching one is found. Each change
 * goes to disk at once through SaveAtomically. Without services, a login or an install folder
 * nothing is done.
 */
#include "entry/menu_registration.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "db/option_registry.h"
#include "entry/option_snapshot.h"
#include "suite/services/install_location.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace entry {
namespace {

const char* kMenuKey = "tlbmenuplugin1";
const char* kCaption = "Tavrel单生单";

// The module's entry of a voucher type: the type, the menu key and the caption match.
bool IsModuleEntry(pugi::xml_node node, const std::string& type) {
    // An absent attribute reads as an empty string in pugixml, so an element lacking the menu key
    // or the caption cannot match.
    return node && std::string(node.name()) == "menu" && type == node.attribute("vouchtype").value() &&
           std::string(node.attribute("menukey").value()) == kMenuKey &&
           std::string(node.attribute("caption").value()) == kCaption;
}

pugi::xml_node AppendMenus(pugi::xml_node parent, const std::string& accId, const std::string& type) {
    pugi::xml_node menus = parent.append_child("Menus");
    menus.append_attribute("caccid") = accId.c_str();
    pugi::xml_node menu = menus.append_child("menu");
    menu.append_attribute("vouchtype") = type.c_str();
    menu.append_attribute("buttonkey") = "tlbMakeVouch";
    menu.append_attribute("menukey") = kMenuKey;
    menu.append_attribute("caption") = kCaption;
    menu.append_attribute("cclassname") = "Q9Plenmor.ClsMain";
    return menus;
}

// Written beside the file and renamed over it, so a reader never sees half a file.
bool SaveAtomically(const pugi::xml_document& doc, const std::string& path) {
    std::string temp = path + ".tmp";
    // The target is untouched until the rename, so a failed write here leaves the old file as it
    // was. format_raw adds no indentation; line breaks come only from text nodes.
    if (!doc.save_file(temp.c_str(), "", pugi::format_raw, pugi::encoding_utf8)) return false;
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

void CreateFile(const std::string& path, const std::string& accId, const std::string& type) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "Utf-8";
    doc.append_child(pugi::node_pcdata).set_value("\n\r");
    pugi::xml_node root = doc.append_child("STBillButtonMenu");
    root.append_child(pugi::node_pcdata).set_value("\n\r");
    AppendMenus(root, accId, type);
    root.append_child(pugi::node_pcdata).set_value("\n\r");
    SaveAtomically(doc, path);
}

}  // namespace

std::string MakeVouchMenuType(const std::string& option7245) { return option7245 == "0" ? "64" : "11"; }

void RegisterMakeVouchMenuFor(const Session& session, const std::string& wantedType) {
    try {
        if (!session.services || !session.login) return;
        std::optional<std::string> install = session.services->Install().InstallFolder();
        // Without the installation setting there is no file to keep.
        if (!install || install->empty()) return;
        const std::string wanted = wantedType;
        const std::string other = wanted == "64" ? "11" : "64";
        const std::string accId = session.login->cAcc_Id();
        std::string path = suite::JoinPath(suite::JoinPath(*install, "KCGL"), "STFrmBillButtonMenu.xml");

        if (!std::filesystem::exists(path)) {
            CreateFile(path, accId, wanted);
            return;
        }
        pugi::xml_document doc;
        // A file that does not load, or has another root element, is left as it is rather than
        // replaced.
        if (!suite::LoadXmlFile(doc, path)) return;
        pugi::xml_node root = doc.child("STBillButtonMenu");
        if (!root) return;
        // Removed elements are gone from the document; the snapshot must not touch them again.
        std::vector<pugi::xml_node> removed;
        auto remove = [&](pugi::xml_node node) {
            removed.push_back(node);
            node.parent().remove_child(node);
            SaveAtomically(doc, path);
        };
        // Compares handles only and reads nothing from the node, so it may be asked about an
        // element already destroyed; the loop tests it before reading attributes or children.
        auto isRemoved = [&](pugi::xml_node node) {
            return std::find(removed.begin(), removed.end(), node) != removed.end();
        };
        for (pugi::xml_node menus : suite::SelectNodes(doc, "//Menus")) {
            if (isRemoved(menus) || accId != menus.attribute("caccid").value()) continue;
            if (!menus.first_child()) {
                remove(menus);
                continue;
            }
            // This list is taken afresh, so it has only elements still in the document. The
            // element of the outer loop may itself be removed here, for instance when it holds
            // "11" and "64" is wanted; the test below then fails and the outer loop goes on.
            for (pugi::xml_node any : suite::SelectNodes(doc, "//Menus"))
                if (IsModuleEntry(any.first_child(), other)) remove(any);
            if (!isRemoved(menus) && IsModuleEntry(menus.first_child(), wanted)) return;
        }
        // Reached when no Menus element of the account begins with the wanted entry, also when the
        // only one was just removed.
        AppendMenus(root, accId, wanted);
        root.append_child(pugi::node_pcdata).set_value("\r\n\t");
        SaveAtomically(doc, path);
    } catch (...) {
        // Registration never fails its caller.
    }
}

void RegisterMakeVouchMenu(Session& session) {
    try {
        if (!session.services || !session.login) return;
        // Starts true so that a failed read gives "1" and with it type "11"; a readable option
        // replaces it.
        bool outbound = true;
        try {
            outbound = ReadOptionSnapshot(session.Conn()).outbound;
        } catch (const std::exception&) {
            // an option that cannot be read keeps the material requisitions
        }
        // Material requisitions unless the option names outbound documents (or could not be read).
        RegisterMakeVouchMenuFor(session, MakeVouchMenuType(outbound ? "1" : "0"));
    } catch (...) {
        // Registration never fails its caller.
    }
}

}  // namespace entry
