/*
 * Keeps one voucher as a header document and a line document and answers reads and writes against
 * them. A key first goes through KnownKey, which settles its spelling; then the row is found, and
 * Write changes the attribute and marks the row. Removed lines stay in the document under a
 * deletion mark and are left out by Lines, whose index has to be given up when a mark changes.
 * Locks and colours hang on row nodes, so a load through TakeDocuments clears them before marks
 * and current line are set.
 */
#include "suite/controls/voucher_control.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "suite/base/error.h"
#include "suite/base/session.h"
#include "suite/base/text.h"
#include "suite/controls/voucher_control_impl.h"
#include "suite/db/xml_document.h"

namespace suite {

namespace {

[[noreturn]] void UnknownKey(const std::string& key) {
    throw Error(3265, "在对应所需名称或序数的集合中，未找到项目: " + key);
}

// A line or a column the voucher does not have, said as a sentence.
[[noreturn]] void NoSuchLine(int line) {
    throw Error(9, line < 1 ? "单据没有选中的行: 请先选择一行" : "单据没有第 " + std::to_string(line) + " 行");
}
[[noreturn]] void NoSuchColumn(int column) { throw Error(9, "单据没有第 " + std::to_string(column) + " 个栏目"); }

void CheckSection(int section) {
    if (section != 0 && section != 1) throw Error(5, "无效的过程调用或参数: section " + std::to_string(section));
}

// Declared columns first (a document without rows still declares them), then any attribute a
// row carries beyond them; the first spelling of a name wins.
std::vector<std::string> ColumnsOf(const pugi::xml_document& doc) {
    // A declared cCode and a row attribute ccode give one column, spelled cCode, because seen
    // holds lower-case names while columns keeps the first spelling and the order of arrival. The
    // mark editprop is collected too where it occurs; Items leaves it out.
    std::vector<std::string> columns;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(Lower(name)).second) columns.push_back(name);
    };
    for (const pugi::xml_node& n : SelectNodes(doc, "//s:AttributeType")) add(n.attribute("name").value());
    for (const pugi::xml_node& row : SelectRows(doc))
        for (const pugi::xml_attribute& a : row.attributes()) add(a.name());
    return columns;
}

