/*
 * Checks the reference that offers requirement types: its description as XML, the rows it returns,
 * and its use behind a reference box. Every test starts on a fresh account with the same three
 * types, one of them stopped. The calls answer through output arguments, so the tests give these
 * recognisable values beforehand and can tell an argument left alone from one that was set.
 */
#include "basedata/cls_fun.h"

#include <gtest/gtest.h>

#include "basedata/window_support.h"
#include "basedata_fixture.h"
#include "suite/controls/ref_edit.h"
#include "suite/db/xml_document.h"

namespace {

using basedata::ClsFun;

struct ClsFunTest : basedata_test::BaseDataTest {
    void SetUp() override {
        // Inserted out of code order, so getting 01 before 03 shows the sorting. Type 02 has buse
        // = 1, which marks it as stopped and keeps it out of the offered rows.
        db().Execute(
            "insert into qv_xq (cneedid,cneedname,brefpl,buse,iday) values"
            " ('03','办公耗用',0,0,0),('01','生产领用',1,0,0),('02','试制',1,1,0)");
    }
    struct Answer {
        std::shared_ptr<suite::Recordset> rows;
        std::string msg = "before";
        bool flag = false;
    };
    // The reference object is local and gone on return, so rows read from the answer must stand on
    // their own. An empty request means no filter document at all, which is accepted.
    Answer Data(std::string refId, std::string request = {}) {
        ClsFun fun(state());
        Answer a;
        pugi::xml_node meta;
        std::shared_ptr<suite::Recordset> classes, columns;
        fun.GetSrvData(refId, request, meta, classes, a.rows, columns, a.msg, a.flag);
        return a;
    }
    static std::vector<std::string> Codes(const suite::Recordset& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows.Rows()) out.push_back(r[0].Text() + " " + r[1].Text());
        return out;
    }
};

TEST_F(ClsFunTest, MetaDescribesTheReferenceForItsIdInAnyCase) {
    ClsFun fun(state());
    for (std::string id : {"cneedid", "CNEEDID"}) {
        std::string request, meta, msg;
        bool flag = false;
        fun.GetSrvRefMeta(id, request, meta, msg, flag);
        pugi::xml_document doc;
        ASSERT_TRUE(suite::LoadXml(doc, meta)) << id;
        EXPECT_STREQ(doc.child("Ref").attribute("name").value(), "需求类型参照");
        EXPECT_STREQ(suite::SelectSingleNode(doc, "//RefSet").attribute("cRetFld").value(), "cneedid");
        auto cols = suite::SelectNodes(doc, "//ColSet");
        ASSERT_EQ(cols.size(), 2u);
        EXPECT_STREQ(cols[1].attribute("cFld").value(), "cneedName");
        EXPECT_STREQ(cols[1].attribute("cCaption").value(), "需求类型名称");
        // Stays false although the description was delivered, so for this call the flag is no sign
        // of success.
        EXPECT_FALSE(flag);
    }
    std::string other = "department", request, meta = "kept", msg;
    bool flag = false;
    fun.GetSrvRefMeta(other, request, meta, msg, flag);
    // An id the reference doesn't serve leaves the caller's text as it was.
    EXPECT_EQ(meta, "kept");
}

TEST_F(ClsFunTest, DataOffersTheTypesInUseInCodeOrderAndOutlivesItsConnection) {
    Answer a = Data("CneedId");
    ASSERT_TRUE(a.flag);
    ASSERT_TRUE(a.rows);
    EXPECT_EQ(Codes(*a.rows), (std::vector<std::string>{"01 生产领用", "03 办公耗用"}));

    Answer other = Data("department");
    // An id that isn't served still counts as success but brings no rows, so a caller has to check
    // the rows as well as the flag.
    EXPECT_TRUE(other.flag);
    EXPECT_FALSE(other.rows);
}

TEST_F(ClsFunTest, ARequestMustCarryItsFilterElementButDoesNotNarrowTheRows) {
    Answer filtered = Data("cneedid", "<Ref><filtersql>cneedid='03'</filtersql></Ref>");
    ASSERT_TRUE(filtered.flag);
    // Applied to the data, the filter would leave only 03; both types in use come back.
    EXPECT_EQ(filtered.rows->RecordCount(), 2);

    // One is well-formed XML without the filter element, the other no XML; both fail with a
    // message and no rows.
    for (const char* bad : {"<Ref><other/></Ref>", "not xml"}) {
        Answer a = Data("cneedid", bad);
        EXPECT_FALSE(a.flag) << bad;
        EXPECT_FALSE(a.msg.empty()) << bad;
        EXPECT_FALSE(a.rows) << bad;
    }
}

TEST_F(ClsFunTest, WithoutAConnectionTextNothingIsTouched) {
    // Dropping the login leaves the session without a connection text. The call then returns
    // before setting its outputs, so the message is still the "before" it started with.
    state().session.login.reset();
    Answer a = Data("cneedid");
    EXPECT_EQ(a.msg, "before");
    EXPECT_FALSE(a.flag);
    EXPECT_FALSE(a.rows);
}

TEST_F(ClsFunTest, AReferenceBoxChoosesAmongTheTypesInUse) {
    suite::RefEdit box;
    box.SetSite(basedata::SiteOf(state().session));
    box.Init(std::make_shared<ClsFun>(state()), "cneedid");
    // The index counts from 0 among the offered rows 01 and 03, so 1 chooses 03.
    ui.ExpectChooseRows("需求类型参照", std::vector<size_t>{1});
    EXPECT_TRUE(box.UserButton());
    EXPECT_EQ(box.Value(), "03");
    box.SetText("02");
    EXPECT_FALSE(box.ValueExists());  // stopped
}

}  // namespace
