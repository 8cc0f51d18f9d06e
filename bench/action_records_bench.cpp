// Throughput of the ACTIONS record: one large action list written with
// WriteActions into a memory stream and read back with ReadActions, next to a
// plain memcpy of the same number of bytes as the upper limit.
//
// The list holds 100,000 top-level actions with three short text parameters
// each; about one in five is a branch or a loop whose nested lists (one or two
// levels deep) hold a couple of actions, some of them with locals. The list
// itself has a few locals, one of them an array. The mix is built from a fixed
// seed, so every run serialises the same bytes.

#include "bench/bench_support.h"
#include "model/action_records.h"
#include "model/actions.h"
#include "model/variable.h"
#include "platform/streams.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int kTopLevelActions = 100'000;

constexpr std::array<const char*, 8> kObjects = {
    "MainForm.edtCustomer", "MainForm.lblTotal",  "OrderPage.grdLines", "OrderPage.btnSave",
    "Settings.chkAutoSave", "Report.memNotes",    "Welcome.imgLogo",    "Search.cbxCategory",
};
constexpr std::array<const char*, 8> kTexts = {
    "Customer name",          "Total amount due",        "Please select an item",
    "Saved successfully",     "Order number and date",   "Enter your search terms",
    "No records were found",  "Welcome back",
};
constexpr std::array<const char*, 6> kVariables = {
    "counter", "total", "customerName", "isValid", "items", "lineCount",
};
constexpr std::array<const char*, 4> kQueries = {
    "SELECT name FROM customers WHERE id = :id",
    "UPDATE orders SET paid = 1 WHERE id = :id",
    "DELETE FROM basket WHERE session = :s",
    "SELECT COUNT(*) FROM lines",
};

// Simple, flat actions: the bulk of any real list.
void fillSimpleAction(TMix& mix, TZxAction& a) {
    switch (mix.Below(8)) {
    case 0:
        a.Command = ctSetObjectText;
        a.Param1 = QString::fromLatin1(mix.Pick(kObjects));
        a.Param2 = QString::fromLatin1(mix.Pick(kTexts));
        a.Param3 = QStringLiteral("Text");
        break;
    case 1:
        a.Command = ctAssign;
        a.Param1 = QString::fromLatin1(mix.Pick(kVariables));
        a.Param2 = QString::fromLatin1(mix.Pick(kVariables));
        a.Param3 = QStringLiteral("value copy");
        break;
    case 2:
        a.Command = ctAdd;
        a.Param1 = QStringLiteral("total");
        a.Param2 = QString::fromLatin1(mix.Pick(kVariables));
        a.Param3 = QStringLiteral("running sum");
        a.OptionInt = static_cast<int32_t>(mix.Below(1000));
        break;
    case 3:
        a.Command = ctMessage;
        a.Param1 = QString::fromLatin1(mix.Pick(kTexts));
        a.Param2 = QStringLiteral("Information");
        a.Param3 = QStringLiteral("OK button only");
        break;
    case 4:
        a.Command = ctExecuteSQL;
        a.Param1 = QStringLiteral("qryOrders");
        a.Param2 = QString::fromLatin1(mix.Pick(kQueries));
        a.Param3 = QStringLiteral("id = 42");
        break;
    case 5:
        a.Command = ctShowPage;
        a.Param1 = QStringLiteral("OrderPage");
        a.Param2 = QStringLiteral("slide from left");
        a.Param3 = QStringLiteral("keep previous open");
        a.OptionBool = true;
        break;
    case 6:
        a.Command = ctSetObjectFont;
        a.Param1 = QString::fromLatin1(mix.Pick(kObjects));
        a.Param2 = QStringLiteral("heading style");
        a.Param3 = QStringLiteral("Font");
        a.Font.emplace();
        a.Font->Name = QStringLiteral("Segoe UI");
        a.Font->Size = 12;
        a.Font->Style = fsBold;
        break;
    default:
        a.Command = ctCallCustomMethod;
        a.Param1 = QStringLiteral("RecalculateTotals");
        a.Param2 = QString::fromLatin1(mix.Pick(kVariables));
        a.Param3 = QStringLiteral("after change");
        break;
    }
}

TZxAction simpleAction(TMix& mix) {
    TZxAction a;
    fillSimpleAction(mix, a);
    return a;
}

// A branch or loop: a condition in the parameters and one or two nested lists,
// each with a couple of actions. Above level 1 the nested actions are flat.
TZxAction controlAction(TMix& mix, int level, int& nested) {
    TZxAction a;
    const bool loop = mix.Below(3) == 0;
    a.Command = loop ? ctWhileDo : ctIfThenElse;
    a.Param1 = QString::fromLatin1(mix.Pick(kVariables));
    a.Param2 = loop ? QStringLiteral("less than") : QStringLiteral("is equal to");
    a.Param3 = QStringLiteral("lineCount");

    auto fill = [&](TZxActions& list, int count) {
        for (int i = 0; i < count; ++i) {
            if (level < 2 && mix.Below(4) == 0)
                list.Actions.push_back(controlAction(mix, level + 1, nested));
            else
                list.Actions.push_back(simpleAction(mix));
            ++nested;
        }
    };
    fill(a.Actions1.Edit(), 2 + static_cast<int>(mix.Below(2)));
    if (loop) {
        // a loop body with its own index
        auto index = NewVariable(QStringLiteral("i"), vtInteger);
        a.Actions1.Edit().Variables.ArrayValue.push_back(index);
    } else if (mix.Below(2) == 0) {
        fill(a.Actions2.Edit(), 1 + static_cast<int>(mix.Below(2)));
    }
    return a;
}

