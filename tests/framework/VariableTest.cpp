/*
 * Pins down how stored values convert when read as another kind, how data nodes keep values by
 * name, and how numbered placeholders are filled in. These are plain tests without an engine or
 * fixture; each builds its own store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/DataNodeStore.h"
#include "framework/TextFormat.h"
#include "framework/Variable.h"

namespace ww {
namespace {

TEST(VariableTest, ReadsConvertOnlyBetweenNumbers) {
    // A stored value and what each of the four typed reads must return for it.
    struct Case {
        Variable v;
        int i;
        float f;
        std::string s;
        bool b;
    };
    // Each read falls back to its default (-1, -1, "fallback", false) where the kind does not convert.
    const Case cases[] = {
        {Variable(7), 7, 7.0f, "fallback", false},
        {Variable(2.75f), 2, 2.75f, "fallback", false},
        {Variable("text"), -1, -1.0f, "text", false},
        {Variable(true), -1, -1.0f, "fallback", true},
        // Beyond int's range a float saturates; NaN is no int.
        {Variable(1e20f), std::numeric_limits<int>::max(), 1e20f, "fallback", false},
        {Variable(-1e20f), std::numeric_limits<int>::min(), -1e20f, "fallback", false},
        {Variable(2147483648.0f), std::numeric_limits<int>::max(), 2147483648.0f, "fallback", false},
        {Variable(-2147483648.0f), std::numeric_limits<int>::min(), -2147483648.0f, "fallback", false},
    };
    for (const Case& c : cases) {
        VariableStore store;
        store.Set("k", c.v);
        SCOPED_TRACE(c.v.ToString());
        EXPECT_EQ(store.GetInt("k", -1), c.i);
        EXPECT_FLOAT_EQ(store.GetFloat("k", -1), c.f);
        EXPECT_EQ(store.GetString("k", "fallback"), c.s);
        EXPECT_EQ(store.GetBool("k", false), c.b);
    }
}

// Kept out of the table above because NaN equals nothing, itself included, so the float comparison
// there would fail.
TEST(VariableTest, NaNReadsAsNoInt) {
    VariableStore store;
    store.SetFloat("k", std::nanf(""));
    EXPECT_EQ(store.GetInt("k", -1), -1);
}

TEST(VariableTest, DataNodesHoldValuesUntilRemoved) {
    DataNodeStore nodes;
    EXPECT_FALSE(nodes.Has("UserData.OwnCoin"));
    EXPECT_EQ(nodes.GetInt("UserData.OwnCoin", 5), 5);
    nodes.SetInt("UserData.OwnCoin", 40);
    // A second set replaces the value under the same name, so the count below is 2 and not 3.
    nodes.SetInt("UserData.OwnCoin", 41);
    nodes.SetBool("ADInt.Offline", true);
    EXPECT_EQ(nodes.GetInt("UserData.OwnCoin"), 41);
    EXPECT_TRUE(nodes.GetBool("ADInt.Offline"));
    EXPECT_EQ(nodes.Count(), 2u);
    EXPECT_TRUE(nodes.Remove("ADInt.Offline"));
    EXPECT_FALSE(nodes.Remove("ADInt.Offline"));
    EXPECT_FALSE(nodes.GetBool("ADInt.Offline"));
}

TEST(TextFormatTest, NumberedPlaceholders) {
    EXPECT_EQ(Format("{0} of {1}", 3, 5), "3 of 5");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("数据表加载失败:{0}", "SkinTable"), "数据表加载失败:SkinTable");
    // Doubled braces stand for literal ones, so the first {0} is text and only the second takes
    // the argument.
    EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
    // Index 2 has no argument, x is no number and the last brace is never closed.
    EXPECT_EQ(Format("{2} {x} {", 1), "{2} {x} {") << "placeholders without argument stay as written";
    EXPECT_EQ(Format("{0}", true), "True");
    EXPECT_EQ(Format("{0}", 0.5f), "0.5");
}

}  // namespace
}  // namespace ww