void RemoveRows(pugi::xml_document& doc, bool onlyDeleted) {
    for (pugi::xml_node row : SelectRows(doc))
        if (!onlyDeleted || EditProp(row) == kEditDeleted) row.parent().remove_child(row);
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// ---- Impl: keys and items ----------------------------------------------------------------

void VoucherControl::Impl::Record(const std::string& member, std::vector<std::string> arguments,
                                  const std::string& result) {
    if (log) log->Append("VoucherControl", member, std::move(arguments), result);
}

std::vector<const TemplateItem*> VoucherControl::Impl::TemplateItems(int section) const {
    std::vector<const TemplateItem*> items;
    for (const TemplateItem& t : self.template_)
        if (t.section == section) items.push_back(&t);
    // Stable, so items that share an order number keep the sequence in which the template lists
    // them.
    std::stable_sort(items.begin(), items.end(),
                     [](const TemplateItem* a, const TemplateItem* b) { return a->order < b->order; });
    return items;
}

std::vector<ShownItem> VoucherControl::Impl::Items(int section) const {
    std::vector<ShownItem> shown;
    for (const TemplateItem* t : TemplateItems(section))
        shown.push_back({t->key, t->caption.empty() ? t->key : t->caption, t});
    if (!shown.empty()) return shown;
    for (const std::string& c : Columns(section))
        if (!SameText(c, kEditProp)) shown.push_back({c, c, nullptr});
    return shown;
}

const TemplateItem* VoucherControl::Impl::FindTemplateItem(int section, const std::string& key) const {
    for (const TemplateItem& t : self.template_)
        if (t.section == section && SameText(t.key, key)) return &t;
    return nullptr;
}

bool VoucherControl::Impl::IsKnown(int section, const std::string& key) const {
    for (const std::string& c : Columns(section))
        if (SameText(c, key)) return true;
    return FindTemplateItem(section, key) != nullptr;
}

// Settles the spelling of an item: the document's column first, then the template's key, and an
// error when neither has it. Since Write adds a missing attribute under this name, the document's
// spelling has to win, or one item could stand in two spellings across the rows.
std::string VoucherControl::Impl::KnownKey(int section, const std::string& key) const {
    CheckSection(section);
    for (const std::string& c : Columns(section))
        if (SameText(c, key)) return c;
    if (const TemplateItem* t = FindTemplateItem(section, key)) return t->key;
    UnknownKey(key);
}

// Made on first request and then kept, so changes a caller makes through the reference, such as
// Editable, last until SetTemplate clears the map; the reference dies then too. The template
// supplies the starting values, and a column it does not have begins editable, with its own name
// as the alternative name.
ItemDescriptor& VoucherControl::Impl::Descriptor(int section, const std::string& key) {
    std::string spelled = KnownKey(section, key);
    auto found = descriptors.find({section, Lower(spelled)});
    if (found != descriptors.end()) return found->second;
    ItemDescriptor d;
    d.FieldName = spelled;
    d.AltFieldName = spelled;
    if (const TemplateItem* t = FindTemplateItem(section, spelled)) {
        d.FieldName = t->key;
        d.AltFieldName = t->altName.empty() ? t->key : t->altName;
        d.Editable = t->editable;
        d.RefCheck = t->refCheck;
        d.RefSourceKind = t->refSourceKind;
        d.RefSource = t->refSource;
        d.RefCheckOption = t->refCheckOption;
    }
    return descriptors.emplace(std::make_pair(section, Lower(spelled)), d).first->second;
}

std::string VoucherControl::Impl::Caption(int section, const std::string& key) const {
    const TemplateItem* t = FindTemplateItem(section, key);
    return t && !t->caption.empty() ? t->caption : key;
}

// ---- Impl: rows and values ---------------------------------------------------------------

pugi::xml_node VoucherControl::Impl::HeadRow() const { return RowAt(self.head_, 0); }

// A header write needs a row to land in. Outside the browsing state the new row is marked added;
// while browsing it gets an empty mark, in step with Mark, which marks nothing then.
pugi::xml_node VoucherControl::Impl::EnsureHeadRow() {
    if (pugi::xml_node row = HeadRow()) return row;
    pugi::xml_node row = AddRow(self.head_);
    SetEditProp(row, self.state_ != 0 ? kEditAdded : "");
    return row;
}

const std::vector<pugi::xml_node>& VoucherControl::Impl::Lines() const {
    if (!lineIndexValid) {
        lineIndex.clear();
        for (const pugi::xml_node& row : SelectRows(body))
            if (EditProp(row) != kEditDeleted) lineIndex.push_back(row);
        lineIndexValid = true;
    }
    return lineIndex;
}

pugi::xml_node VoucherControl::Impl::Line(int line) const {
    const std::vector<pugi::xml_node>& lines = Lines();
    if (line < 1 || line > static_cast<int>(lines.size())) NoSuchLine(line);
    return lines[static_cast<size_t>(line - 1)];
}

pugi::xml_node VoucherControl::Impl::AppendLine() {
    pugi::xml_node row = AddRow(body);
    SetEditProp(row, kEditAdded);
    // A valid index is extended rather than rebuilt, so appending many lines does not scan the
    // document each time; an invalid one picks the row up at its next rebuild.
    if (lineIndexValid) lineIndex.push_back(row);
    return row;
}

pugi::xml_node VoucherControl::Impl::LineForWrite(int line) {
    if (line < 1) NoSuchLine(line);
    for (int count = static_cast<int>(Lines().size()); count < line; ++count) AppendLine();
    return Line(line);
}

std::string VoucherControl::Impl::Value(const pugi::xml_node& row, const std::string& key) {
    for (const pugi::xml_attribute& a : row.attributes())
        if (SameText(a.name(), key)) return a.value();
    return {};
}

// Changes one attribute and marks the row only if the text differs. Clearing an item keeps its
// attribute with empty text, so the row still says that the item was emptied.
void VoucherControl::Impl::Write(pugi::xml_node row, const std::string& spelledKey,
                                 const std::optional<std::string>& value) {
    const std::string text = value.value_or("");
    pugi::xml_attribute attribute;
    for (pugi::xml_attribute a : row.attributes())
        if (SameText(a.name(), spelledKey)) {
            attribute = a;
            break;
        }
    if (SameText(spelledKey, kEditProp)) LinesChanged();  // a line marked "D" leaves the lines
    if (attribute) {
        if (text == attribute.value()) return;
        attribute.set_value(text.c_str());
    } else {
        if (text.empty()) return;  // NULL shows as empty: nothing changes
        row.append_attribute(spelledKey.c_str()) = text.c_str();
    }
    Mark(row);
}

void VoucherControl::Impl::Mark(pugi::xml_node row) {
    if (self.state_ == 0) return;
    // Only an empty mark turns into modified: an added row has to stay added however often it is
    // edited, and a deleted one deleted.
    if (EditProp(row).empty()) SetEditProp(row, kEditModified);
}

// What was derived from the old rows goes with them: columns are gathered anew, the line index is
// given up, and locks and colours are cleared, since they are keyed by node addresses that the new
// documents may use again for other rows.
void VoucherControl::Impl::TakeDocuments(const pugi::xml_document& head, const pugi::xml_document& bodyDoc) {
    // Copies first: the caller may hand back the control's own header document.
    pugi::xml_document headCopy, bodyCopy;
    headCopy.reset(head);
    bodyCopy.reset(bodyDoc);
    self.head_.reset(headCopy);
    body.reset(bodyCopy);
    headColumns = ColumnsOf(self.head_);
    bodyColumns = ColumnsOf(body);
    LinesChanged();
    ++generation;
    ClearCellStates();
}

void VoucherControl::Impl::ClearCellStates() {
    locks.clear();
    colours.clear();
}

namespace {

// The entries of one row: keyed by row first, they follow each other in the map.
template <typename Map>
void EraseRowEntries(Map& map, const void* row) {
    // The empty string sorts before any other key, so the search lands on the row's first entry,
    // and the walk stops at the first entry of another row.
    auto first = map.lower_bound({row, std::string()});
    auto last = first;
    while (last != map.end() && last->first.first == row) ++last;
    map.erase(first, last);
}

}  // namespace

void VoucherControl::Impl::ClearRowStates(const void* row) {
    EraseRowEntries(locks, row);
    EraseRowEntries(colours, row);
}

// ---- set-up --------------------------------------------------------------------------------

VoucherControl::VoucherControl() : impl_(std::make_unique<Impl>(*this)) {}
// Defined here because the class's header only declares Impl, and unique_ptr needs the complete
// type to destroy it.
VoucherControl::~VoucherControl() = default;

void VoucherControl::SetCallLog(CallLog* log) { impl_->log = log; }

void VoucherControl::Initialize() { impl_->Record("Initialize"); }

void VoucherControl::PrepareTemplate(std::string& text) { impl_->Record("PrepareTemplate", {text}); }

// Descriptors are dropped because they were copied from the old template; flags set through
// EnableHeaderItem go with them, so a window has to set them again after this call.
void VoucherControl::SetTemplate(const std::vector<TemplateItem>& items) {
    template_ = items;
    impl_->descriptors.clear();
    impl_->Record("SetTemplate", {std::to_string(items.size()) + " items"});
}

void VoucherControl::SetRuleColor(long colour1, long colour2) {
    impl_->ruleColour1 = colour1;
    impl_->ruleColour2 = colour2;
    impl_->Record("SetRuleColor", {std::to_string(colour1), std::to_string(colour2)});
}

std::pair<long, long> VoucherControl::RuleColors() const { return {impl_->ruleColour1, impl_->ruleColour2}; }

void VoucherControl::SetBillFormat(const std::string& text) {
    impl_->billFormat = text;
    impl_->Record("SetBillFormat", {text});
}

const std::string& VoucherControl::BillFormat() const { return impl_->billFormat; }

void VoucherControl::SetDecimals(int section, const std::string& key, int digits) {
    CheckSection(section);
    impl_->decimals[{section, Lower(key)}] = digits;
}

int VoucherControl::Decimals(int section, const std::string& key) const {
    auto found = impl_->decimals.find({section, Lower(key)});
    return found == impl_->decimals.end() ? -1 : found->second;
}

// ---- values --------------------------------------------------------------------------------

std::string VoucherControl::RealText(double value) {
    if (!std::isfinite(value)) throw Error(6, "溢出");
    if (value == 0) return "0";
    // Fixed notation has no exponent, so 1e21 becomes 1 followed by 21 zeros. The longest double
    // needs fewer than 400 characters, so 512 are enough.
    char buffer[512];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) throw Error(6, "溢出");
    return std::string(buffer, end);
}

