/*
 * Loads mapping rows and a tree of codes, then turns clicks and commands into a narrower
 * condition, a card opened on a row, or a row-by-row delete. m_strCondition joins the two halves:
 * NodeClick builds it from leaf codes and RefData reads it on each reload, so the list stays
 * narrowed after a card or a delete. Form_Load copies the view and list key from shape_ first,
 * because RefData builds its query from those copies. The concrete lists supply a spec, a card
 * and, for inventory classes, a veto on removal.
 */
#include "basedata/mapping_list.h"

#include <algorithm>

#include "db/right_ids.h"
#include "entry/column_layouts.h"
#include "entry/command_right.h"
#include "entry/inv_class_mapping.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace basedata {
namespace {

// The keys tie this table to the code below: RefData enables "edit" and "delete", RunOwnCommand
// compares "refresh", "edit", "add" and "delete", and the settings and hot keys name "locate",
// "selectall" and "unselectall". A key renamed here must be renamed there too. Entries with a null
// key carry no command.
const std::vector<entry::ListButton> kButtons = {
    {"print", "打印", "", true, "print", "ICOMMON"},
    {"printview", "预览", "", true, "print preview", "ICOMMON"},
    {"export", "输出", "", true, "Submit for approve", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"add", "增加", "", true, "add", "IEDIT"},
    {"edit", "修改", "", true, "edit", "IEDIT"},
    {"delete", "删除", "", true, "delete", "IEDIT"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"filter", "过滤", "F3过滤", true, "filter", "ICOMMON"},
    {"locate", "定位", "", true, "location", "ICOMMON"},
    {"filterconfig", "滤设", "", true, "setting", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"selectall", "全选", "Ctrl+U全选", true, "Select all", "ICOMMON"},
    {"unselectall", "全消", "Ctrl+G全消", true, "Select none", "ICOMMON"},
    {"column", "栏目", "Ctrl+M栏目", true, "column", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"refresh", "刷新", "Ctrl+R刷新", true, "refresh", "ICOMMON"},
    {"help", "帮助", "F1帮助", true, "help", "ICOMMON"},
};

// The keys of every base-data list, and Ctrl+U select all, Ctrl+G select none.
std::vector<entry::HotKey> MappingListKeys() {
    std::vector<entry::HotKey> keys = BaseDataListKeys();
    keys.insert(keys.end(), {{'U', true, "selectall"}, {'G', true, "unselectall"}});
    return keys;
}

entry::ListSettings MappingListSettings(const MappingListSpec& shape) {
    return entry::ListSettings{
        .windowKey = shape.key,
        .caption = shape.title,
        .layoutKey = shape.listKey,
        .helpTopic = shape.helpTopic,
        .hotKeys = MappingListKeys(),
        .gate = entry::HotKeyGate::EnabledAndShown,
        .commands = {.selectNone = "unselectall", .find = "locate", .exit = ""},
    };
}

}  // namespace

void MappingList::SetColumnDecimals(const std::string& columnKey, int decimals) {
    const std::string zeros = "0.00000000";
    // The format is the first decimals + 2 characters of the constant, the 2 being "0" and the
    // point: 2 gives "0.00", and 8 uses the whole constant. The clamp keeps the length between 0
    // and 10, so 12 still gives eight places and a negative count cannot become a huge size_t.
    VouchList.SetColumnFormat(columnKey, zeros.substr(0, static_cast<size_t>(std::clamp(decimals + 2, 0, 10))));
}

// The base class is built before shape_, so MappingListSettings reads the parameter while it is
// still whole. After the move only shape_ may be used, as the body does.
MappingList::MappingList(entry::ModuleState& m, MappingListSpec shape)
    : ListWindow(m, MappingListSettings(shape), kButtons), shape_(std::move(shape)) {
    m_strTitle = shape_.title;
    treFile.NodeClick = [this](suite::TreeNode& node) { NodeClick(node); };
    // A double click takes the toolbar's own path, so it meets the same right check and the same
    // demand for a marked row as the edit button.
    VouchList.events.RowDblClick = [this] { HXToolbar1_OnCommand(0, "edit", ""); };
}

