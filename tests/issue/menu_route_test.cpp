#include <gtest/gtest.h>

#include "issue/frm_make_vouch.h"
#include "issue/windows.h"
#include "support/plan_builder.h"
#include "support/portal_fixture.h"
#include "suite/db/xml_document.h"

namespace {

// Any menu id the module does not serve otherwise opens the reference window for issuing after
// its filter, as a dialog and without claiming a right.
struct MenuRouteTest : testsupport::PortalTest {
    void SetUp() override {
        issue::RegisterWindows(*station.windows);
        suite::Connection& db = account.Db();
        db.Execute("insert into qv_xq (cneedid, cneedname, brefpl, buse, iday) values ('02', '设备维修', 1, 0, 0)");
        testsupport::PlanBuilder(db)
            .Id(1)
            .Code("P1")
            .Date("2026-12-01")
            .Department("01")
            .Type("02")
            .Verified()
            .Line(testsupport::PlanLineBuilder(11, "X").Approved("5").Balanced("bsuscess"))
            .Insert();
    }
};

TEST_F(MenuRouteTest, OpensAsADialogAfterItsFilter) {
    ui.ExpectFilter("ST[__]Tavrel单表头列表", {});
    ui.ExpectModal("领料申请单参照Tavrel生单", [](suite::ModalWindow& w) {
        ASSERT_TRUE(w.ModalAction("mark 1"));
        ASSERT_TRUE(w.ModalAction("press tlbmakevouch"));
    });
    station.portal->ClickMenu("KY99");
    EXPECT_TRUE(station.portal->Tabs().empty());
    EXPECT_EQ(suite::RowCount(state().madeByReference.lines), 1u);

    ui.ExpectFilterCancel("ST[__]Tavrel单表头列表");
    station.portal->ClickMenu("KY99");
}

}  // namespace