std::optional<std::string> VoucherControl::FieldText(const FieldValue& value) {
    if (value.IsNull()) return std::nullopt;
    if (value.GetKind() == FieldValue::Kind::Real)
        if (auto d = Decimal::Parse(value.Text())) return d->ToString();
    return value.Text();
}

std::string VoucherControl::headerText(const std::string& key) const {
    std::string spelled = impl_->KnownKey(0, key);
    pugi::xml_node row = impl_->HeadRow();
    return row ? Impl::Value(row, spelled) : std::string();
}

// The key is checked before EnsureHeadRow, so an unknown one throws without leaving an empty
// header row behind.
void VoucherControl::SetHeaderText(const std::string& key, const std::optional<std::string>& value) {
    std::string spelled = impl_->KnownKey(0, key);
    impl_->Write(impl_->EnsureHeadRow(), spelled, value);
}

std::string VoucherControl::bodyText(int line, const std::string& key) const {
    std::string spelled = impl_->KnownKey(1, key);
    return Impl::Value(impl_->Line(line), spelled);
}

bool VoucherControl::HasItem(int section, const std::string& key) const {
    CheckSection(section);
    return impl_->IsKnown(section, key);
}

void VoucherControl::SetBodyText(int line, const std::string& key, const std::optional<std::string>& value) {
    std::string spelled = impl_->KnownKey(1, key);
    impl_->Write(impl_->LineForWrite(line), spelled, value);
}