PVariable localVariable(const char* name, TVariableType type) {
    return NewVariable(QString::fromLatin1(name), type);
}

struct TFixture {
    TZxActions Actions;
    int TotalActions = 0;  // top-level and nested
    QByteArray Bytes;      // the ACTIONS record of Actions
    bool Valid = false;
};

const TFixture& fixture() {
    static const TFixture f = [] {
        TFixture r;
        TMix mix(0x5eed1234u);
        TZxActions& list = r.Actions;
        list.StringParam = QStringLiteral("OnOrderSubmit");

        auto counter = localVariable("counter", vtInteger);
        counter->IntValue = 0;
        auto total = localVariable("total", vtFloat);
        total->FloatValue = 0.0;
        auto name = localVariable("customerName", vtString);
        name->StringValue = QStringLiteral("Unknown customer");
        auto valid = localVariable("isValid", vtBoolean);
        valid->SetBool(true);
        auto items = localVariable("items", vtArray);
        for (int i = 0; i < 8; ++i) {
            auto e = NewVariable(QString(), vtString);
            e->StringValue = QStringLiteral("item %1").arg(i);
            items->ArrayValue.push_back(e);
        }
        for (auto& v : {counter, total, name, valid, items}) list.Variables.ArrayValue.push_back(v);

        list.Actions.reserve(kTopLevelActions);
        int nested = 0;
        for (int i = 0; i < kTopLevelActions; ++i) {
            if (mix.Below(5) == 0)
                list.Actions.push_back(controlAction(mix, 1, nested));
            else
                list.Actions.push_back(simpleAction(mix));
        }
        r.TotalActions = kTopLevelActions + nested;

        TMemoryStream ms;
        r.Valid = WriteActions(ms, list);
        r.Bytes = ms.TakeBytes();
        return r;
    }();
    return f;
}

void setCounters(benchmark::State& state, const TFixture& f) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.Bytes.size());
    state.counters["actions"] =
        benchmark::Counter(f.TotalActions, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["record_actions"] = f.TotalActions;
    state.counters["record_bytes"] = static_cast<double>(f.Bytes.size());
}

void BM_WriteActions(benchmark::State& state) {
    const TFixture& f = fixture();
    if (!f.Valid) {
        state.SkipWithError("WriteActions failed while building the fixture");
        return;
    }
    // The stream keeps its memory between runs; each run writes over it from
    // the start, so the timed work is the encoding, not the allocation.
    TMemoryStream ms;
    ms.SetSize(f.Bytes.size());
    bool ok = true;
    for (auto _ : state) {
        ms.SetPosition(0);
        ok = WriteActions(ms, f.Actions) && ok;
        benchmark::DoNotOptimize(ms.Memory());
        benchmark::ClobberMemory();
    }
    if (!ok) {
        state.SkipWithError("WriteActions returned false");
        return;
    }
    if (ms.Bytes() != f.Bytes) {
        state.SkipWithError("WriteActions wrote different bytes than the fixture");
        return;
    }
    setCounters(state, f);
}
BENCHMARK(BM_WriteActions)->Unit(benchmark::kMillisecond);

void BM_ReadActions(benchmark::State& state) {
    const TFixture& f = fixture();
    if (!f.Valid) {
        state.SkipWithError("WriteActions failed while building the fixture");
        return;
    }
    TMemoryStream ms(f.Bytes);
    std::optional<TZxActions> target;
    for (auto _ : state) {
        // Dropping the previous result and rewinding are not part of a read.
        state.PauseTiming();
        target.reset();
        target.emplace();
        ms.SetPosition(0);
        state.ResumeTiming();

        if (!ReadActions(ms, *target)) {
            state.SkipWithError("ReadActions returned false");
            return;
        }
        benchmark::DoNotOptimize(target->Actions.data());
        benchmark::ClobberMemory();
    }
    if (target && target->Actions.size() != f.Actions.Actions.size()) {
        state.SkipWithError("ReadActions read a different number of actions");
        return;
    }
    setCounters(state, f);
}
BENCHMARK(BM_ReadActions)->Unit(benchmark::kMillisecond);

// The upper limit: moving the record's bytes with nothing to encode or decode.
void BM_Memcpy(benchmark::State& state) {
    const TFixture& f = fixture();
    const QByteArray& source = f.Bytes;
    std::vector<char> dest(static_cast<size_t>(source.size()));
    for (auto _ : state) {
        std::memcpy(dest.data(), source.constData(), dest.size());
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, f);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
