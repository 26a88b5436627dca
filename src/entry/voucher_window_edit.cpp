// The steps of starting and ending an edit that the plan and the quota window take alike.
#include "entry/notify.h"
#include "entry/numbering.h"
#include "entry/voucher_window.h"

namespace entry {
namespace {

constexpr size_t kMaxCodeLength = 30;  // characters, as the code column holds them

// Counts UTF-8 characters, not bytes: continuation bytes have the top bits 10 and are skipped.
// "单1" is the four bytes E5 8D 95 31 and counts as 2.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

bool VoucherWindow::ClaimForEdit(CommandRight& right) {
    if (!right.Claim()) return false;
    // The condition holds a pointer to this window, so it may be asked only while the window
    // exists.
    right.KeepWhile([this] { return Ctl().VoucherState() != suite::kVoucherBrowsing; });
    return true;
}

bool VoucherWindow::PreviewCode(const std::string& card, const pugi::xml_document& head, std::string& error,
                                std::string& code) {
    if (GetNewVoucherNO(m_, head, card, error, code, false)) return true;
    TellNoCode(m_, error);
    return false;
}

void VoucherWindow::ShowNewCode(const std::string& code) {
    // The switches must be current here; PreviewCode brings them into the module state, so it runs
    // before this.
    const bool typed = m_.numbering.manualEdit != 0;
    Ctl().SetHeaderText("ccode", typed ? std::string() : code);
    Ctl().EnableHeaderItem("ccode", typed || m_.numbering.retakeOnDuplicate != 0);
}

bool VoucherWindow::CodeFits() {
    // A control without items gives an empty code, which passes. 30 characters fit, 31 do not.
    if (CharacterCount(HeadOrEmpty("ccode")) <= kMaxCodeLength) return true;
    Tell("单据号超长,请检查单据号规则!");
    return false;
}

void VoucherWindow::EndSave(std::initializer_list<const char*> rights) {
    // A control still in an edit state means the save did not finish, so rights and templates stay
    // as they are.
    if (Ctl().VoucherState() != suite::kVoucherBrowsing) return;
    for (const char* id : rights) ReleaseRight(m_.session, id);
    LoadTemplateList("1");
    CheckSC();
}

}  // namespace entry