void MappingList::Form_Load() {
    m_strTitle = shape_.title;
    m_strListKey = shape_.listKey;
    m_strView = shape_.view;
    m_strKeyField = "id";
    // A window that is loaded again starts with the full list, not with the narrowing of its last
    // use.
    m_strCondition.clear();
    VouchList.SetSite(SiteOf(m_.session));
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    try {
        // Both steps share one try: if the list cannot be read, the tree is not filled either, and
        // the user gets a single message.
        RefData();
        FillMapTree();
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.what(), "系统提示");
    }
}

MappingCard& MappingList::PreparedCard() {
    MappingCard& card = Card();
    // The hook is set before each opening and captures this list, so the card must not call it
    // after the list is gone.
    card.OwnerRefresh = [this] { RefData(); };
    return card;
}

void MappingList::RefData() {
    m_.session.Require({entry::SessionMember::Services});
    LoadRows(entry::ListQuery{.where = m_strCondition, .keyColumn = m_strKeyField, .view = m_strView,
                              .orderBy = entry::GetListOrderBy(m_.session, *m_.session.services->NewColumnSets(), m_strListKey, 0)});
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    if (VouchList.ListDataMode == 1 || VouchList.ListDataMode == 3) {
        // In these two modes a second query feeds the totals. It repeats the view and condition of
        // the list, so the totals cover the same rows; a change to how the list is filtered must
        // be made in both places. With no configured fields it selects every column.
        std::string fields = entry::GetListSelectFields(m_.session, *m_.session.services->NewColumnSets(), m_strListKey, 0);
        std::string sql = "select " + (fields.empty() ? std::string("*") : fields) + " from " + m_strView;
        if (!entry::Trim(m_strCondition).empty()) sql += " where (" + m_strCondition + ")";
        suite::Recordset totals = conn.Query(sql);
        VouchList.SetTotalRecordset(totals);
    }
    ApplyLayout();
    // Row 0 is the heading, so a count of 1 means there are no mapping rows and nothing to edit or
    // delete.
    const bool rows = VouchList.RowCount() != 1;
    Toolbar1.Enable("edit", rows);
    Toolbar1.Enable("delete", rows);
    HXToolbar1.RefreshToolbar();
}

// The tree is one level deep: each row of treeQuery becomes a child of "Root". The query must
// return the code first and the name second. Code 01 named Steel gets the key "nd_01" and the text
// "(01)Steel"; the prefix is what AddRow and CollectLeafKeys cut off again.
void MappingList::FillMapTree() {
    treFile.Style = 1;
    treFile.Clear();
    treFile.AddRoot("Root", shape_.rootText).Expanded = true;
    suite::Recordset rows = entry::OpenSharedConnection(m_.session).Query(shape_.treeQuery);
    for (const auto& row : rows.Rows())
        treFile.AddChild("Root", "nd_" + row[0].Text(), "(" + entry::Trim(row[0].Text()) + ")" + row[1].Text());
    if (!treFile.SelectedItem()) treFile.SetSelectedItem(&treFile.Node("Root"));
    treFile.Node("Root").Expanded = true;
}

// Walks the branch depth first and appends a comma and the quoted code for each node without
// children. It only appends, so the caller empties m_strLeafCodes first and removes the leading
// comma afterwards. The three characters cut from a key are its "nd_" prefix.
void MappingList::CollectLeafKeys(const std::string& nodeKey) {
    suite::TreeNode& node = treFile.Node(nodeKey);
    if (node.Children() == 0) m_strLeafCodes += "," + entry::QuoteSql(nodeKey.size() > 3 ? nodeKey.substr(3) : "");
    for (suite::TreeNode* child = node.Child(); child; child = child->Next()) CollectLeafKeys(child->Key);
}

