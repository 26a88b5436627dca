#include "basedata/mapping_list.h"

#include <sstream>

#include "entry/column_layouts.h"
#include "entry/command_right.h"
#include "entry/inv_class_mapping.h"
#include "entry/text.h"
#include "suite/error.h"
#include "suite/services.h"

namespace basedata {
namespace {

const std::vector<ButtonSpec> kButtons = {
    {"print", "打印", "ICOMMON", "print"},
    {"printview", "预览", "ICOMMON", "print preview"},
    {"export", "输出", "ICOMMON", "Submit for approve"},
    {},
    {"add", "增加", "IEDIT", "add"},
    {"edit", "修改", "IEDIT", "edit"},
    {"delete", "删除", "IEDIT", "delete"},
    {},
    {"filter", "过滤", "ICOMMON", "filter", true, "F3过滤"},
    {"locate", "定位", "ICOMMON", "location"},
    {"filterconfig", "滤设", "ICOMMON", "setting"},
    {},
    {"selectall", "全选", "ICOMMON", "Select all", true, "Ctrl+U全选"},
    {"unselectall", "全消", "ICOMMON", "Select none", true, "Ctrl+G全消"},
    {"column", "栏目", "ICOMMON", "column", true, "Ctrl+M栏目"},
    {},
    {"refresh", "刷新", "ICOMMON", "refresh", true, "Ctrl+R刷新"},
    {"help", "帮助", "ICOMMON", "help", true, "F1帮助"},
};

std::unique_ptr<suite::ColumnSets> NewColumnSets(entry::ModuleState& m) {
    if (!m.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    return m.gSuite->NewColumnSets();
}

}  // namespace

MappingList::MappingList(entry::ModuleState& m, MappingListSpec shape) : BaseDataForm(m), shape_(std::move(shape)) {
    AddButtons(Toolbar1, kButtons);
    m_strTitle = shape_.title;
    treFile.NodeClick = [this](suite::TreeNode& node) { NodeClick(node); };
    VouchList.events.RowDblClick = [this] { HXToolbar1_OnCommand(0, "edit", ""); };
}

void MappingList::initHXToolbar() {
    if (m_.gBusiness) TagButtons(Toolbar1, *m_.gBusiness, kButtons);
    BindToolbar();
}

void MappingList::Form_Load() {
    m_strTitle = shape_.title;
    m_strListKey = shape_.listKey;
    m_strView = shape_.view;
    m_strKeyField = "id";
    m_strCondition.clear();
    VouchList.SetSite(SiteOf(m_));
    HXToolbar1.PortalObject = m_.gBusiness;
    initHXToolbar();
    try {
        RefData();
        FillMapTree();
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void MappingList::Form_Unload() { HXToolbar1.PortalObject = nullptr; }

MappingCard& MappingList::PreparedCard() {
    MappingCard& card = Card();
    card.OwnerRefresh = [this] { RefData(); };
    return card;
}

void MappingList::RefData() {
    VouchList.ListInitMode = 1;
    VouchList.ListDataMode = 0;
    m_objPage = std::make_shared<entry::ClsPage>();
    m_objPage->SetSql(" '' as selcol,* ");
    m_objPage->SetVouchCondition(m_strCondition, m_strKeyField, m_strView,
                                 entry::GetListOrderBy(m_, *NewColumnSets(m_), m_strListKey, 0));
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    pdiv = std::make_shared<suite::ListPager>(SiteOf(m_));
    pdiv->AfterGetData = [this](suite::Recordset& rst, int32_t cnt) { pdiv_AfterGetData(rst, cnt); };
    pdiv->Setup(conn, m_objPage);
    pdiv->Run();
    PagedivCtl1.Attach(pdiv);
    if (VouchList.ListDataMode == 1 || VouchList.ListDataMode == 3) {
        std::string fields = entry::GetListSelectFields(m_, *NewColumnSets(m_), m_strListKey, 0);
        std::string sql = "select " + (fields.empty() ? std::string("*") : fields) + " from " + m_strView;
        if (!entry::Trim(m_strCondition).empty()) sql += " where (" + m_strCondition + ")";
        suite::Recordset totals = conn.Query(sql);
        VouchList.SetTotalRecordset(totals);
    }
    ApplyListLayout();
    const bool rows = VouchList.RowCount() != 1;
    Toolbar1.Enable("edit", rows);
    Toolbar1.Enable("delete", rows);
    HXToolbar1.RefreshToolbar();
}

void MappingList::pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt) {
    VouchList.SetRecordset(rst);
    VouchList.TotalCount = cnt;
    int16_t confirmed = 0;
    VouchList.SetColumnLayout(entry::GetListFormat(m_, *NewColumnSets(m_), m_strListKey, 0, confirmed));
    VouchList.ListTitle = m_strTitle;
}

void MappingList::ApplyListLayout() {
    int16_t confirmed = 0;
    VouchList.SetColumnLayout(entry::GetListFormat(m_, *NewColumnSets(m_), m_strListKey, 0, confirmed));
    VouchList.RefreshList();
    VouchList.ListTitle = Caption();
}

void MappingList::FillMapTree() {
    treFile.Style = 1;
    treFile.Clear();
    treFile.AddRoot("Root", shape_.rootText).Expanded = true;
    suite::Recordset rows = entry::OpenSharedConnection(m_).Query(shape_.treeQuery);
    for (const auto& row : rows.Rows())
        treFile.AddChild("Root", "nd_" + row[0].Text(), "(" + entry::Trim(row[0].Text()) + ")" + row[1].Text());
    if (!treFile.SelectedItem()) treFile.SetSelectedItem(&treFile.Node("Root"));
    treFile.Node("Root").Expanded = true;
}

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
        m_strCondition = " " + shape_.treeField + " in (" + m_strLeafCodes + ")";
        RefData();
    } catch (const suite::Error& e) {
        if (m_.gUi) m_.gUi->MessageBox(e.Description(), "提示", suite::MsgIcon::None, suite::MsgButtons::Ok);
    }
}

std::string MappingList::Cell(int row, const char* field) const {
    int col = VouchList.ColIndex(field);
    return col < 0 ? std::string() : VouchList.CellText(row, col);
}

int MappingList::CountMarked() {
    m_lngMarked = 0;
    const int mark = VouchList.ColIndex("selcol");
    for (m_lngRow = 1; m_lngRow < VouchList.RowCount(); ++m_lngRow)
        if (mark >= 0 && VouchList.CellText(m_lngRow, mark) == suite::kMarked) ++m_lngMarked;
    return m_lngMarked;
}

// The current row opens, marked or not.
void MappingList::EditRow() {
    if (CountMarked() == 0) return Tell("没有选择相关记录,请选择!");
    VouchList.RowXml(VouchList.CurrentRow(), m_.gCurrentRowDom);
    MappingCard& card = PreparedCard();
    card.billstate = 1;
    card.EnsureLoaded();
    card.LoadData(m_.gCurrentRowDom);
    ShowModal(m_, card);
}

void MappingList::AddRow() {
    MappingCard& card = PreparedCard();
    card.billstate = 0;
    card.EnsureLoaded();
    suite::TreeNode* node = treFile.SelectedItem();
    if (node && node->Key != "Root") card.Refedit[0].SetText(node->Key.substr(3));
    const int row = VouchList.CurrentRow();
    card.billid = row >= 1 ? static_cast<int32_t>(LeadingDigits(Cell(row, "id"))) : 0;
    ShowModal(m_, card);
}

// Every marked row goes by itself, and only while it carries the version read with the list.
void MappingList::DeleteMarked() {
    if (CountMarked() == 0) return Tell("没有选择相关记录,请选择!");
    if (!AskYesNo("确实要删除所选择的记录吗?")) return VouchList.SelectNone();
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    const int rows = VouchList.RowCount();
    for (m_lngRow = 1; m_lngRow < rows; ++m_lngRow) {
        VouchList.SetCurrentRow(m_lngRow);
        if (VouchList.CellText(m_lngRow, 0) != suite::kMarked) continue;
        if (!MayRemove(m_lngRow)) return;
        m_lngAffected = static_cast<int32_t>(
            conn.Execute("delete from " + shape_.table + " where id=? and CAST(hxts AS VARCHAR(20))=?",
                         {LeadingDigits(Cell(m_lngRow, "id")), entry::Trim(Cell(m_lngRow, "hxts"))}));
        if (m_lngAffected == 0) Tell("此记录不存在或被他人修改过!");
    }
    RefData();
}

void MappingList::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        Dispatch(cButtonId);
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void MappingList::Dispatch(const std::string& key) {
    if (key == "help") {
        ShowHelp(m_, this, shape_.helpTopic);
    } else if (key == "print") {
        VouchList.PrintList();
    } else if (key == "printview") {
        VouchList.PreviewList();
    } else if (key == "export") {
        VouchList.ExportList();
    } else if (key == "selectall") {
        VouchList.SelectAll();
    } else if (key == "unselectall") {
        VouchList.SelectNone();
    } else if (key == "column") {
        int16_t confirmed = 0;
        VouchList.SetColumnLayout(entry::GetListFormat(m_, *NewColumnSets(m_), m_strListKey, -1, confirmed));
        if (confirmed != -1) return;
        VouchList.SetColumnLayout(entry::GetListFormat(m_, *NewColumnSets(m_), m_strListKey, 0, confirmed));
        RefData();
    } else if (key == "locate") {
        VouchList.FindRow(true);
    } else if (key == "refresh") {
        RefData();
    } else if (key == "edit") {
        entry::RunUnderRight(m_, shape_.rightEdit, [this] { EditRow(); });
    } else if (key == "add") {
        entry::RunUnderRight(m_, shape_.rightAdd, [this] { AddRow(); });
    } else if (key == "delete") {
        entry::RunUnderRight(m_, shape_.rightDelete, [this] { DeleteMarked(); });
    }
}

void MappingList::RunEnabledCommand(const std::string& key) {
    const suite::ToolbarButton* button = Toolbar1.Find(key);
    if (button && button->Enabled && button->Visible) HXToolbar1_OnCommand(0, key, "");
}

void MappingList::Form_KeyDown(int KeyCode, int Shift) {
    static const std::vector<HotKey> keys = {
        {suite::kKeyF1, false, "help"},
        {kKeyF3, false, "filter"},
        {kKeyF5, false, "add"},
        {kKeyF7, false, "edit"},
        {suite::kKeyDelete, false, "delete"},
        {'U', true, "selectall"},
        {'G', true, "unselectall"},
        {'M', true, "column"},
        {'R', true, "refresh"},
    };
    const std::string command = HotKeyCommand(keys, KeyCode, Shift);
    if (!command.empty()) RunEnabledCommand(command);
}

// Besides the list's own actions: "click node KEY" (a node key, or the code of an indicator or
// warehouse) and "click page first|prev|next|last".
bool MappingList::ActOwn(const suite::FormAction& a) {
    if (a.verb == "click" && a.Arg(0) == "node") {
        std::string key = a.Arg(1);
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
    return VouchList.Act(a);
}

std::string MappingList::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n"
        << HXToolbar1.Draw() << treFile.Draw() << VouchList.Draw() << PagedivCtl1.Draw() << "\n";
    return out.str();
}

// ---- the two lists -------------------------------------------------------------------------

Frminventorylist::Frminventorylist(entry::ModuleState& m)
    : MappingList(m, {"Frminventorylist_key", "材料分项指标存货对照", "qv12", "V_QV_InvDz", "qv_invdz", "材料分项指标",
                      "select cfxcode,cfxname from QV_InvFx order by cfxcode", "cfxcode", "ST090801", "ST090802",
                      "ST090803", "分项指标存货对照.htm"}) {}

MappingCard& Frminventorylist::Card() {
    if (!card_) card_ = std::make_shared<Frminventory>(m_);
    return *card_;
}

bool Frminventorylist::MayRemove(int row) {
    const int col = VouchList.ColIndex("cinvccode");
    if (!entry::IsInvClassUsed(m_, col < 0 ? std::string() : VouchList.CellText(row, col))) return true;
    Tell("有属于此存货分类的存货已在Tavrel单中使用,不能删除!");
    return false;
}

FrmWhDepList::FrmWhDepList(entry::ModuleState& m)
    : MappingList(m, {"FrmWhDepList_key", "仓库部门对照表", "qv17", "V_QV_WhDep", "qv_whdep", "仓库",
                      "select cwhcode,cwhname from warehouse where bmrp=1 order by cwhcode", "cwhcode", "ST091901",
                      "ST091902", "ST091903", "仓库部门对照.htm"}) {}

MappingCard& FrmWhDepList::Card() {
    if (!card_) card_ = std::make_shared<FrmWhDep>(m_);
    return *card_;
}

}  // namespace basedata
