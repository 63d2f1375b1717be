/*
 * Checks how one tab-separated table line becomes typed values. The text is first split into
 * columns, then single cells are read as numbers, lists, vectors or colours. Numeric list elements
 * that cannot be read are logged and replaced by 0, while vectors, colours and row reader columns
 * throw DataRowError. Tests that expect log lines use the fixture, because the log is a static
 * setting of DataTableExtension that has to be set and cleared around each test.
 */
#include "data/DataTableExtension.h"

#include <gtest/gtest.h>

#include "data/DataRowReader.h"
#include "game/LogCapture.h"

namespace ww {
namespace {

class DataTableExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { DataTableExtension::SetLog(&capture.log); }
    // The log pointer is shared by the whole class and points into this fixture, so it must be
    // reset before capture is destroyed.
    void TearDown() override { DataTableExtension::SetLog(nullptr); }
    test::LogCapture capture;
};

TEST(DataTableExtensionSplit, TabsSeparateAndQuotesAreTrimmedFromBothEnds) {
    // Six tabs make seven columns, and the leading tab gives the empty column 0, so the id sits in
    // column 1.
    auto c = DataTableExtension::SplitDataRow("\t7\t\"remark\"\t\"\"Level 7\"\"\t1,2,3\t\t x ");
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0], "");
    EXPECT_EQ(c[1], "7");
    EXPECT_EQ(c[2], "remark");
    EXPECT_EQ(c[3], "Level 7");  // every leading and trailing quote goes, inner text stays
    EXPECT_EQ(c[5], "");         // consecutive tabs give an empty column
    EXPECT_EQ(c[6], " x ");      // spaces are not trimmed
    EXPECT_EQ(DataTableExtension::TrimQuotes("a\"b"), "a\"b");
}

struct NumberCase {
    const char* text;
    bool intOk;
    int intValue;
    bool floatOk;
    float floatValue;
};

TEST(DataTableExtensionNumbers, OnlyPlainDecimalFormsParse) {
    const NumberCase cases[] = {
        {"12", true, 12, true, 12},
        {"  12 ", true, 12, true, 12},
        {"-3", true, -3, true, -3},
        {"+4", true, 4, true, 4},
        {"2.5", false, 0, true, 2.5f},
        {"2,5", false, 0, false, 0},  // the comma is never a decimal point
        {".5", false, 0, true, 0.5f},
        {"1e3", false, 0, true, 1000},
        {"", false, 0, false, 0},
        {" ", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"12a", false, 0, false, 0},
        {"1 2", false, 0, false, 0},
        {"2147483647", true, 2147483647, true, 2147483647.0f},
        {"2147483648", false, 0, true, 2147483648.0f},
        {"1e999", false, 0, false, 0},
        {"nan", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"\t1", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // -99 is no expected result in the table, so an unwanted write by a failed parse shows up.
        int i = -99;
        float f = -99;
        EXPECT_EQ(DataTableExtension::TryParseInt(c.text, i), c.intOk);
        EXPECT_EQ(i, c.intOk ? c.intValue : -99);  // a failed parse leaves the target alone
        EXPECT_EQ(DataTableExtension::TryParseFloat(c.text, f), c.floatOk);
        EXPECT_FLOAT_EQ(f, c.floatOk ? c.floatValue : -99.0f);
    }
    // The Try functions report failure through their result; ParseFloat throws for the same text.
    EXPECT_THROW(DataTableExtension::ParseFloat("2,5"), DataRowError);
}

TEST_F(DataTableExtensionTest, IntArrayKeepsGoingPastABadElement) {
    EXPECT_EQ(DataTableExtension::ParseArray<int>("1,2,3"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(capture.lines.empty());

    EXPECT_EQ(DataTableExtension::ParseArray<int>("4,x,6"), (std::vector<int>{4, 0, 6}));
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    // rfind with position 0 matches only at the start, so the detail after "Error:" is left open.
    EXPECT_EQ(capture.lines[0].second.rfind("解析失败数据失败! 格式有误:x\nError:", 0), 0u);
}

TEST_F(DataTableExtensionTest, EmptyListGivesOneZeroAndOneError) {
    // One error, not none: the empty text still counts as one element, which fails to parse and
    // becomes 0.
    EXPECT_EQ(DataTableExtension::ParseArray<int>(""), (std::vector<int>{0}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(DataTableExtension::ParseArray<int>("1,,2"), (std::vector<int>{1, 0, 2}));
    // Empty text is a valid string element, so nothing is replaced here.
    EXPECT_EQ(DataTableExtension::ParseArray<std::string>("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(DataTableExtension::ParseArray<float>("0.5, 2"), (std::vector<float>{0.5f, 2}));
}

TEST(DataTableExtensionVectors, ReadTheFirstPartsAndIgnoreExtras) {
    EXPECT_EQ(DataTableExtension::ParseVector2("10,10"), (Vec2{10, 10}));
    EXPECT_EQ(DataTableExtension::ParseVector2("1.5,-2,99"), (Vec2{1.5f, -2}));
    EXPECT_EQ(DataTableExtension::ParseVector3("1,2,3"), (Vec3{1, 2, 3}));
    EXPECT_EQ(DataTableExtension::ParseVector4("1,2,3,4"), (Vec4{1, 2, 3, 4}));
    EXPECT_EQ(DataTableExtension::ParseQuaternion("0,0,0,1"), Quat::Identity());
    EXPECT_EQ(DataTableExtension::ParseRect("0,1,20,30"), (Rect{0, 1, 20, 30}));
    EXPECT_EQ(DataTableExtension::ParseColor("1,0.5,0,1"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(DataTableExtension::ParseColor32("255,128,0,255"), (Color32{255, 128, 0, 255}));

    // Too few parts or a part that is no number throws, where ParseArray would put in 0 and go on.
    for (const char* bad : {"1", "", "1,x", "a,b"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DataTableExtension::ParseVector2(bad), DataRowError);
    }
    EXPECT_THROW(DataTableExtension::ParseRect("1,2,3"), DataRowError);
    // Colour parts must be whole numbers of at most 255: 256 is just past the top, and 0.5 is
    // refused although ParseColor takes it.
    EXPECT_THROW(DataTableExtension::ParseColor32("256,0,0,0"), DataRowError);
    EXPECT_THROW(DataTableExtension::ParseColor32("0.5,0,0,0"), DataRowError);
}

TEST(DataRowReader, ErrorsNameTheColumn) {
    // The row splits into five columns, 0 to 4, so column 7 is past the end.
    DataRowReader r("\t3\tremark\tx\t1,5");
    EXPECT_EQ(r.Id(), 3);
    try {
        r.Int(3);
        FAIL() << "no throw";
    } catch (const DataRowError& e) {
        EXPECT_STREQ(e.what(), "column 3: \"x\" is not a whole number");
    }
    try {
        r.Float(4);
        FAIL() << "no throw";
    } catch (const DataRowError& e) {
        EXPECT_STREQ(e.what(), "column 4: \"1,5\" is not a number (the decimal point is '.')");
    }
    try {
        r.String(7);
        FAIL() << "no throw";
    } catch (const DataRowError& e) {
        EXPECT_STREQ(e.what(), "column 7 is missing (the row has 5 columns)");
    }
}

}  // namespace
}  // namespace ww
