// The two mapping lists of one design: a tree of indicators (of MRP warehouses) on the left and a
// paged list of the mapping rows on the right, read from a view. A click on a tree node narrows
// the list to the codes of the leaves below it. The toolbar prints, previews and exports, marks,
// sets the columns, locates, refreshes, opens the mapping card to add or edit a row, and deletes
// the marked rows, each only while it carries the version read with the list.
//
//   Frminventorylist  "材料分项指标存货对照" (menu "KY32", right "ST090800"): qv_invdz; a class that
//                     plan lines use is never removed, and the delete stops there.
//   FrmWhDepList      "仓库部门对照表" (menu "KY19", right "ST091900"): qv_whdep.
//
// The rights of add, edit and delete are claimed for the command and given back when it ends.
// Each window exists once and is reused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "basedata/mapping_card.h"
#include "entry/list_window.h"
#include "suite/controls/tree_view.h"

namespace basedata {

// What differs between the two lists.
struct MappingListSpec {
    std::string key, title, listKey, view, table;
    std::string rootText, treeQuery, treeField;
    std::string rightAdd, rightEdit, rightDelete;
    std::string helpTopic;
};

class MappingList : public entry::ListWindow {
public:
    MappingList(entry::ModuleState& m, MappingListSpec shape);

    // Rebuilds the paged query with the current condition and reloads the list.
    void RefData();
    // Shows the column of that key with `decimals` places (0 to 8; "0." for none). No command
    // offers it: the mapping rows hold codes and keys only.
    void SetColumnDecimals(const std::string& columnKey, int decimals);

    suite::TreeView treFile;
    suite::ListControl& VouchList = VL1;

    std::string m_strListKey, m_strView, m_strKeyField, m_strTitle;
    std::string m_strCondition;  // set by a tree click, kept until the window unloads
    std::string m_strLeafCodes;
    int32_t m_lngMarked = 0, m_lngRow = 0, m_lngAffected = 0;

protected:
    void Form_Load() override;
    bool RunOwnCommand(const std::string& key) override;
    // The dialog's layout; a confirmed dialog reloads the list.
    void ColumnCommand() override;
    std::string DrawBody() const override;
    // Besides the list's own actions: "click node KEY" (a node key, or the code of an indicator or
    // warehouse) and "click page first|prev|next|last".
    bool ActOwn(const suite::FormAction& action) override;

    // The card, made on first use.
    virtual MappingCard& Card() = 0;
    // Whether the marked row may be removed; false ends the delete (the window told why).
    virtual bool MayRemove(int) { return true; }
    // Hands the card the list's reload.
    MappingCard& PreparedCard();

    MappingListSpec shape_;

private:
    void FillMapTree();
    void CollectLeafKeys(const std::string& nodeKey);
    void NodeClick(suite::TreeNode& node);
    int CountMarked();
    void EditRow();
    void AddRow();
    void DeleteMarked();
};

class Frminventorylist : public MappingList {
public:
    explicit Frminventorylist(entry::ModuleState& m);

protected:
    MappingCard& Card() override;
    bool MayRemove(int row) override;

private:
    std::shared_ptr<Frminventory> card_;
};

class FrmWhDepList : public MappingList {
public:
    explicit FrmWhDepList(entry::ModuleState& m);

protected:
    MappingCard& Card() override;

private:
    std::shared_ptr<FrmWhDep> card_;
};

}  // namespace basedata