void MappingList::NodeClick(suite::TreeNode& node) {
    try {
        m_strLeafCodes.clear();
        CollectLeafKeys(node.Key);
        if (!m_strLeafCodes.empty()) m_strLeafCodes.erase(0, 1);
        if (m_strLeafCodes.empty()) return;
        // Clicking a filled root lists every code of the tree instead of clearing the condition,
        // so rows whose code is not in the tree, which the first load can show, drop out.
        m_strCondition = " " + shape_.treeField + " in (" + m_strLeafCodes + ")";
        RefData();
    } catch (const suite::Error& e) {
        if (m_.session.ui) m_.session.ui->MessageBox(e.Description(), "提示", suite::MsgIcon::None, suite::MsgButtons::Ok);
    }
}

int MappingList::CountMarked() {
    m_lngMarked = 0;
    // Without a "selcol" column the index is negative and the count stays 0, so edit and delete
    // report that nothing is selected.
    const int mark = VouchList.ColIndex("selcol");
    for (m_lngRow = 1; m_lngRow < VouchList.RowCount(); ++m_lngRow)
        if (mark >= 0 && VouchList.CellText(m_lngRow, mark) == suite::kMarked) ++m_lngMarked;
    return m_lngMarked;
}

// The current row opens, marked or not.
void MappingList::EditRow() {
    if (CountMarked() == 0) return entry::Notify(m_.session, "没有选择相关记录,请选择!");
    pugi::xml_document row;
    VouchList.RowXml(VouchList.CurrentRow(), row);
    MappingCard& card = PreparedCard();
    // The state is set before EnsureLoaded, so it is already in place while the card loads. The
    // card is reused between openings, which is why each path sets the state anew.
    card.billstate = MappingCard::kEditing;
    card.EnsureLoaded();
    card.LoadData(row);
    ShowModal(m_.session, card);
}

void MappingList::AddRow() {
    MappingCard& card = PreparedCard();
    card.billstate = MappingCard::kAdding;
    card.EnsureLoaded();
    suite::TreeNode* node = treFile.SelectedItem();
    // The selected node's code fills the card's first field: "nd_01" enters 01. The root stands
    // for no code and is passed over.
    if (node && node->Key != "Root") card.Refedit[0].SetText(node->Key.substr(3));
    const int row = VouchList.CurrentRow();
    // With no data row current the id is 0. The saves read billid only when editing, so it does
    // not reach an insert.
    card.billid = row >= 1 ? static_cast<int32_t>(WholeNumberOf(Cell(row, "id"))) : 0;
    ShowModal(m_.session, card);
}

// Every marked row goes by itself, and only while it carries the version read with the list.
void MappingList::DeleteMarked() {
    if (CountMarked() == 0) return entry::Notify(m_.session, "没有选择相关记录,请选择!");
    // Answering no also clears the marks.
    if (!entry::AskYesNo(m_.session, "确实要删除所选择的记录吗?")) return VouchList.SelectNone();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // The count can be taken once because the list is reloaded only after the loop; deleted rows
    // keep their place in the grid until then.
    const int rows = VouchList.RowCount();
    for (m_lngRow = 1; m_lngRow < rows; ++m_lngRow) {
        VouchList.SetCurrentRow(m_lngRow);
        if (VouchList.CellText(m_lngRow, 0) != suite::kMarked) continue;
        // No transaction is begun here, so rows deleted before a refusal stay deleted.
        if (!MayRemove(m_lngRow)) return;
        // The version is compared as trimmed text, in the form the list holds it. No affected row
        // means the id is gone or its version has moved on; the user is told and the loop goes on
        // to the next mark.
        m_lngAffected = static_cast<int32_t>(
            conn.Execute("delete from " + shape_.table + " where id=? and CAST(hxts AS VARCHAR(20))=?",
                         {WholeNumberOf(Cell(m_lngRow, "id")), entry::Trim(Cell(m_lngRow, "hxts"))}));
        if (m_lngAffected == 0) entry::Notify(m_.session, "此记录不存在或被他人修改过!");
    }
    RefData();
}

void MappingList::ColumnCommand() {
    m_.session.Require({entry::SessionMember::Services});
    int16_t confirmed = 0;
    // The -1 asks for the dialog, and the call sets confirmed to -1 when the user accepts it. Any
    // other value ends the command without a reload.
    VouchList.SetColumnLayout(entry::GetListFormat(m_.session, *m_.session.services->NewColumnSets(), m_strListKey, -1, confirmed));
    if (confirmed != -1) return;
    ApplyLayout(GetColumnSetting(false));
    RefData();
}

