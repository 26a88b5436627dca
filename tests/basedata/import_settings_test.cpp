#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include "basedata/frm_set.h"
#include "basedata_fixture.h"

namespace {

using basedata::FrmSet;

struct ImportSettingsTest : basedata_test::BaseDataTest {
    std::shared_ptr<FrmSet> Open() {
        auto dialog = std::make_shared<FrmSet>(state());
        dialog->EnsureLoaded();
        dialog->Form_KeyDown(120, 0);  // F9 shows the tab
        return dialog;
    }
    void Do(FrmSet& d, const char* action) { d.Act(suite::FormAction::Parse(action)); }
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        auto rs = db().Query("select cname,\"row\",\"col\",ccaption,ilen,ibase,ilength from qv_std order by id");
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string line;
            for (int i = 0; i < 7; ++i) line += (i ? " " : "") + rs.Field(i).Text();
            out.push_back(line);
        }
        return out;
    }
    int SelectableFields() {
        return static_cast<int>(
            Count("select count(*) from (select distinct fieldname,carditemname,coy from VoucherItems"
                  " where cardnum='7201' and substr(carditemname,1,4)<>'存货自由'"
                  " and cannotselect=0 and cardsection='b')"));
    }
};

using Lines = std::vector<std::string>;

TEST_F(ImportSettingsTest, AnEmptyTableShowsTheInitialSettingsAndOneRowPerField) {
    auto d = Open();
    EXPECT_EQ(d->Text1.Text + d->Text2.Text + d->txtLen.Text, "115");
    EXPECT_FALSE(d->chk.Checked());
    EXPECT_EQ(d->VSG1.Rows(), SelectableFields() + 1);
    EXPECT_EQ(d->VSG1.ColComboList(2).rfind("|#cinvccode;存货分类|#cinvcode;存货编码|", 0), 0u);
    EXPECT_EQ(d->VSG1.ColComboList(5), "#0;否|#1;是");
    EXPECT_EQ(d->VSG1.TextMatrix(0, 2), "按顺序导入的项目");
    EXPECT_EQ(d->VSG1.ColWidth(1), 0);
    EXPECT_EQ(d->VSG1.ColWidth(7), 1400);
    d->ComCancel_Click();
}

TEST_F(ImportSettingsTest, FilledRowsAreStoredInGridOrderWithTheSameLayoutEach) {
    auto d = Open();
    Do(*d, "head Text1 0");
    Do(*d, "head Text2 3");
    Do(*d, "head chk 1");
    EXPECT_FALSE(d->txtLen.Enabled);
    Do(*d, "cell 1 cname cinvname");
    Do(*d, "cell 1 ibase 是");
    Do(*d, "cell 3 cname cinvcode");  // the item code is a check field as soon as it is chosen
    EXPECT_EQ(d->VSG1.TextMatrix(3, 5), "1");
    Do(*d, "cell 4 cname cinvccode");
    Do(*d, "cell 4 ibase 1");
    Do(*d, "cell 4 cname ");  // a field taken away takes its settings with it
    Do(*d, "cell 5 cname cinvccode");
    d->ComOK_Click();
    EXPECT_FALSE(d->Loaded());
    EXPECT_EQ(Stored(), (Lines{"cinvname 0 3 0 5 1 1", "cinvcode 0 3 1 5 0 1", "cinvccode 0 3 0 5 0 1"}));
}

TEST_F(ImportSettingsTest, RefusedSettingsSaveNeitherThemNorTheOptions) {
    db().Execute(
        "insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values"
        " ('cinvcode',2,1,'1',6,1,0)");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // box, text, refusal
        {"txtLen", "", "开始行列信息、流水号信息为必填写项!"},
        {"Text1", "", "开始行列信息、流水号信息为必填写项!"},
        {"txtLen", "2", "流水号长度不能小于3!"},
    };
    for (const auto& [box, text, refusal] : cases) {
        auto d = Open();
        EXPECT_EQ(d->Text1.Text + d->Text2.Text + d->txtLen.Text, "216");
        Do(*d, "head ChkSafe 1");
        d->Act(suite::FormAction{"head", {box, text}});
        ui.ExpectNotice(refusal, "提示");
        d->ComOK_Click();
        EXPECT_TRUE(d->Loaded());
        EXPECT_EQ(Text("select cvalue from accinformation where csysid='ST' and cid='7201'"), "0") << refusal;
        EXPECT_EQ(Stored(), (Lines{"cinvcode 2 1 1 6 1 0"})) << refusal;
    }
}

