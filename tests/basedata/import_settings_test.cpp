#include <gtest/gtest.h>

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
    Do(*d, "cell 3 cname cinvcode");
    Do(*d, "cell 3 ccaption 否");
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

TEST_F(ImportSettingsTest, AFieldChosenTwiceNamesItsFirstRowAfterTheRollBack) {
    auto d = Open();
    Do(*d, "cell 2 cname cinvstd");
    Do(*d, "cell 5 cname cinvstd");
    Do(*d, "head ChkSafe 1");
    ui.ExpectNotice("第2行记录有重复数据!", "提示");
    d->ComOK_Click();
    EXPECT_TRUE(d->Loaded());
    EXPECT_EQ(Text("select cvalue from accinformation where csysid='ST' and cid='7201'"), "0");
    EXPECT_TRUE(Stored().empty());
}

TEST_F(ImportSettingsTest, StoredRowsBeyondTheFieldsAreDroppedByTheNextSave) {
    const int fields = SelectableFields();
    for (int i = 0; i < fields + 2; ++i)
        db().Execute("insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values (?,1,1,'0',5,0,1)",
                     {"f" + std::to_string(i)});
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

}  // namespace
