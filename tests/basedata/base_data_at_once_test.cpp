// Base data saved while another station writes: each save locks the table it rewrites, so it
// waits for a station writing that table and, on a server account, not for one writing another.
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "basedata/frm_invfx.h"
#include "basedata/frm_querys.h"
#include "basedata_fixture.h"
#include "suite/db/table_lock_key.h"
#include "support/held_keys.h"

namespace {

using testsupport::HeldKeys;

// Runs the same check over several cards: Saves lists for each table how to fill its card, the
// notice its save gives and a count that turns 1 once the row is there. Aside starts one such save
// on a second thread while the test holds a table key from another connection.
struct BaseDataAtOnceTest : basedata_test::BaseDataTest {
    struct Save {
        const char* table;
        // Fills a card and gives its save.
        std::function<std::function<void()>(BaseDataAtOnceTest&)> prepare;
        const char* notice;
        const char* probe;  // 1 once saved
    };
    static std::vector<Save> Saves() {
        return {
            {"qv_xq",
             [](BaseDataAtOnceTest& t) -> std::function<void()> {
                 // The returned function holds the shared pointer, so the card lives until the
                 // save has ended on the other thread.
                 auto card = std::make_shared<basedata::FrmQuerys>(t.state());
                 card->EnsureLoaded();
                 t.state().baseDataCards.typeEditing = false;
                 card->Text1.Text = "B";
                 card->Text2.Text = "试制";
                 return [card] { card->SaveRequirementType(); };
             },
             "需求类型保存完成！", "select count(*) from qv_xq where cneedid = 'B'"},
            {"qv_invfx",
             [](BaseDataAtOnceTest& t) -> std::function<void()> {
                 auto card = std::make_shared<basedata::FrmInvFx>(t.state());
                 card->EnsureLoaded();
                 t.state().baseDataCards.indicatorEditing = false;
                 card->TxtCode.Text = "09";
                 card->TxtName.Text = "新指标";
                 return [card] { card->SaveIndicator(); };
             },
             "数据保存完成！", "select count(*) from qv_invfx where cfxcode = '09'"},
        };
    }
    std::future<void> Aside(const Save& s) {
        // The card is filled and the notice announced on the calling thread; only the save itself
        // runs aside, so only it can meet the held key.
        std::function<void()> save = s.prepare(*this);
        ui.ExpectNotice(s.notice);
        return std::async(std::launch::async, std::move(save));
    }
};

TEST_F(BaseDataAtOnceTest, ASaveWaitsForAnotherStationWritingTheSameTable) {
    for (const Save& s : Saves()) {
        SCOPED_TRACE(s.table);
        // Declared outside the block so that the key is released first. The future of std::async
        // waits in its destructor, so inside the block it would wait for a save that is itself
        // waiting for the key.
        std::future<void> save;
        {
            HeldKeys other(account.ConnectionText(), {suite::TableLockKey(s.table)});
            save = Aside(s);
            EXPECT_TRUE(testsupport::StillWaiting(save, other));
        }
        // Waits for the end and rethrows here whatever the save threw on its thread.
        save.get();
        EXPECT_EQ(Count(s.probe), 1);
    }
}

TEST_F(BaseDataAtOnceTest, SavesOfOtherTablesGoOnWithoutWaiting) {
    if (db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account has one writer";
    for (const Save& s : Saves()) {
        SCOPED_TRACE(s.table);
        // The key of a table that neither save in the list is entered for, so holding it must not
        // delay them.
        HeldKeys other(account.ConnectionText(), {suite::TableLockKey("qv_whdep")});
        auto save = Aside(s);
        ASSERT_TRUE(testsupport::EndsSoon(save));
        save.get();
        EXPECT_EQ(Count(s.probe), 1);
    }
}

}  // namespace