// Typing refuses a field chosen twice (below); stored rows that name one twice are refused by the
// save, which names the first of them.
TEST_F(ImportSettingsTest, AFieldStoredTwiceNamesItsFirstRowAfterTheRollBack) {
    db().Execute(
        "insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values"
        " ('cinvcode',1,1,'1',5,0,0),('cinvstd',1,1,'0',5,0,0),('cinvstd',1,1,'0',5,0,0)");
    auto d = Open();
    Do(*d, "head ChkSafe 1");
    ui.ExpectNotice("第2行记录有重复数据!", "提示");
    d->ComOK_Click();
    EXPECT_TRUE(d->Loaded());
    EXPECT_EQ(Text("select cvalue from accinformation where csysid='ST' and cid='7201'"), "0");
    EXPECT_EQ(Stored(), (Lines{"cinvcode 1 1 1 5 0 0", "cinvstd 1 1 0 5 0 0", "cinvstd 1 1 0 5 0 0"}));
}

// Every cell and box of the tab a person types into either takes the value, and then the dialog
// opened again shows what it showed before the save, or refuses it naming the rule that holds
// it, and the save then says it changed nothing.
TEST_F(ImportSettingsTest, EveryTypedSettingIsStoredAsShownOrRefusedWithItsRule) {
    struct Case {
        std::vector<const char*> typed;
        const char* refusal;  // "" when taken
    } cases[] = {
        {{"cell 1 ccaption 0"}, "存货编码总是检验存货编码列 (导入用它查找已有存货), 不能设为否"},
        {{"cell 1 ccaption 否"}, "存货编码总是检验存货编码列"},
        {{"cell 1 ibase 是"}, ""},
        {{"cell 2 ccaption 1"}, ""},
        {{"cell 2 ibase 否"}, ""},
        {{"cell 2 ccaption 2"}, "检验存货编码列只能是 是 或 否 (1 或 0): 2"},
        {{"cell 2 ibase 有"}, "存货档案项只能是 是 或 否 (1 或 0): 有"},
        {{"cell 2 ccaption "}, "检验存货编码列只能是 是 或 否"},
        {{"cell 3 ccaption 1"}, "第3行还没有导入的项目, 检验存货编码列无从设置: 请先选择项目 (cell 3 cname 项目)"},
        {{"cell 3 ibase 是"}, "第3行还没有导入的项目, 存货档案项无从设置"},
        {{"cell 3 cname 规格型号"}, ""},
        {{"cell 3 cname 存货编码"}, "项目[存货编码]已在第1行: 每个项目只能导入一次, 要移动它请先清空第1行 (cell 1 cname)"},
        {{"cell 1 cname cinvname"}, "项目[存货名称]已在第2行"},
        {{"cell 1 cname "}, ""},
        // The item code moved to a row whose check was 否 is shown, and stored, as a check field.
        {{"cell 1 cname ", "cell 2 cname cinvcode"}, ""},
        {{"cell 0 cname cinvstd"}, "导入设置没有第0行: 表格有第1至"},
        {{"cell 99 cname cinvstd"}, "导入设置没有第99行"},
        {{"cell 1 0 Y"}, "导入设置的第0列不能填写: 可填写的列: cname 按顺序导入的项目, ccaption 检验存货编码列, ibase 存货档案项"},
        {{"cell 1 1 7"}, "导入设置的第1列不能填写: 行的顺序由表格中行的先后决定"},
        {{"cell 1 3 2"}, "导入设置的第3列不能填写: 开始行号在 Text1 填写, 各行相同"},
        {{"cell 1 4 2"}, "导入设置的第4列不能填写: 开始列号在 Text2 填写, 各行相同"},
        {{"cell 1 6 8"}, "导入设置的第6列不能填写: 流水号长度在 txtLen 填写, 各行相同"},
        {{"cell 1 8 1"}, "导入设置的第8列不能填写: 流水号定长由 chk 勾选, 各行相同"},
        {{"cell 1 9 1"}, "导入设置的第9列不能填写"},
        {{"head Text1 3"}, ""},
        {{"head Text1 12"}, "开始行号最多 1 位数字: 12"},
        {{"head Text2 B"}, "开始列号只能填写数字: B"},
        {{"head txtLen 1,5"}, "流水号长度只能填写数字: 1,5"},
        {{"head txtLen 8"}, ""},
        {{"head chk 1"}, ""},
    };
    // The tab as drawn, its rows without their grid row numbers: the save closes up empty rows.
    auto importPart = [](const std::string& drawn) {
        const size_t from = drawn.find("EXCEL计划导入设置"), to = drawn.find("[确定 ok]");
        const std::string part = from == std::string::npos || to == std::string::npos ? drawn : drawn.substr(from, to - from);
        return std::regex_replace(part, std::regex("\n  [0-9]+ "), "\n  ");
    };
    for (const Case& c : cases) {
        const std::string name = c.typed.back();
        db().Execute("delete from qv_std");
        db().Execute(
            "insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values"
            " ('cinvcode',1,1,'1',5,0,0),('cinvname',1,1,'0',5,1,0)");
        auto d = Open();
        const std::string before = importPart(d->Draw());
        std::string refused;
        for (const char* typed : c.typed) {
            try {
                Do(*d, typed);
            } catch (const suite::Error& e) {
                refused = e.Description();
            }
        }
        const std::string shown = importPart(d->Draw());
        if (*c.refusal) {
            EXPECT_NE(refused.find(c.refusal), std::string::npos) << name << ": " << refused;
            EXPECT_EQ(shown, before) << name;
        } else {
            EXPECT_EQ(refused, "") << name;
        }
        d->ComOK_Click();
        EXPECT_FALSE(d->Loaded()) << name;
        if (*c.refusal) {
            EXPECT_EQ(ui.Notices().back(), "选项保存完成!没有修改任何选项") << name;
        }
        auto again = Open();
        EXPECT_EQ(importPart(again->Draw()), shown) << name;
        again->ComCancel_Click();
    }
}

