// A person's actions on the voucher control and the events they raise.
#include <memory>

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"
#include "suite/base/typed_number.h"
#include "suite/controls/voucher_control.h"
#include "suite/controls/voucher_control_impl.h"
#include "suite/db/typed_value.h"
#include "suite/db/xml_document.h"
#include "suite/services/reference_catalog.h"

namespace suite {
namespace {

// A line the body does not have, told with the lines it has and how to add one.
std::string NoSuchLine(int line, int count, bool typing) {
    std::string text = "表体没有第 " + std::to_string(line) + " 行: 单据有 " + std::to_string(count) + " 行";
    if (typing) text += "; 填写第 " + std::to_string(count + 1) + " 行即增加一行";
    return text;
}

}  // namespace

// State 0 refuses the edit whatever the item's descriptor says; section 0 is the header, section 1
// the body.
bool VoucherControl::Impl::HeadEditable(const std::string& key) {
    return self.state_ != 0 && Descriptor(0, key).Editable;
}

// A lock is looked up by the row's node and the lower-case key, not by line number. Refer and
// UserEditCell run PrepareLine first, so that `line` names a row here.
bool VoucherControl::Impl::LineEditable(int line, const std::string& key) {
    if (self.state_ == 0 || !Descriptor(1, key).Editable) return false;
    return locks.count({Line(line).internal_object(), Lower(key)}) == 0;
}

// `row_` is set before BodyRowChange is raised, so a handler that reads the current row finds the
// new one. The handler may change the body, so callers fetch their row node after this call.
void VoucherControl::Impl::MoveTo(int line) {
    self.ClearLineCellStates(line);
    self.row_ = line;
    if (self.events.BodyRowChange) self.events.BodyRowChange();
}

int VoucherControl::Impl::PrepareLine(int line) {
    int count = static_cast<int>(Lines().size());
    if (line == count + 1)
        AppendLine();
    else if (line < 1 || line > count)
        throw Error(9, NoSuchLine(line, count, true));
    return line;
}

// Settles a value the caller has already written into the cell: it is kept, replaced or put back
// to `previous`, and the return tells whether it stands. `chosen` holds the picked rows when Refer
// calls and is null for typed text; only typed text goes through the text and column-type tests.
bool VoucherControl::Impl::Check(int section, int line, pugi::xml_node row, const std::string& key,
                                 const std::string& previous, const std::string& newText,
                                 std::shared_ptr<Recordset> chosen) {
    // The events below may reload the voucher; comparing this number afterwards tells whether
    // `row` still belongs to the current document.
    const unsigned loaded = generation;
    const TemplateItem* item = FindTemplateItem(section, key);
    const std::string type = chosen ? std::string() : DocumentColumnType(section == 1 ? body : self.head_, key);
    // A typed value the column cannot hold never reaches the rules or the document.
    if (!chosen) {
        const std::string where = (section == 1 ? "第" + std::to_string(line) + "行 " : std::string()) +
                                  (item && !item->caption.empty() ? item->caption : key);
        // Bytes that are no text, and control characters, are not shown back.
        std::string refusal = TextRefusal(where, newText);
        if (refusal.empty()) {
            if (std::string fault = TypedValueFault(type, newText); !fault.empty())
                refusal = where + ": " + newText + " " + fault + "!";
        }
        if (!refusal.empty()) {
            Write(row, key, previous);
            if (self.events.ValueRefused) self.events.ValueRefused(refusal);
            return false;
        }
    }
    if (chosen) chosen->MoveFirst();
    // `chosen` is moved out here, so the tests on it have to come earlier.
    ReferArgs args{std::move(chosen), "", 0, item ? item->refId : std::string(), "", 0};
    // A number reaches the rules and the document plain, without the separators it was typed with:
    // the cell holds the plain value before any rule reads it, so that a rule reading the cell
    // and one reading `value` read the same number.
    std::string value = IsNumberType(type) ? PlainTypedNumber(newText) : newText;
    if (value != newText) Write(row, key, value);
    // Starts as accepted, so the value stands when no check handler is set.
    int result = 1;
    if (section == 1) {
        if (self.events.BodyCellCheck) self.events.BodyCellCheck(value, result, line, self.BodyColumnOf(key), args);
    } else {
        std::string eventKey = key;
        if (self.events.HeadCellCheck) self.events.HeadCellCheck(eventKey, value, result, args);
    }
    // A rule that reloaded the voucher or removed the line leaves nothing to settle.
    if (loaded != generation || EditProp(row) == kEditDeleted) return result != 0;
    // Say the cell held 1000 and the person typed 1,200, made plain as 1200 above. Result 0 puts
    // 1000 back; 2 writes `value`; any other result writes it only where it differs from the typed
    // text, as 1200 does.
    if (result == 0)
        Write(row, key, previous);
    else if (result == 2 || value != newText)
        Write(row, key, value);
    return result != 0;
}

// Runs a pick in order: the before-refer event may set the filter, name another reference or
// cancel; the person chooses; the cell and its partner are written; Check raises the same rules as
// for typed text. An item that is not editable returns silently, an unknown reference throws.
void VoucherControl::Impl::Refer(int section, int line, const std::string& key, Ui& ui) {
    std::string spelled = KnownKey(section, key);
    pugi::xml_node row;
    if (section == 1) {
        if (self.state_ == 0) return;
        // Has to come before LineEditable and Line, which look the row up by its number.
        PrepareLine(line);
        if (line != self.row_) MoveTo(line);
        if (!LineEditable(line, spelled)) return;
        row = Line(line);
    } else {
        if (!HeadEditable(spelled)) return;
        row = EnsureHeadRow();
    }
    // Taken after MoveTo has raised its event and `row` has been fetched, so the number and the
    // node belong to the same document.
    const unsigned loaded = generation;
    const TemplateItem* item = FindTemplateItem(section, spelled);
    std::string value = Value(row, spelled);
    ReferArgs args{nullptr, "", 0, item ? item->refId : std::string(), "", 0};
    if (section == 1) {
        if (self.events.BodyBeforeRefer) self.events.BodyBeforeRefer(line, self.BodyColumnOf(spelled), value, args);
    } else {
        if (self.events.HeadBeforeRefer) self.events.HeadBeforeRefer(spelled, value, args);
    }
    // The generation is compared first: after a reload `row` is a node of the old document and
    // must not be read.
    if (loaded != generation || EditProp(row) == kEditDeleted) return;
    if (args.cancel != 0) {  // the rule ran its own reference: its value stands, unchecked
        Write(row, spelled, value);
        return;
    }
    if (args.refId.empty()) return;

    const ReferenceDefinition* def = FindReference(args.refId);
    if (!def) throw Error(5, "参照不存在: " + args.refId);
    Require(self.login_ != nullptr, "参照未设置登录对象");
    std::unique_ptr<Connection> conn = OpenConnection(self.login_->HxDbName());
    ReferenceRequest request{args.refId, args.filter, "", args.settings, args.multiSelect != 0,
                             self.login_->cUserId()};
    std::shared_ptr<Recordset> chosen = OpenStandardReference(*conn, ui, request, log);
    // Nothing chosen leaves the cell, its partner and `previous_` as they were.
    if (!chosen || chosen->IsEmpty()) return;

    // The item takes its own column; the other item of its pair takes the other one.
    std::string own = def->returnColumn, partner, partnerColumn;
    // Picking on a pair's code item takes returnColumn and fills the name item from nameColumn;
    // picking on the name item does the reverse. Without a matching pair the item takes
    // returnColumn and no partner is written.
    for (const ReferenceItemPair& pair : def->items) {
        if (SameText(pair.codeItem, spelled)) {
            partner = pair.nameItem;
            partnerColumn = def->nameColumn;
            break;
        }
        if (!pair.nameItem.empty() && !def->nameColumn.empty() && SameText(pair.nameItem, spelled)) {
            own = def->nameColumn;
            partner = pair.codeItem;
            partnerColumn = def->returnColumn;
            break;
        }
    }
    chosen->MoveFirst();
    // Read from the cell again, because `value` went through the before-refer event.
    std::string previous = Value(row, spelled);
    std::string text = chosen->Text(own);
    Write(row, spelled, text);
    // Written before Check, so a rule finds both items of the pair filled. A partner the section
    // does not know is skipped.
    if (!partner.empty() && !partnerColumn.empty() && IsKnown(section, partner))
        Write(row, KnownKey(section, partner), chosen->Text(partnerColumn));
    self.previous_ = previous;
    Check(section, line, row, spelled, previous, text, std::move(chosen));
}

// The text goes into the cell before Check, so the header rule can read it there; a refusal in
// Check puts `previous` back.
bool VoucherControl::UserEditHeader(const std::string& key, const std::string& text) {
    std::string spelled = impl_->KnownKey(0, key);
    if (!impl_->HeadEditable(spelled)) {
        impl_->Record("UserEditHeader", {key, text}, "refused");
        return false;
    }
    pugi::xml_node row = impl_->EnsureHeadRow();
    std::string previous = Impl::Value(row, spelled);
    impl_->Write(row, spelled, text);
    previous_ = previous;
    bool accepted = impl_->Check(0, 0, row, spelled, previous, text, nullptr);
    impl_->Record("UserEditHeader", {key, text}, accepted ? "accepted" : "refused by check");
    return accepted;
}

// Editing the line after the last one adds it. A line beyond that throws in PrepareLine, before
// the call is recorded; state 0 or a locked cell is recorded as refused.
bool VoucherControl::UserEditCell(int line, const std::string& key, const std::string& text) {
    std::string spelled = impl_->KnownKey(1, key);
    bool accepted = false;
    if (state_ != 0) {
        impl_->PrepareLine(line);
        if (line != row_) impl_->MoveTo(line);
        if (impl_->LineEditable(line, spelled)) {
            pugi::xml_node row = impl_->Line(line);
            std::string previous = Impl::Value(row, spelled);
            impl_->Write(row, spelled, text);
            previous_ = previous;
            accepted = impl_->Check(1, line, row, spelled, previous, text, nullptr);
        }
    }
    impl_->Record("UserEditCell", {std::to_string(line), key, text}, accepted ? "accepted" : "refused");
    return accepted;
}

// Recorded before the reference opens, so the call is in the log even when Refer throws.
void VoucherControl::UserReferHeader(const std::string& key, Ui& ui) {
    impl_->Record("UserReferHeader", {key});
    impl_->Refer(0, 0, key, ui);
}

void VoucherControl::UserReferCell(int line, const std::string& key, Ui& ui) {
    impl_->Record("UserReferCell", {std::to_string(line), key});
    impl_->Refer(1, line, key, ui);
}

// Unlike an edit, selecting never adds a line: with 3 lines, 4 throws. Selecting the current line
// raises no event.
void VoucherControl::UserSelectLine(int line) {
    if (line < 1 || line > BodyRowCount()) throw Error(9, NoSuchLine(line, BodyRowCount(), false));
    if (line != row_) impl_->MoveTo(line);
}

void VoucherControl::UserClick(int section, int16_t button) {
    if (button != 1 && button != 2) return;
    if (events.GridMouseUp) events.GridMouseUp(section, button);
}

void VoucherControl::UserChangePrintSettings(const std::string& settings) {
    impl_->Record("UserChangePrintSettings", {settings});
    if (events.PrintSettingChange) events.PrintSettingChange(settings);
}

}  // namespace suite
