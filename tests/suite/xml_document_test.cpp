/*
 * Checks the XML rowset functions from both ends: recordsets written as a schema plus z:row
 * elements, and documents parsed, edited, saved and loaded again. Most tests build or load a
 * document, pass it through the functions under test, then compare rows as ordered "name=value"
 * lists, so a lost, extra or moved attribute fails. The first test uses a recordset made by hand
 * to reach awkward values, and the last repeats the conversion with a real SQLite query. Tests
 * share no state; those that need files make a folder of their own.
 */
#include "suite/db/xml_document.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/base/error.h"

namespace suite {
namespace {

using Kind = FieldValue::Kind;

// An empty `decl` or `table` stands for a column without a declared type or source table, such as
// an expression in a query.
FieldInfo Field(const char* name, const char* decl, int type, const char* table = "QV_MaterialAppVouchs") {
    return FieldInfo{name, decl, table, type, adFldUpdatable | adFldIsNullable};
}
// A value's kind is set apart from its column's type, so a row can pair them unevenly, as with a
// Text "0.1" in a numeric column.
FieldValue Int(const char* t) { return FieldValue(Kind::Integer, t); }
FieldValue Real(const char* t) { return FieldValue(Kind::Real, t); }
FieldValue Text(const char* t) { return FieldValue(Kind::Text, t); }
FieldValue Null() { return FieldValue(); }

// The attributes of a row as "name=value" in document order.
std::vector<std::string> Attributes(const pugi::xml_node& row) {
    std::vector<std::string> out;
    // A missing attribute leaves no entry while an empty one gives "name=", which lets the
    // expected lists tell null from empty text.
    for (const pugi::xml_attribute& a : row.attributes()) out.push_back(std::string(a.name()) + "=" + a.value());
    return out;
}

// Twelve columns and three rows: the first holds plain values, the second nulls and an exponent,
// the third values whose kind or form differs from the column's.
Recordset LinesRecordset() {
    std::vector<FieldInfo> fields = {
        Field("editprop", "", adVarWChar, ""),
        Field("autoid", "INTEGER", adInteger),
        Field("cinvcode", "NVARCHAR(60)", adVarWChar),
        Field("iquantity", "DECIMAL(28,6)", adNumeric),
        Field("iprice", "FLOAT", adDouble),
        Field("drequirdate", "DATE", adDate),
        Field("dmodifytime", "DATETIME", adDBTimeStamp),
        Field("bclose", "BIT", adBoolean),
        Field("cmemo", "NVARCHAR(255)", adVarWChar),
        Field("cInvName", "", adVarWChar, "Inventory"),  // a suite table keeps its mixed case
        Field("CINVCODE", "NVARCHAR(60)", adVarWChar, "Inventory"),  // second of one name: dropped
        Field("count(*)", "", adBigInt, ""),
    };
    // Values match the fields by position, so each row needs twelve, including one for the
    // repeated CINVCODE that the output drops.
    std::vector<std::vector<FieldValue>> rows = {
        {Text(""), Int("1"), Text("A001"), Real("12.5"), Real("0.3"), Text("2024-03-05"), Text("2024-03-05 08:09:10"),
         Int("1"), Text("a <b> & \"c\""), Text("螺栓"), Text("other"), Int("3")},
        {Text("M"), Int("2"), Text(" B002 "), Real("1.0e+15"), Int("7"), Null(), Null(), Int("0"), Null(), Null(),
         Null(), Int("0")},
        {Text("A"), Int("3"), Null(), Text("0.1"), Real("2.5e-05"), Text("2024-12-31T23:59:58"), Text("2024-01-02"),
         Text("true"), Text(""), Text("垫圈"), Null(), Null()},
    };
    return Recordset(std::move(fields), std::move(rows));
}

TEST(XmlDocumentTest, RecordsetRoundTripsIntoRows) {
    pugi::xml_document doc;
    // The repeated column is recognised without regard to case: cinvcode comes first and stays, so
    // "other" from CINVCODE must not appear in the first row.
    SaveRecordset(LinesRecordset(), doc);

    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "xml");
    EXPECT_STREQ(root.attribute("xmlns:s").value(), "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
    EXPECT_STREQ(root.attribute("xmlns:dt").value(), "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    EXPECT_STREQ(root.attribute("xmlns:rs").value(), "urn:schemas-microsoft-com:rowset");
    EXPECT_STREQ(root.attribute("xmlns:z").value(), "#RowsetSchema");

    // Through text and back, as a document travels.
    pugi::xml_document back;
    // Asserted rather than expected, like the row count below, because the checks that follow
    // index into the rows.
    ASSERT_TRUE(LoadXml(back, XmlText(doc)));
    auto rows = SelectRows(back);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(RowCount(back), 3u);

    // A bare date gains T00:00:00, the space in a date and time becomes T, and a bit of 1 becomes
    // True. "count(*)" cannot be an XML attribute name, so its value is expected under c11.
    EXPECT_EQ(Attributes(rows[0]),
              (std::vector<std::string>{"editprop=", "autoid=1", "cinvcode=A001", "iquantity=12.5", "iprice=0.3",
                                        "drequirdate=2024-03-05T00:00:00", "dmodifytime=2024-03-05T08:09:10",
                                        "bclose=True", "cmemo=a <b> & \"c\"", "cInvName=螺栓", "c11=3"}));
    // The four nulls before the last column leave no attribute at all, the blanks around B002
    // stay, and 1.0e+15 is written out as plain digits.
    EXPECT_EQ(Attributes(rows[1]),
              (std::vector<std::string>{"editprop=M", "autoid=2", "cinvcode= B002 ", "iquantity=1000000000000000",
                                        "iprice=7", "bclose=False", "c11=0"}));
    // The empty memo stays as "cmemo=" while the null cinvcode vanishes. 2.5e-05 becomes 0.000025,
    // the text "true" becomes True, and a time given in a DATE column is kept.
    EXPECT_EQ(Attributes(rows[2]),
              (std::vector<std::string>{"editprop=A", "autoid=3", "iquantity=0.1", "iprice=0.000025",
                                        "drequirdate=2024-12-31T23:59:58", "dmodifytime=2024-01-02T00:00:00",
                                        "bclose=True", "cmemo=", "cInvName=垫圈"}));

    // The schema declares each column once, with its type family.
    auto types = SelectNodes(back, "/xml/s:Schema/s:ElementType[@name='row']/s:AttributeType");
    std::vector<std::string> declared;
    for (const auto& t : types)
        declared.push_back(std::string(t.attribute("name").value()) + ":" +
                           t.child("s:datatype").attribute("dt:type").value());
    // Types follow the field's type code: adDate and adDBTimeStamp both give dateTime, adNumeric
    // gives number and adDouble gives float. Columns without a declaration are typed too, as c11
    // is from adBigInt.
    EXPECT_EQ(declared, (std::vector<std::string>{"editprop:string", "autoid:int", "cinvcode:string",
                                                  "iquantity:number", "iprice:float", "drequirdate:dateTime",
                                                  "dmodifytime:dateTime", "bclose:boolean", "cmemo:string",
                                                  "cInvName:string", "c11:i8"}));
    // The schema keeps the real column name beside the substitute, so c11 can be traced back to
    // its column.
    EXPECT_STREQ(types.back().attribute("rs:name").value(), "count(*)");
    EXPECT_STREQ(SelectSingleNode(back, "//s:ElementType").attribute("content").value(), "eltOnly");
    EXPECT_STREQ(rows[0].parent().name(), "rs:data");
}

TEST(XmlDocumentTest, EmptyRecordsetGivesSchemaWithoutRows) {
    pugi::xml_document doc;
    // The skeleton already holds an rs:data element, though no row is in it yet.
    CreateVoucherDocument(doc, {Field("ccode", "NVARCHAR(30)", adVarWChar), Field("id", "INTEGER", adInteger)});
    EXPECT_TRUE(SelectRows(doc).empty());
    // An index past the last row gives a null node, which tests as false, and does not throw.
    EXPECT_FALSE(RowAt(doc, 0));
    EXPECT_EQ(SelectNodes(doc, "//s:AttributeType").size(), 2u);
    EXPECT_TRUE(SelectSingleNode(doc, "//rs:data"));
}

TEST(XmlDocumentTest, DocumentsBuiltRowByRow) {
    pugi::xml_document doc;
    // The schema lists editprop first, but this does not fix the order of attributes within a row;
    // that follows the order of setting.
    CreateVoucherDocument(doc, {Field("editprop", "", adVarWChar, ""), Field("cinvcode", "NVARCHAR(60)", adVarWChar)});
    pugi::xml_node a = AddRow(doc);
    SetEditProp(a, kEditAdded);
    SetAttribute(a, "cinvcode", "A001");
    pugi::xml_node b = AddRow(doc);
    SetAttribute(b, "cinvcode", "B002");
    // Setting an empty text creates the attribute; it does not remove it.
    SetAttribute(b, "editprop", "");
    SetAttribute(b, "cinvcode", "B003");  // in place: the order stays
    EXPECT_EQ(Attributes(b), (std::vector<std::string>{"cinvcode=B003", "editprop="}));
    EXPECT_EQ(EditProp(a), "A");
    EXPECT_EQ(EditProp(b), "");
    SetEditProp(b, kEditModified);
    EXPECT_EQ(RowsMarked(doc, kEditModified).size(), 1u);
    // By now the rows are marked A and M, so no row carries an empty mark.
    EXPECT_EQ(RowsMarked(doc, "").size(), 0u);
    EXPECT_TRUE(HasAttribute(a, "cinvcode"));
    // Attribute names are matched with their case, unlike the repeated column names of a
    // recordset.
    EXPECT_FALSE(HasAttribute(a, "CINVCODE"));
    EXPECT_EQ(AttributeText(a, "cinvcode"), "A001");
    // Missing and empty both read as "", so HasAttribute is needed to tell them apart.
    EXPECT_EQ(AttributeText(a, "nothing"), "");
    EXPECT_TRUE(RemoveAttribute(a, "cinvcode"));
    // The result says whether something was removed, so a second removal is harmless and gives
    // false.
    EXPECT_FALSE(RemoveAttribute(a, "cinvcode"));
    // Row indexes start at 0, and == on nodes compares identity, not content.
    EXPECT_EQ(RowAt(doc, 1), b);

    // A document without a skeleton gets one on the first row.
    pugi::xml_document bare;
    // AddRow has to create the root, its namespaces and the place for rows before it can add this
    // one.
    SetAttribute(AddRow(bare), "id", "1");
    EXPECT_STREQ(bare.document_element().name(), "xml");
    EXPECT_STREQ(bare.document_element().attribute("xmlns:z").value(), "#RowsetSchema");
    ASSERT_EQ(SelectRows(bare).size(), 1u);
    EXPECT_EQ(AttributeText(RowAt(bare, 0), "id"), "1");
}

TEST(XmlDocumentTest, LoadingKeepsOrderExtraElementsAndDropsBlankText) {
    const char* text =
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:rs='urn:schemas-microsoft-com:rowset'"
        " xmlns:z='#RowsetSchema'>\n"
        "  <rs:data>\n"
        "    <z:row zz='1' aa='2' mm='3'/>\n"
        "    <z:row zz='4'/>\n"
        "  </rs:data>\n"
        "  <vouchtype>  领料申请  </vouchtype>\n"
        "  <Menus>\n"
        "  </Menus>\n"
        "</xml>";
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXml(doc, text));
    auto rows = SelectRows(doc);
    ASSERT_EQ(rows.size(), 2u);
    // The names are deliberately out of alphabetical order, so sorting them would fail here.
    EXPECT_EQ(Attributes(rows[0]), (std::vector<std::string>{"zz=1", "aa=2", "mm=3"}));
    EXPECT_STREQ(rows[0].parent().first_child().name(), "z:row");  // no blank text before the row
    pugi::xml_node menus = SelectSingleNode(doc, "//Menus");
    ASSERT_TRUE(menus);
    EXPECT_FALSE(menus.first_child());  // only blanks inside: no child nodes
    // Only text made wholly of blanks is dropped; blanks around real text belong to the value.
    EXPECT_EQ(std::string(SelectSingleNode(doc, "//vouchtype").child_value()), "  领料申请  ");

    // The extra element survives a row edit and the round trip through text.
    SetEditProp(rows[1], kEditDeleted);
    pugi::xml_document again;
    ASSERT_TRUE(LoadXml(again, XmlText(doc, true)));
    EXPECT_TRUE(SelectSingleNode(again, "/xml/vouchtype"));
    EXPECT_EQ(EditProp(RowAt(again, 1)), "D");
    EXPECT_EQ(RowCount(again), 2u);
}

TEST(XmlDocumentTest, RowListsAreSnapshots) {
    pugi::xml_document doc;
    // No namespace is declared here, so rows have to be found by the literal name z:row, also
    // outside rs:data.
    ASSERT_TRUE(LoadXml(doc, "<xml><rs:data><z:row id='1'/><z:row id='2'/><z:row id='3'/></rs:data>"
                             "<other><z:row id='4'/></other></xml>"));
    auto rows = SelectRows(doc);
    ASSERT_EQ(rows.size(), 4u);  // every z:row of the document, in document order
    // Removing nodes during the loop works because the list was filled beforehand. Each row goes
    // through its own parent, as the fourth sits under another element.
    for (auto& row : rows) row.parent().remove_child(row);
    EXPECT_EQ(RowCount(doc), 0u);

    // Loading into a document in use replaces its content, so nothing of the former root remains.
    ASSERT_TRUE(LoadXml(doc, "<Menus><Menu id='a'/><Menu id='b'/></Menus>"));
    for (auto& menu : SelectNodes(doc, "//Menu")) menu.parent().remove_child(menu);
    EXPECT_FALSE(doc.document_element().first_child());
}

TEST(XmlDocumentTest, LoadFailureGivesFlagAndEmptyDocument) {
    pugi::xml_document doc;
    // A good load first, so that the empty document below shows the failed load cleared it.
    ASSERT_TRUE(LoadXml(doc, "<xml><a/></xml>"));
    std::string error;
    EXPECT_FALSE(LoadXml(doc, "<xml><a></xml>", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(doc.first_child());
    EXPECT_FALSE(LoadXml(doc, ""));
    // A malformed path is reported by an exception, unlike malformed XML, which gives false.
    EXPECT_THROW(SelectNodes(doc, "//["), Error);
}

TEST(XmlDocumentTest, PathsWithChineseNamesAndDeclarations) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXml(doc, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><单据编号><前缀>PL</前缀></单据编号>"
                             "<filtersql>a = 1</filtersql></root>"));
    pugi::xml_node number = SelectSingleNode(doc, "//单据编号");
    ASSERT_TRUE(number);
    EXPECT_STREQ(number.child("前缀").child_value(), "PL");
    EXPECT_STREQ(doc.document_element().child("filtersql").child_value(), "a = 1");
    // The declaration is kept and written once.
    std::string text = XmlText(doc);
    // rfind with position 0 matches only at the very start, so this is a starts-with test. The
    // search from 1 then rules out a second declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_EQ(text.find("<?xml", 1), std::string::npos);
}

// A folder for one test, emptied on entry and removed on exit. It must be created inside a running
// test, since its name uses the current test's; the process id keeps parallel runs apart.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("xml_document_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its files would
        // mix with this test's.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // Gives only the path and creates nothing, so it also serves for a file meant to be missing.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

TEST(XmlDocumentTest, FilesKeepTheirDeclaration) {
    TempFolder tmp;
    pugi::xml_document doc;
    // The content is plain ASCII, so its bytes are the same under GB2312 and UTF-8 and only the
    // declaration is tested.
    ASSERT_TRUE(LoadXml(doc, "<?xml version=\"1.0\" encoding=\"GB2312\"?><Menus><Menu id=\"x\"/></Menus>"));
    ASSERT_TRUE(SaveXmlFile(doc, tmp.File("menu.xml")));
    // Read as raw text, since parsing would not show how the declaration was written.
    std::ifstream in(tmp.File("menu.xml"));
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "<?xml version=\"1.0\" encoding=\"GB2312\"?>");
    pugi::xml_document back;
    ASSERT_TRUE(LoadXmlFile(back, tmp.File("menu.xml")));
    EXPECT_STREQ(SelectSingleNode(back, "//Menu").attribute("id").value(), "x");
    EXPECT_FALSE(LoadXmlFile(back, tmp.File("missing.xml")));
}

TEST(XmlDocumentTest, RecordsetFromSqliteQuery) {
    TempFolder tmp;
    // Declared after the folder and so destroyed before it, which ends the connection before its
    // database file is removed.
    Connection db;
    db.Open("account=" + tmp.File("account.db") + ";acc=001", true);
    db.ExecuteScript(
        "CREATE TABLE qv_materialappvouchs (autoid INTEGER PRIMARY KEY, id INTEGER NOT NULL,"
        " cinvcode NVARCHAR(60), iquantity DECIMAL(28,6), inum DECIMAL(28,6), drequirdate DATE,"
        " dverifytime DATETIME, bclose BIT, cmemo NVARCHAR(255));"
        "CREATE TABLE Inventory (cInvCode NVARCHAR(60) PRIMARY KEY, cInvName NVARCHAR(255));");
    db.Execute("INSERT INTO Inventory VALUES ('A001', '螺栓')");
    db.Execute("INSERT INTO qv_materialappvouchs VALUES (1, 7, 'A001', ?, 1e15, '2026-03-04', '2026-03-04 10:11:12', 0, NULL)",
               {Decimal::FromText("12.5")});
    db.Execute("INSERT INTO qv_materialappvouchs VALUES (2, 7, 'B002', 0.3, NULL, NULL, NULL, 1, '')");
    // s.* already brings cinvcode, so i.cInvCode repeats it in another case and is dropped. B002
    // has no Inventory row, so the left join gives it a null cInvName.
    Recordset rs = db.Query(
        "SELECT '' AS editprop, s.*, i.cInvName, i.cInvCode, s.iquantity * 2 AS idouble"
        " FROM qv_materialappvouchs s LEFT JOIN Inventory i ON i.cInvCode = s.cinvcode ORDER BY s.autoid");
    // Leaves the cursor on the last row; both rows are still expected, so saving must not start
    // from the current position.
    rs.MoveLast();
    pugi::xml_document doc;
    SaveRecordset(rs, doc);
    auto rows = SelectRows(doc);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Attributes(rows[0]),
              (std::vector<std::string>{"editprop=", "autoid=1", "id=7", "cinvcode=A001", "iquantity=12.5",
                                        "inum=1000000000000000", "drequirdate=2026-03-04T00:00:00",
                                        "dverifytime=2026-03-04T10:11:12", "bclose=False", "cInvName=螺栓",
                                        "idouble=25"}));
    // The null quantity, dates and item name are absent, while the empty memo stays. idouble is
    // 0.3 * 2, written as 0.6 without binary rounding digits.
    EXPECT_EQ(Attributes(rows[1]), (std::vector<std::string>{"editprop=", "autoid=2", "id=7", "cinvcode=B002",
                                                             "iquantity=0.3", "bclose=True", "cmemo=",
                                                             "idouble=0.6"}));
    pugi::xml_node idouble = SelectSingleNode(doc, "//s:AttributeType[@name='idouble']");
    ASSERT_TRUE(idouble);
    // An expression has no declared type, so its numeric type has to come from elsewhere than the
    // table's definition.
    EXPECT_STREQ(idouble.child("s:datatype").attribute("dt:type").value(), "number");
    // The table's own name is expected here, not the alias s used in the query.
    EXPECT_STREQ(SelectSingleNode(doc, "//s:AttributeType[@name='cinvcode']").attribute("rs:basetable").value(),
                 "qv_materialappvouchs");
}

}  // namespace
}  // namespace suite