TEST_F(ImportSettingsTest, StoredRowsBeyondTheFieldsAreDroppedByTheNextSave) {
    const int fields = SelectableFields();
    // As many fields as the grid has rows, then two more rows it cannot show.
    std::vector<std::string> names{"cinvccode"};
    for (auto rs = db().Query("select distinct fieldname,coy from VoucherItems where cardnum='7201' and"
                              " substr(carditemname,1,4)<>'存货自由' and cannotselect=0 and cardsection='b' order by coy");
         !rs.Eof(); rs.MoveNext())
        names.push_back(rs.Field(0).Text());
    names.resize(static_cast<size_t>(fields));
    for (int i = fields; i < fields + 2; ++i) names.push_back("f" + std::to_string(i));
    for (const std::string& name : names)
        db().Execute("insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values (?,1,1,'0',5,0,1)",
                     {name});
    auto d = Open();
    EXPECT_TRUE(d->chk.Checked());
    EXPECT_FALSE(d->txtLen.Enabled);
    EXPECT_EQ(d->VSG1.Rows(), fields + 1);
    d->ComOK_Click();
    EXPECT_EQ(Count("select count(*) from qv_std"), fields);
    EXPECT_EQ(Count("select count(*) from qv_std where cname in (?,?)",
                    {"f" + std::to_string(fields), "f" + std::to_string(fields + 1)}),
              0);
}

TEST_F(ImportSettingsTest, TheTabIsHiddenUntilF9) {
    auto d = std::make_shared<FrmSet>(state());
    d->EnsureLoaded();
    EXPECT_FALSE(d->SSTab1.TabVisible(1));
    EXPECT_FALSE(d->ModalAction("head txtLen 4"));
    d->Form_KeyDown(120, 0);
    d->Form_KeyDown(120, 0);
    EXPECT_TRUE(d->SSTab1.TabVisible(1));
    EXPECT_EQ(d->SSTab1.Tab(), 1);
    EXPECT_TRUE(d->ModalAction("head txtLen 4"));
    d->ComCancel_Click();
}

