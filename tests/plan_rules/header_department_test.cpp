// The header's department and person. Demo departments: 01 生产部 (not an end department) with
// 0101 机加车间 and 0102 装配车间, 02 设备部, 03 采购部; persons 001 张伟 (0101), 002 李娜 (0102),
// 003 王强 (02).
#include "plan_rules/rules_fixture.h"

namespace rulestest {
namespace {

// A rights service that cannot be read, or that answers a text that is no list of codes.
class BrokenRights : public suite::DataRights {
public:
    explicit BrokenRights(bool initFails, std::string answer = {}) : initFails_(initFails), answer_(std::move(answer)) {}
    bool InitDataRights(const std::string&, const std::string&, int, int, std::string& errText) override {
        errText = initFails_ ? "不能连接" : "";
        return !initFails_;
    }
    std::string GetRightCodes(const std::string&, const std::string&, const std::string&) override {
        if (initFails_) throw suite::Error(91, "数据权限服务未初始化");
        return answer_;
    }

private:
    bool initFails_;
    std::string answer_;
};

class HeaderDepartmentTest : public RulesTest {
protected:
    void SetUp() override {
        // The names are display items; a template may let them be typed too.
        Ctl().GetItem("cdepname", 0).Editable = true;
        Ctl().GetItem("cpersonname", 0).Editable = true;
        DepartmentRightsOption(true);
    }
    void WithPerson() {
        Ctl().SetHeaderText("cpersoncode", "003");
        Ctl().SetHeaderText("cpersonname", "王强");
    }
    std::string Department() { return Head("cdepcode") + "|" + Head("cdepname"); }
    std::string Person() { return Head("cpersoncode") + "|" + Head("cpersonname"); }
};

struct DepartmentEntry {
    const char* item;
    const char* typed;
    const char* department;  // code|name afterwards; nullptr: refused, as it was
    const char* refusal;     // what the person is told, or nullptr
};

// A department taken drops the person; one refused leaves department and person as they were.
TEST_F(HeaderDepartmentTest, AnEndDepartmentInUseIsFoundByCodeOrName) {
    Db().Execute("update department set ddependdate = '2026-12-14' where cdepcode = '03'");
    Db().Execute("update department set ddependdate = '2026-12-15' where cdepcode = '02'");
    const DepartmentEntry cases[] = {
        {"cdepcode", "0101", "0101|机加车间", nullptr},
        {"cdepcode", "装配车间", "0102|装配车间", nullptr},
        {"cdepname", "0102", "0102|装配车间", nullptr},
        {"cdepname", "机加车间", "0101|机加车间", nullptr},
        {"cdepcode", "01", nullptr, "部门[01]不是末级部门!"},
        {"cdepname", "生产部", nullptr, "部门[生产部]不是末级部门!"},
        {"cdepcode", "03", nullptr, "部门[03]已撤销!"},  // out of use on the business date
        {"cdepcode", "02", "02|设备部", nullptr},        // out of use only tomorrow
        {"cdepcode", "' or 1=1 or '", nullptr, "部门[' or 1=1 or ']不存在!"},
        {"cdepcode", "", "|", nullptr},  // taken out
        {"cdepname", "99", nullptr, "部门[99]不存在!"},
    };
    for (const DepartmentEntry& c : cases) {
        WithPerson();
        const std::string before = Department();
        if (c.refusal) ui().ExpectNotice(c.refusal, "提示");
        Ctl().UserEditHeader(c.item, c.typed);
        EXPECT_EQ(Department(), c.department ? c.department : before) << c.item << " " << c.typed;
        EXPECT_EQ(Person(), c.department ? "|" : "003|王强") << c.item << " " << c.typed;
    }
}

TEST_F(HeaderDepartmentTest, RestrictedUsersEnterOnlyTheirDepartments) {
    RestrictDepartments(std::vector<std::string>{"0101", "02"});
    ui().ExpectNotice("没有部门[0102]的使用权限!", "提示");
    Ctl().UserEditHeader("cdepcode", "0102");
    EXPECT_EQ(Department(), "|");
    Ctl().UserEditHeader("cdepname", "设备部");
    EXPECT_EQ(Department(), "02|设备部");
    EXPECT_EQ(Rules().m_DepRights, "'0101','02'");

    DepartmentRightsOption(false);
    Ctl().UserEditHeader("cdepcode", "0102");
    EXPECT_EQ(Department(), "0102|装配车间");
}

TEST_F(HeaderDepartmentTest, AMissingOptionRowCountsAsRightsOn) {
    RestrictDepartments(std::vector<std::string>{"0101"});
    RemoveOption("ST", "7241");
    ui().ExpectNotice("没有部门[0102]的使用权限!", "提示");
    Ctl().UserEditHeader("cdepcode", "0102");
    EXPECT_EQ(Department(), "|");
    Ctl().UserEditHeader("cdepcode", "0101");
    EXPECT_EQ(Department(), "0101|机加车间");
}

TEST_F(HeaderDepartmentTest, AnUnrestrictedUserEntersEveryDepartment) {
    RestrictDepartments(std::nullopt);
    Ctl().UserEditHeader("cdepcode", "0102");
    EXPECT_EQ(Department(), "0102|装配车间");
    EXPECT_EQ(Rules().m_DepRights, "");
}

TEST_F(HeaderDepartmentTest, RightsThatCannotBeReadGrantNoDepartment) {
    RestrictDepartments(std::nullopt);
    for (bool initFails : {true, false}) {
        services->rights = [initFails] { return std::make_unique<BrokenRights>(initFails, "0101"); };
        Rules().m_RightsService.reset();
        ui().ExpectNotice("没有部门[0101]的使用权限!", "提示");
        Ctl().UserEditHeader("cdepcode", "0101");
        EXPECT_EQ(Department(), "|") << initFails;
        EXPECT_EQ(Rules().m_DepRights, "''") << initFails;
    }
}

struct PersonEntry {
    const char* item;
    const char* typed;
    const char* person;      // code|name afterwards
    const char* department;  // code|name afterwards
};

TEST_F(HeaderDepartmentTest, APersonBringsInHisDepartment) {
    Db().Execute("insert into person (cpersoncode, cpersonname, cdepcode) values ('009', '无部门', '99')");
    const PersonEntry cases[] = {
        {"cpersoncode", "002", "002|李娜", "0102|装配车间"},
        {"cpersoncode", "王强", "003|王强", "02|设备部"},
        {"cpersonname", "001", "001|张伟", "0101|机加车间"},
        {"cpersonname", "刘洋", "004|刘洋", "03|采购部"},
        {"cpersoncode", "999", "999|", "|"},  // not found: the typed text stays
        {"cpersoncode", "009", "009|", "|"},  // his department is not in the table
    };
    for (const PersonEntry& c : cases) {
        Ctl().SetHeaderText("cdepcode", "0101");
        Ctl().SetHeaderText("cdepname", "机加车间");
        Ctl().UserEditHeader(c.item, c.typed);
        EXPECT_EQ(Person(), c.person) << c.item << " " << c.typed;
        EXPECT_EQ(Department(), c.department) << c.item << " " << c.typed;
    }
}

TEST_F(HeaderDepartmentTest, APersonOfADepartmentOutsideTheUsersRightsIsNotTaken) {
    RestrictDepartments(std::vector<std::string>{"0101"});
    Ctl().UserEditHeader("cpersoncode", "002");
    EXPECT_EQ(Department(), "|");
    DepartmentRightsOption(false);
    Ctl().UserEditHeader("cpersoncode", "002");
    EXPECT_EQ(Department(), "0102|装配车间");
}

}  // namespace
}  // namespace rulestest
