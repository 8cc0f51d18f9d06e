// The Random kind (-11) through the catalogue's dispatch.

#include "catalogue/method_kinds.h"
#include "catalogue/random_kind.h"
#include "tests/catalogue/method_table.h"

#include <set>
#include <thread>

namespace {

// Adds nothing to CatalogueTest, so each test here runs with the base fixture's setup and teardown
// under its own suite name.
class RandomKindTest : public CatalogueTest {};

TEST_F(RandomKindTest, ListsItsMethodsAndTheirRows) {
    // Both the desktop list and the web list hold exactly these two names, in this order.
    EXPECT_EQ(MethodNamesOf(mkRandom), (QStringList{"RandomInteger", "RandomFloat"}));
    EXPECT_EQ(MethodNamesOf(mkRandom, true), MethodNamesOf(mkRandom));
    // RandomInteger takes the result row first and the range row second; RandomFloat has the
    // result row alone.
    EXPECT_EQ(MethodRowsOf(mkRandom, "RandomInteger"),
              (QStringList{"vior:~~Arg1(ResultInteger)", "ior:~~Arg2(RangeInteger)"}));
    EXPECT_EQ(MethodRowsOf(mkRandom, "RandomFloat"), QStringList{"vfor:~~Arg1(ResultFloat(0<=X<1))"});
}

// The cases whose result is certain.
TEST_F(RandomKindTest, CallsWithACertainResult) {
    // A range of 0, 1 or -1 can only give 0, so those draws are certain. An omitted range, a range
    // slot outside the count, a bad constant and a wrong result type all leave the variable as it
    // was. An omitted result slot stays the raw "~".
    const std::vector<TMethodCase> cases = {
        {"range 0", "RandomInteger", [] { return TMethodArgs{NilVar(), Raw("0")}; }, {{0, vtInteger, "0"}}},
        {"range 1", "RandomInteger", [] { return TMethodArgs{IntVarOf(7), Raw("1")}; }, {{0, vtInteger, "0"}}},
        {"range -1", "RandomInteger", [] { return TMethodArgs{IntVarOf(7), Raw("-1")}; }, {{0, vtInteger, "0"}}},
        {"range omitted", "RandomInteger", [] { return TMethodArgs{IntVarOf(7), Omitted()}; }, {{0, vtInteger, "7"}}},
        {"range absent", "RandomInteger", [] { return TMethodArgs{IntVarOf(7), Raw("5")}; }, {{0, vtInteger, "7"}},
         nullptr, 1},
        {"bad range", "RandomInteger", [] { return TMethodArgs{IntVarOf(7), Raw("ten")}; }, {{0, vtInteger, "7"}},
         "Invalid integer value: \"ten\"."},
        {"integer into a string variable", "RandomInteger", [] { return TMethodArgs{StrVar("x"), Raw("1")}; },
         {{0, vtString, "x"}}, "Invalid variable type: \"s\"."},
        {"float into an integer variable", "RandomFloat", [] { return TMethodArgs{IntVarOf(7)}; }, {{0, vtInteger, "7"}},
         "Invalid variable type: \"n\"."},
        {"float omitted", "RandomFloat", [] { return TMethodArgs{Omitted()}; }, {{0, vtRaw, "raw:~"}}},
    };
    RunMethodTable(mkRandom, cases);
}

// Draws through the dispatch: the result variable's integer or float.
TVariable Draw(const char* method, const QString& range, bool isWeb = false) {
    // The result slot starts as vtNil, so the call itself must give it its type. A null range
    // leaves a single slot, which is how RandomFloat is called.
    TMethodArgs args = {NilVar()};
    if (!range.isNull()) args.push_back(Raw(range));
    ExecuteMethod(mkRandom, QString::fromLatin1(method), args, static_cast<int>(args.size()), isWeb);
    // Returns a copy of the variable, so the argument vector can go out of scope.
    return *args[0];
}

TEST_F(RandomKindTest, DrawsStayInTheirRangeAndCoverIt) {
    // A fixed seed makes the run repeatable, so the coverage checks below give the same answer
    // every time.
    SetRandomSeed(1);
    std::set<int32_t> seen, seenNegative;
    for (int i = 0; i < 2000; ++i) {
        const TVariable v = Draw("RandomInteger", QStringLiteral("10"));
        ASSERT_EQ(v.VarType, vtInteger);
        ASSERT_GE(v.IntValue, 0);
        ASSERT_LT(v.IntValue, 10);
        seen.insert(v.IntValue);
        // A negative range draws downward: -3 gives one of -2, -1 and 0.
        const TVariable n = Draw("RandomInteger", QStringLiteral("-3"));
        ASSERT_GE(n.IntValue, -2);
        ASSERT_LE(n.IntValue, 0);
        seenNegative.insert(n.IntValue);
    }
    // Over 2000 draws, every value from 0 to 9 and each of -2, -1 and 0 must have turned up.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seenNegative.size(), 3u);
    // Only the sign is checked at the int32 extremes; -2147483648 has no positive counterpart in
    // int32.
    for (const char* extreme : {"2147483647", "-2147483648"}) {
        const TVariable v = Draw("RandomInteger", QString::fromLatin1(extreme));
        const bool positive = extreme[0] != '-';
        EXPECT_TRUE(positive ? v.IntValue >= 0 : v.IntValue <= 0) << extreme << " gave " << v.IntValue;
    }
    // Starting low at 1 and high at 0 makes the first draw replace both.
    double low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const TVariable v = Draw("RandomFloat", QString());
        ASSERT_EQ(v.VarType, vtFloat);
        ASSERT_GE(v.FloatValue, 0.0);
        ASSERT_LT(v.FloatValue, 1.0);
        low = std::min(low, v.FloatValue);
        high = std::max(high, v.FloatValue);
    }
    // The draws must reach near both ends of [0, 1).
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
}

TEST_F(RandomKindTest, EachThreadHasItsOwnSeededGenerator) {
    const auto sequence = [](bool isWeb) {
        std::vector<int32_t> values;
        for (int i = 0; i < 8; ++i) values.push_back(Draw("RandomInteger", QStringLiteral("1000000"), isWeb).IntValue);
        return values;
    };
    SetRandomSeed(42);
    const auto first = sequence(false);
    // Reseeding here lets the last check prove that the worker's draws did not advance this
    // thread's generator.
    SetRandomSeed(42);
    // a web worker thread seeded alike draws the same numbers and leaves this
    // thread's generator where it was
    std::vector<int32_t> onWorker;
    // The worker seeds its own generator and draws with isWeb true.
    std::thread worker([&] {
        SetRandomSeed(42);
        onWorker = sequence(true);
    });
    worker.join();
    EXPECT_EQ(onWorker, first);
    EXPECT_EQ(sequence(false), first);
    // unseeded threads start from different seeds
    std::vector<int32_t> a, b;
    // Neither thread is seeded; two equal 8-value sequences in 0..999999 would be vanishingly
    // unlikely.
    std::thread ta([&] { a = sequence(false); });
    std::thread tb([&] { b = sequence(false); });
    ta.join();
    tb.join();
    EXPECT_NE(a, b);
}

} // namespace