// A save names the import settings it changed, the fields by their captions; a save that changes
// none of them says only what else it changed.
TEST_F(ImportSettingsTest, TheSaveNamesTheImportSettingsItChanged) {
    struct Case {
        std::vector<const char*> actions;
        const char* said;
    } cases[] = {
        {{"cell 1 cname 存货分类", "cell 2 cname cinvcode", "cell 3 cname 存货名称", "cell 3 ibase 是"},
         "导入设置保存完成!已修改: 开始行号 1; 开始列号 1; 流水号长度 5; 流水号定长 否; 导入的列 存货分类, 存货编码, "
         "存货名称; 检验存货编码列 存货编码; 存货档案项 存货名称"},
        {{"head Text1 2"}, "导入设置保存完成!已修改: 开始行号 2"},
        // Row 3 keeps its inventory-item setting under its new field; two rows swap their fields
        // through an empty one, since a field stands in one row only.
        {{"cell 1 cname ", "cell 3 cname cinvccode", "cell 1 cname cinvname"},
         "导入设置保存完成!已修改: 导入的列 存货名称, 存货编码, 存货分类; 存货档案项 存货分类"},
        {{"head ChkSafe 1", "head txtLen 6"}, "选项保存完成!已修改: 需求汇总平衡时考虑安全库存量。导入设置保存完成!已修改: 流水号长度 6"},
        {{}, "选项保存完成!没有修改任何选项"},
    };
    for (const Case& c : cases) {
        auto d = Open();
        for (const char* action : c.actions) Do(*d, action);
        d->ComOK_Click();
        EXPECT_FALSE(d->Loaded()) << c.said;
        EXPECT_EQ(ui.Notices().back(), c.said);
    }
}

// A column takes a field by its key or its caption; a field no column may take is refused when
// typed, with the nearest ones, and the cell keeps what it held.
TEST_F(ImportSettingsTest, AnUnknownFieldIsRefusedWhenTyped) {
    auto d = Open();
    Do(*d, "cell 9 cname 存货名称");
    EXPECT_EQ(d->VSG1.TextMatrix(9, 2), "cinvname");
    for (const char* typed : {"cell 9 cname xyz", "cell 9 cname 存货名", "cell 9 2 cinvnam"}) {
        try {
            Do(*d, typed);
            ADD_FAILURE() << typed << " was taken";
        } catch (const suite::Error& e) {
            const std::string said = e.Description();
            const std::string name = std::string(typed).substr(std::string(typed).rfind(' ') + 1);
            EXPECT_NE(said.find("导入设置的列没有项目“" + name + "”"), std::string::npos) << said;
        }
        EXPECT_EQ(d->VSG1.TextMatrix(9, 2), "cinvname") << typed;
    }
    Do(*d, "cell 9 cname ");  // an empty field takes the column away
    EXPECT_EQ(d->VSG1.TextMatrix(9, 2), "");
    d->ComCancel_Click();
}

// `keys` on the tab lists the fields a column may take with their captions; F1 there opens the
// tab's own help.
TEST_F(ImportSettingsTest, KeysAndHelpOnTheTabNameTheFields) {
    auto d = Open();
    const std::string keys = d->ModalItems();
    for (const char* shown : {"导入设置的列可选的项目", "存货分类", "cinvccode", "存货编码", "cinvcode", "数量"})
        EXPECT_NE(keys.find(shown), std::string::npos) << shown << "\n" << keys;
    EXPECT_EQ(d->HelpKind(), "选项-导入设置");
    Do(*d, "tab 0");
    EXPECT_NE(d->HelpKind(), "选项-导入设置");
    d->ComCancel_Click();
}

// A stored field that no column may take (the card lost it) is named by the save, which keeps
// the options and the settings as they were.
TEST_F(ImportSettingsTest, AStoredUnknownFieldIsNamedByTheSave) {
    db().Execute(
        "insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values"
        " ('cinvcode',2,1,'1',6,1,0),('cfree9',2,1,'0',6,0,0)");
    auto d = Open();
    Do(*d, "head ChkSafe 1");
    ui.ExpectNotice("第2行的项目[cfree9]不能导入, 请在列表中选择 (keys 列出可导入的项目)", "提示");
    d->ComOK_Click();
    EXPECT_TRUE(d->Loaded());
    EXPECT_EQ(Stored(), (Lines{"cinvcode 2 1 1 6 1 0", "cfree9 2 1 0 6 0 0"}));
    EXPECT_EQ(Text("select cvalue from accinformation where csysid='ST' and cid='7201'"), "0");
}

}  // namespace