bool MappingList::RunOwnCommand(const std::string& key) {
    if (key == "refresh") {
        RefData();
    } else if (key == "edit") {
        entry::RunUnderRight(m_.session, shape_.rightEdit, [this] { EditRow(); });
    } else if (key == "add") {
        entry::RunUnderRight(m_.session, shape_.rightAdd, [this] { AddRow(); });
    } else if (key == "delete") {
        entry::RunUnderRight(m_.session, shape_.rightDelete, [this] { DeleteMarked(); });
    } else {
        // False tells the caller that the key is not one of this window's commands.
        return false;
    }
    return true;
}

bool MappingList::ActOwn(const suite::FormAction& a) {
    if (a.verb == "click" && a.Arg(0) == "node") {
        std::string key = a.Arg(1);
        // The text is tried as a full node key first and then as a bare code, so "nd_01" and "01"
        // reach the same node.
        if (!treFile.Find(key)) key = "nd_" + key;
        if (!treFile.Find(key)) throw suite::Error(-1, "没有这个节点: " + a.Arg(1));
        treFile.UserClick(key);
        return true;
    }
    if (a.verb == "click" && a.Arg(0) == "page") {
        const std::string to = a.Arg(1);
        bool moved = to == "first"  ? PagedivCtl1.UserFirstPage()
                     : to == "prev" ? PagedivCtl1.UserPreviousPage()
                     : to == "next" ? PagedivCtl1.UserNextPage()
                     : to == "last" ? PagedivCtl1.UserLastPage()
                                    : throw suite::Error(-1, "click page first|prev|next|last");
        if (!moved) throw suite::Error(-1, "没有这一页");
        return true;
    }
    return false;
}

std::string MappingList::DrawBody() const { return treFile.Draw() + VouchList.Draw() + PagedivCtl1.Draw() + "\n"; }

// ---- the two lists -------------------------------------------------------------------------

Frminventorylist::Frminventorylist(entry::ModuleState& m)
    : MappingList(m, {"Frminventorylist_key", "材料分项指标存货对照", "qv12", "V_QV_InvDz", "qv_invdz", "材料分项指标",
                      "select cfxcode,cfxname from QV_InvFx order by cfxcode", "cfxcode", db::right::kIndicatorClassAdd,
                      db::right::kIndicatorClassEdit, db::right::kIndicatorClassDelete, "分项指标存货对照.htm"}) {}

MappingCard& Frminventorylist::Card() {
    // The card is kept after its first use, so later openings find the same object with whatever
    // its fields last held.
    if (!card_) card_ = std::make_shared<Frminventory>(m_);
    return *card_;
}

bool Frminventorylist::MayRemove(int row) {
    const int col = VouchList.ColIndex("cinvccode");
    // A list without the class column passes an empty class to the check.
    if (!entry::IsInvClassUsed(m_.session, col < 0 ? std::string() : VouchList.CellText(row, col))) return true;
    entry::Notify(m_.session, "有属于此存货分类的存货已在Tavrel单中使用,不能删除!");
    return false;
}

// The tree offers only warehouses with bmrp=1, the same restriction WarehouseSpec puts in
// extraWhere; keep the two alike. MayRemove is not overridden, so no marked row is held back.
FrmWhDepList::FrmWhDepList(entry::ModuleState& m)
    : MappingList(m, {"FrmWhDepList_key", "仓库部门对照表", "qv17", "V_QV_WhDep", "qv_whdep", "仓库",
                      "select cwhcode,cwhname from warehouse where bmrp=1 order by cwhcode", "cwhcode",
                      db::right::kWarehouseDepartmentAdd, db::right::kWarehouseDepartmentEdit,
                      db::right::kWarehouseDepartmentDelete, "仓库部门对照.htm"}) {}

MappingCard& FrmWhDepList::Card() {
    if (!card_) card_ = std::make_shared<FrmWhDep>(m_);
    return *card_;
}

}  // namespace basedata