// ---- counting and items ----------------------------------------------------------------------

int VoucherControl::BodyRowCount() const { return static_cast<int>(impl_->Lines().size()); }

int VoucherControl::BodyColCount() const { return static_cast<int>(impl_->Items(1).size()) + 1; }

int VoucherControl::HeaderItemCount() const { return static_cast<int>(impl_->Items(0).size()) + 1; }

std::string VoucherControl::BodyColumnKey(int column) const {
    std::vector<ShownItem> items = impl_->Items(1);
    if (column < 1 || column > static_cast<int>(items.size())) NoSuchColumn(column);
    return items[static_cast<size_t>(column - 1)].key;
}

int VoucherControl::BodyColumnOf(const std::string& key) const {
    std::vector<ShownItem> items = impl_->Items(1);
    for (size_t i = 0; i < items.size(); ++i)
        if (SameText(items[i].key, key)) return static_cast<int>(i) + 1;
    return 0;
}

ItemDescriptor& VoucherControl::GetItem(const std::string& key, int section) {
    return impl_->Descriptor(section, key);
}

ItemDescriptor& VoucherControl::GetItem(int column, int section) {
    CheckSection(section);
    std::vector<ShownItem> items = impl_->Items(section);
    if (column < 1 || column > static_cast<int>(items.size())) NoSuchColumn(column);
    return impl_->Descriptor(section, items[static_cast<size_t>(column - 1)].key);
}

void VoucherControl::EnableHeaderItem(const std::string& key, bool flag) { GetItem(key, 0).Editable = flag; }

void VoucherControl::EnableHeaderItem(int item, bool flag) { GetItem(item, 0).Editable = flag; }

// Asks without making a descriptor: an existing one decides, then the template, and an item known
// only from the document counts as enabled, the same value Descriptor would start from.
bool VoucherControl::HeaderItemEnabled(const std::string& key) const {
    std::string spelled = impl_->KnownKey(0, key);
    auto found = impl_->descriptors.find({0, Lower(spelled)});
    if (found != impl_->descriptors.end()) return found->second.Editable;
    const TemplateItem* t = impl_->FindTemplateItem(0, spelled);
    return !t || t->editable;
}

void VoucherControl::LockCell(int line, const std::string& key, const std::string& why) {
    std::string spelled = impl_->KnownKey(1, key);
    // Keyed by the row's node, not its number, so the lock follows the line when one above it is
    // removed. Locking again replaces the reason.
    impl_->locks[{impl_->Line(line).internal_object(), Lower(spelled)}] = why;
}

bool VoucherControl::CellLocked(int line, const std::string& key) const {
    std::string spelled = impl_->KnownKey(1, key);
    return impl_->locks.count({impl_->Line(line).internal_object(), Lower(spelled)}) > 0;
}

void VoucherControl::ClearLineCellStates(int line) {
    impl_->ClearRowStates(impl_->Line(line).internal_object());
}

void VoucherControl::SetCellBackColor(int line, const std::string& key, long colour) {
    std::string spelled = impl_->KnownKey(1, key);
    impl_->colours[{impl_->Line(line).internal_object(), Lower(spelled)}] = colour;
}

std::optional<long> VoucherControl::CellBackColor(int line, const std::string& key) const {
    std::string spelled = impl_->KnownKey(1, key);
    auto found = impl_->colours.find({impl_->Line(line).internal_object(), Lower(spelled)});
    if (found == impl_->colours.end()) return std::nullopt;
    return found->second;
}

// ---- lines ---------------------------------------------------------------------------------

void VoucherControl::AddLine() { impl_->AppendLine(); }

