/*
 * Loads tab-separated tables into typed rows and checks order, lookup and error reporting. The
 * fixture registers a row type under a name, and a load names that type, an optional table name
 * and a file. On a later frame each text line goes through the row's own parser, and an event
 * gives the result, which the fixture turns into a short string in a shared list. Tests therefore
 * request loads, run a frame, then compare the list and query the table.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "TestSupport.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkEvents.h"

namespace ww {
namespace {

// Columns: 0 unused, 1 id, 2 remark, 3 name, 4 stars.
class LevelRow : public DataRow {
public:
    std::string name;
    int stars = 0;
    // Splits on tabs by hand so that empty columns keep their place, including a last one after a
    // final tab. A row is accepted when it has at least five columns and both numbers parse;
    // further columns are ignored.
    bool ParseDataRow(std::string_view line, const std::any&) override {
        std::vector<std::string> cols;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            std::string col(
                line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            // Strips every leading and trailing quote, so "\"4\"" becomes 4 and can then parse as
            // a number. Quotes inside the text stay.
            while (!col.empty() && col.front() == '"')
                col.erase(0, 1);
            while (!col.empty() && col.back() == '"')
                col.pop_back();
            cols.push_back(col);
            // The check comes after the push, so the text behind the last tab is kept as a column
            // before the loop ends.
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        if (cols.size() < 5) return false;
        auto num = [](const std::string& s, int& out) {
            auto r = std::from_chars(s.data(), s.data() + s.size(), out);
            // Both conditions are needed: from_chars accepts a numeric prefix, so "12x" would give
            // 12 without the test that parsing reached the end.
            return r.ec == std::errc() && r.ptr == s.data() + s.size();
        };
        name = cols[3];
        // The id is written to the base class member, which is how the table learns the row's key.
        return num(cols[1], m_id) && num(cols[4], stars);
    }
};

class DataTableServiceTest : public test::FrameworkTest {
protected:
    // Runs for each test before its body, so the row type is known and both handlers are in place
    // before a load can report.
    DataTableServiceTest() {
        tables().RegisterRowType<LevelRow>("LevelRow");
        fw->GetEvent().Subscribe<LoadDataTableSuccessEventArgs>(
            [this](const void*, const LoadDataTableSuccessEventArgs& e) {
                // The cast expects a std::string, so tests here must wrap their user data in one;
                // a bare literal would be stored as const char* and throw.
                results.push_back("ok " + e.rowType + " " + std::any_cast<std::string>(e.userData));
            });
        fw->GetEvent().Subscribe<LoadDataTableFailureEventArgs>(
            [this](const void*, const LoadDataTableFailureEventArgs& e) {
                results.push_back("fail " + std::any_cast<std::string>(e.userData) + ": " + e.errorMessage);
            });
    }
    DataTableService& tables() { return fw->GetDataTable(); }
    std::vector<std::string> results;
};

TEST_F(DataTableServiceTest, LoadCompletesOnALaterFrameInOrderWithUserData) {
    WriteAsset("DataTable/LevelRow.txt", "#\tId\t\tName\tStars\n\t7\tremark\tLevel 7\t12\n");
    WriteAsset("DataTable/LevelRow_Extra.txt", "\t1\t\tOne\t0\n");
    tables().LoadDataTable("LevelRow", "", "Assets/MainGame/DataTable/LevelRow.txt", std::string("first"));
    // This path has no "Assets/MainGame/" prefix while the one above has it; both forms must reach
    // the files written by WriteAsset.
    tables().LoadDataTable("LevelRow", "Extra", "DataTable/LevelRow_Extra.txt", std::string("second"));
    EXPECT_TRUE(results.empty()) << "never within the call";
    Frame();
    EXPECT_EQ(results, (std::vector<std::string>{"ok LevelRow first", "ok LevelRow second"}));
    const DataTable<LevelRow>* t = tables().GetDataTable<LevelRow>();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetDataRow(7), nullptr);
    EXPECT_EQ(t->GetDataRow(7)->name, "Level 7");
    EXPECT_EQ(t->GetDataRow(7)->stars, 12);
    EXPECT_TRUE(tables().HasDataTable("LevelRow", "Extra"));
}

TEST_F(DataTableServiceTest, AccessOperationsKeepFileOrder) {
    std::string error;
    // Mixes line endings on purpose. The "\r\r\n" after row 2 leaves an empty line that must not
    // count as a bad row, the "#" line would clash with id 9 if it were read, and the last row has
    // no line end at all.
    ASSERT_TRUE(tables().ParseDataTable("LevelRow", "",
                                        "\t5\t\tFive\t3\r\n\t2\t\tTwo\t1\r\r\n# \t9\t\tnot a row\t0\n"
                                        "\t9\t\tNine\t2\n\t\"4\"\t\t\"Four\"\t\"0\"",
                                        {}, error))
        << error;
    const DataTable<LevelRow>* t = tables().GetDataTable<LevelRow>();
    ASSERT_NE(t, nullptr);
    std::vector<int> ids;
    for (auto* r : t->GetAllDataRows())
        ids.push_back(r->Id());
    EXPECT_EQ(ids, (std::vector<int>{5, 2, 9, 4}))
        << "file order; CR, LF and CR LF end lines; # lines skipped";
    EXPECT_EQ(t->Count(), 4u);
    EXPECT_EQ(t->MinIdDataRow()->Id(), 2);
    EXPECT_EQ(t->MaxIdDataRow()->Id(), 9);
    EXPECT_TRUE(t->HasDataRow(4));
    EXPECT_FALSE(t->HasDataRow(3));
    EXPECT_EQ(t->GetDataRow(4)->name, "Four") << "quotes trimmed by the row";
    auto starred = t->GetDataRows([](const LevelRow& r) { return r.stars > 0; });
    // Stars are 3, 1, 2 and 0 in file order, so the filter keeps ids 5, 2 and 9 and drops 4.
    ASSERT_EQ(starred.size(), 3u);
    EXPECT_EQ(starred[0]->Id(), 5);
    EXPECT_EQ(starred[2]->Id(), 9);
}

TEST_F(DataTableServiceTest, BadTablesFailWholeAndNameTheProblem) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // The first case fails on its second line because "x" is no number. The second has only four
    // columns, "", "1", "" and "One". The third has rows that are fine one by one and fails on the
    // repeated id.
    const Case cases[] = {
        {"row that does not parse", "\t1\t\tOne\t1\n\tx\t\tBad\t1\n", "line 2"},
        {"too few columns", "\t1\t\tOne\n", "line 1"},
        {"duplicate id", "\t1\t\tOne\t1\n\t1\t\tAgain\t1\n", "Already exist '1' in data table 'LevelRow'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        WriteAsset("DataTable/LevelRow.txt", c.text);
        // Every case loads under the same table name, so a table left over from one case would
        // disturb the next.
        tables().LoadDataTable("LevelRow", "", "DataTable/LevelRow.txt", std::string(c.what));
        Frame();
        ASSERT_EQ(results.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(results[0].rfind("fail ", 0), 0u) << results[0];
        EXPECT_NE(results[0].find(c.message), std::string::npos) << results[0];
        EXPECT_NE(results[0].find("DataTable/LevelRow.txt"), std::string::npos) << results[0];
        EXPECT_FALSE(tables().HasDataTable("LevelRow")) << "nothing of a failed table is kept";
    }
}

TEST_F(DataTableServiceTest, MissingFileAndUnknownRowTypeFailOnALaterFrame) {
    // The false return tells the caller at once, yet the failure event still arrives on the later
    // frame, ahead of the one for the missing file.
    EXPECT_FALSE(tables().LoadDataTable("NoSuchRow", "", "DataTable/LevelRow.txt", std::string("type")));
    tables().LoadDataTable("LevelRow", "", "DataTable/Missing.txt", std::string("file"));
    EXPECT_TRUE(results.empty());
    Frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[0].find("Can not get data row type with class name 'NoSuchRow'."), std::string::npos);
    EXPECT_NE(results[1].find("DataTable/Missing.txt"), std::string::npos) << results[1];
}

}  // namespace
}  // namespace ww
