// Speed of the action interpreter: a list that loops a million times,
// adding one to an integer variable and comparing it with the end value,
// run by RunActions; beside it the same loop in Python 3, run on the same
// machine in the same benchmark run.

#include "model/globals.h"
#include "player/interpreter.h"

#include <QtCore/QProcess>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPasses = 1000000;

TZxAction command(TCommandType c, const QString& p1, const QString& p2 = {}, const QString& p3 = {}) {
    TZxAction a;
    a.Command = c;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    return a;
}

// while ~go: ~i := ~i + 1; ~go := ~i < ~n
TZxActions counterLoop() {
    TZxActions list;
    auto add = [&](const QString& name, TVariableType type, int value) {
        auto v = NewVariable(name, type);
        v->IntValue = value;
        list.Variables.ArrayValue.push_back(v);
    };
    add("i", vtInteger, 0);
    add("n", vtInteger, kPasses);
    add("go", vtBoolean, -1);
    TZxAction loop = command(ctWhileDo, "~go");
    loop.Actions1.Actions = {command(ctAdd, "~i", "~i", "1"), command(ctLess, "~go", "~i", "~n")};
    list.Actions = {loop};
    return list;
}

void BM_InterpreterLoop(benchmark::State& state) {
    Project.AppScriptType = apstNone;
    for (auto _ : state) {
        TZxActions list = counterLoop();
        RunActions(&list, nullptr, nullptr, &list.Variables);
        if (list.Variables.ArrayValue[0]->IntValue != kPasses) state.SkipWithError("wrong count");
    }
    // each pass runs the loop test, the addition and the comparison
    state.counters["actions_per_second"] =
        benchmark::Counter(3.0 * kPasses, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InterpreterLoop)->Unit(benchmark::kMillisecond);

// The same loop in Python 3, timed inside the interpreter it runs in.
void BM_PythonLoop(benchmark::State& state) {
    const QString script = QStringLiteral(
        "import time\n"
        "t=time.perf_counter()\n"
        "i=0\nn=%1\ngo=True\n"
        "while go:\n i=i+1\n go=i<n\n"
        "print(time.perf_counter()-t)\n").arg(kPasses);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("python3 did not run");
            break;
        }
        const double seconds = p.readAllStandardOutput().trimmed().toDouble();
        state.SetIterationTime(seconds);
    }
    state.counters["actions_per_second"] =
        benchmark::Counter(3.0 * kPasses, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PythonLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