bool VoucherControl::RemoveLine(int line) {
    if (line < 1 || line > BodyRowCount()) return false;
    pugi::xml_node row = impl_->Line(line);
    // A stored line must reach the save as a deletion; an added one is kept too and deletes nothing.
    SetEditProp(row, kEditDeleted);
    impl_->LinesChanged();
    impl_->ClearRowStates(row.internal_object());
    row_ = std::min(row_, BodyRowCount());
    return true;
}

bool VoucherControl::RemoveLine() { return row_ > 0 && RemoveLine(row_); }

// Looks at the shown items only and, unlike the required checks, takes any text as content, a
// single space included.
bool VoucherControl::IsBlankLine(int line) const {
    pugi::xml_node row = impl_->Line(line);
    for (const ShownItem& item : impl_->Items(1))
        if (!Impl::Value(row, item.key).empty()) return false;
    return true;
}

// ---- documents -------------------------------------------------------------------------------

void VoucherControl::GetVoucherDom(pugi::xml_document& head, pugi::xml_document& body) const {
    head.reset(head_);
    body.reset(impl_->body);
    for (pugi::xml_document* doc : {&head, &body})
        for (pugi::xml_node row : SelectRows(*doc))
            if (!HasAttribute(row, kEditProp)) SetEditProp(row, "");
}

// state_ is left alone, so the window sets it separately. row_ is assigned directly instead of
// through MoveTo, and a voucher without lines gets 0.
void VoucherControl::SetVoucherDom(const pugi::xml_document& head, const pugi::xml_document& body) {
    impl_->TakeDocuments(head, body);
    row_ = BodyRowCount() > 0 ? 1 : 0;
    LoadFlag = false;
    impl_->Record("SetVoucherDom", {std::to_string(RowCount(head_)), std::to_string(RowCount(impl_->body))});
}

void VoucherControl::LoadVoucher(int mode, const pugi::xml_document& head, const pugi::xml_document& body) {
    // Checked before TakeDocuments, so a refused mode leaves the shown voucher as it was.
    if (mode != 0 && mode != 3) throw Error(5, "无效的过程调用或参数: mode " + std::to_string(mode));
    impl_->TakeDocuments(head, body);
    if (mode == 0) {
        // The columns were gathered in TakeDocuments, before the rows go, so names that only rows
        // carried stay in the column lists. state_ is not touched in this mode, in contrast to the
        // copy below.
        RemoveRows(head_, false);
        RemoveRows(impl_->body, false);
        SetEditProp(AddRow(head_), kEditAdded);
    } else {
        RemoveRows(impl_->body, true);  // a removed line is no part of the copy
        if (!impl_->HeadRow()) AddRow(head_);
        // Runs after the deleted rows are gone; done earlier, it would turn their marks into added
        // and bring them into the copy.
        for (pugi::xml_document* doc : {&head_, &impl_->body})
            for (pugi::xml_node row : SelectRows(*doc)) SetEditProp(row, kEditAdded);
        state_ = 2;
    }
    impl_->LinesChanged();
    row_ = BodyRowCount() > 0 ? 1 : 0;
    impl_->Record("LoadVoucher", {std::to_string(mode)});
}

// Ignores what does not fit instead of throwing: another section, an unknown key, a missing line
// or the line already current. The key only has to be known; the move depends on the line alone.
void VoucherControl::SelectCell(int section, const std::string& key, int line) {
    if (section != 1 || !impl_->IsKnown(1, key)) return;
    if (line < 1 || line > BodyRowCount() || line == row_) return;
    impl_->MoveTo(line);
}

// Stops at the first required item, in template order, that is empty or only white space, and
// names it in err. Without a header row they all count as blank; without template items nothing is
// required. err is emptied on success, so an old message does not linger.
bool VoucherControl::CheckHeader(std::string& err) const {
    pugi::xml_node row = impl_->HeadRow();
    for (const TemplateItem* t : impl_->TemplateItems(0)) {
        if (!t->required) continue;
        if (Blank(row ? Impl::Value(row, t->key) : std::string())) {
            err = impl_->Caption(0, t->key) + "不能为空!";
            return false;
        }
    }
    err.clear();
    return true;
}

bool VoucherControl::CheckBody(std::string& err) const {
    std::vector<const TemplateItem*> items = impl_->TemplateItems(1);
    for (const pugi::xml_node& row : impl_->Lines()) {
        for (const TemplateItem* t : items) {
            if (t->required && Blank(Impl::Value(row, t->key))) {
                err = impl_->Caption(1, t->key) + "不能为空!";
                return false;
            }
        }
    }
    err.clear();
    return true;
}

}  // namespace suite
