// Speed of the action script: a 10,000-line script parsed with the real
// checks (interpreter check of every variable operation, catalogue rows of
// every call) and written back, once flat and once nested five deep.

#include "editors/script/script_parser.h"
#include "editors/script/script_writer.h"
#include "model/globals.h"
#include "player/page_form_base.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kLines = 10000;

// The statements repeated through the script, one per line.
const QStringList kStatements = {
    "count = count + 1;", "f = f * 2.5;", "done = count >= 100;", "s = IntToStr(count);",
    "[Dialogs].MessageDialog('Hello, world', ~, ~, ~);", "Form.SetCaption(s);", "count = StrToInt(s, ok);",
    "f = 1E-5 - f;",
};

QStringList Header() {
    return {"`-----Local Variables-----`", "Int count;", "Bool done, ok;", "String s;", "Float f;", "",
            "`-----begin-----`", "{"};
}

QStringList FlatScript() {
    QStringList lines = Header();
    for (int i = 0; lines.size() < kLines - 1; ++i) lines << "  " + kStatements[i % kStatements.size()];
    lines << "}";
    return lines;
}

// Blocks five deep (loops and ifs by turns), each innermost holding a few statements.
QStringList NestedScript() {
    QStringList lines = Header();
    int i = 0;
    while (lines.size() < kLines - 20) {
        for (int d = 0; d < 5; ++d) lines << (d % 2 ? "if done" : "loop (count, done)") << "{";
        for (int k = 0; k < 10; ++k) lines << kStatements[i++ % kStatements.size()];
        for (int d = 0; d < 5; ++d) lines << "}";
    }
    lines << "}";
    return lines;
}

void Run(benchmark::State& state, const QStringList& script) {
    Project.AppScriptType = apstScript;
    TPageFormBase page;
    TPageScriptContext context(&page, false);
    for (auto _ : state) {
        TZxActions list;
        TVariable locals(QString(), vtArray);
        TScriptError error;
        if (ScriptsToActions(script, context, true, list, locals, error) != -1) {
            state.SkipWithError(qPrintable(error.Message + " Line " + QString::number(error.Line + 1)));
            break;
        }
        const TScriptWriteResult written = ActionsToScripts(list, locals, false);
        if (!written.Ok) {
            state.SkipWithError(qPrintable(written.Message));
            break;
        }
        benchmark::DoNotOptimize(written.Lines.size());
    }
    state.counters["lines"] = static_cast<double>(script.size());
}

// One pasted line of state.range(0) characters that is all exponent signs
// ("f = 1E-1E-...1E-1;"): the search for the additive operator must stay
// one pass over the line, so the time grows in proportion to its length.
void BM_ScriptExponentLine(benchmark::State& state) {
    Project.AppScriptType = apstScript;
    TPageFormBase page;
    TPageScriptContext context(&page, false);
    QString line = QStringLiteral("f = ");
    while (line.size() < state.range(0)) line += QStringLiteral("1E-");
    line += QStringLiteral("1;");
    QStringList script = Header();
    script << line << "}";
    for (auto _ : state) {
        TZxActions list;
        TVariable locals(QString(), vtArray);
        TScriptError error;
        // the value is no number, so the check refuses it: the time to get there counts
        benchmark::DoNotOptimize(ScriptsToActions(script, context, true, list, locals, error));
    }
    state.SetComplexityN(state.range(0));
}

void BM_ScriptFlat(benchmark::State& state) { Run(state, FlatScript()); }
void BM_ScriptNested(benchmark::State& state) { Run(state, NestedScript()); }
BENCHMARK(BM_ScriptFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptExponentLine)->RangeMultiplier(2)->Range(1 << 17, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
} // namespace

BENCHMARK_MAIN();
