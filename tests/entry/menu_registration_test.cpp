/*
 * Checks how registration edits the button menu file below the installation folder until the
 * account has one entry of the wanted type. Setting 7245 picks that type, 64 for "0" and 11 for
 * "1". A test writes a starting file or leaves it out, calls Register and reads the outcome back
 * through Menus in a short text form. Registration leaves a file it cannot read as it is and
 * throws nothing to the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "entry/menu_registration.h"
#include "support/portal_fixture.h"
#include "suite/db/xml_document.h"

namespace {

namespace fs = std::filesystem;

std::string Entry(const char* type) {
    return std::string("<menu vouchtype=\"") + type +
           "\" buttonkey=\"tlbMakeVouch\" menukey=\"tlbmenuplugin1\" caption=\"Tavrel单生单\" "
           "cclassname=\"Q9Plenmor.ClsMain\"/>";
}
// Differs from Entry in button, key and class, so registration must leave it in place even though
// its type is 64.
const char* kOther = "<menu vouchtype=\"64\" buttonkey=\"x\" menukey=\"other\" caption=\"别的模块\" cclassname=\"X\"/>";

struct MenuRegistrationTest : ::testing::Test {
    testsupport::TempAccount account;
    suite::ScriptedUi ui;
    // Derived from account's folder, as file is from install, so these members must keep their
    // order.
    fs::path install = account.Folder() / "install";
    std::unique_ptr<testsupport::Station> station;
    fs::path file = install / "KCGL" / "STFrmBillButtonMenu.xml";

    void SetUp() override {
        // Must exist before the station is built, since the log-in inside it already registers the
        // menu and registration does not create the folder.
        fs::create_directories(install / "KCGL");
        station = std::make_unique<testsupport::Station>(account, "A", ui,
                                                        testsupport::StationSetup{.installFolder = install.string()});
        fs::remove(file);  // log-in registered already; each test starts from its own file
    }
    void SetOutbound(const char* value) {
        account.Db().Execute("update accinformation set cvalue=? where csysid='ST' and cid='7245'", {value});
    }
    void Write(const std::string& body) {
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before Register reads it.
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"Utf-8\"?><STBillButtonMenu>" << body
                            << "</STBillButtonMenu>";
    }
    // Each Menus element as "account:type of its first menu/menukey".
    std::vector<std::string> Menus() {
        pugi::xml_document doc;
        EXPECT_TRUE(suite::LoadXmlFile(doc, file.string()));
        std::vector<std::string> out;
        for (auto m : suite::SelectNodes(doc, "//Menus")) {
            // For an element without children pugixml returns a null node whose attributes read as
            // empty text, so such an element would show as "001:/".
            auto first = m.first_child();
            out.push_back(std::string(m.attribute("caccid").value()) + ":" + first.attribute("vouchtype").value() +
                          "/" + first.attribute("menukey").value());
        }
        return out;
    }
    void Register() { entry::RegisterMakeVouchMenu(station->state->session); }
};

using Names = std::vector<std::string>;

TEST_F(MenuRegistrationTest, KeepsOneEntryOfTheWantedTypeForTheAccount) {
    SetOutbound("0");
    Register();
    EXPECT_EQ(Menus(), (Names{"001:64/tlbmenuplugin1"}));
    // An entry that already fits must not cause a rewrite, which the unchanged file time shows.
    auto before = fs::last_write_time(file);
    Register();
    EXPECT_EQ(fs::last_write_time(file), before);

    // Changing the setting swaps the entry's type and adds no second one.
    SetOutbound("1");
    Register();
    EXPECT_EQ(Menus(), (Names{"001:11/tlbmenuplugin1"}));
}

TEST_F(MenuRegistrationTest, EditsTheFileAsTheStockModuleKeepsIt) {
    const std::tuple<std::string, Names> cases[] = {
        // an empty element of the account goes, a new one comes
        {"<Menus caccid=\"001\"/>", {"001:64/tlbmenuplugin1"}},
        // another module's element stays; ours is added beside it
        {std::string("<Menus caccid=\"001\">") + kOther + "</Menus>", {"001:64/other", "001:64/tlbmenuplugin1"}},
        // another account loses its entry of the other type
        {"<Menus caccid=\"002\">" + Entry("11") + "</Menus><Menus caccid=\"001\">" + Entry("64") + "</Menus>",
         {"001:64/tlbmenuplugin1"}},
        // our own element of the other type is replaced
        {"<Menus caccid=\"001\">" + Entry("11") + "</Menus>", {"001:64/tlbmenuplugin1"}},
        // other accounts' elements are passed over
        {"<Menus caccid=\"002\">" + Entry("64") + "</Menus>", {"002:64/tlbmenuplugin1", "001:64/tlbmenuplugin1"}},
    };
    // Makes 64 the wanted type for all cases. That is why account 002 loses its entry of type 11,
    // and its emptied element with it, but keeps one of type 64.
    SetOutbound("0");
    for (const auto& [body, expected] : cases) {
        Write(body);
        Register();
        EXPECT_EQ(Menus(), expected) << body;
    }
}

TEST_F(MenuRegistrationTest, FailuresTouchNothingAndNeverReachTheCaller) {
    // The tag is never closed, so parsing fails, and the file has to keep its exact text.
    std::ofstream(file) << "<not xml";
    Register();
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<not xml");

    // With the folder gone there is nowhere to write: the call returns normally and no file
    // appears.
    fs::remove_all(install / "KCGL");
    EXPECT_NO_THROW(Register());
    EXPECT_FALSE(fs::exists(file));

    // Without the installation setting no file is written anywhere.
    testsupport::Station noInstall(account, "B", ui);
    EXPECT_NO_THROW(entry::RegisterMakeVouchMenu(noInstall.state->session));
}

}  // namespace
