// Speed of the action interpreter beside the system's Python 3 running the
// same programs. Each case runs its action list with RunActions and its twin
// in /usr/bin/python3 (timed inside Python, so process start is left out),
// by turns, several times; the ratio of each pair is taken and the median
// ratio is reported. A ratio below 1 means the interpreter is the faster.
//
// Cases:
//   counter      while go: i := i + 1; go := i < n   (1,000,000 passes)
//   counted      repeat n: a := a + 1; b := b + 2     (10,000,000 passes)
//   method call  while go: call the project method "Step" (i := i + 1);
//                go := i < n                            (300,000 passes)
//   string       while go: s := s + "x"; i := i + 1; go := i < n
//                                                       (50,000 passes)
//                Python's twin appends to a list and joins it once, the
//                idiomatic way: its own "s = s + 'x'" copies the whole
//                text on most passes once the allocator cannot grow it in
//                place (0.1 s at 60,000 passes, 52 s at 300,000 on this
//                kind of machine), which times the C library's allocator,
//                not Python. 50,000 passes keeps both twins below that.
//   short text   while go: t := a + b; i := i + 1; go := i < n
//                a new short text each pass             (300,000 passes)
// The Python twins run once at module level (global names) and once inside
// a function (fast locals); the interpreter must beat both.
//
// Options: --runs=N (pairs per case, default 7), --case=NAME (substring),
// --on-a-page (each list runs as a page's list, on a page form without a
// window, as an event handler of a page does).

#include "bench/bench_actions.h"
#include "bench/bench_support.h"
#include "model/globals.h"
#include "player/interpreter.h"
#include "player/page_form_base.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr double kTargetRatio = 1.0;  // the interpreter's time over Python's
const QString kPython = QStringLiteral("/usr/bin/python3");

// One case: builds its program (project variables and methods too), runs it
// and checks what it computed; gives the seconds taken, or a negative value
// on a wrong result.
struct TCase {
    const char* Name;
    int Passes;
    std::function<double(int)> Run;
    QString PythonBody;  // the loop, indented by one level, using i, n, go (s, step)
    QString PythonSetup; // names made before the loop
    QString PythonDefs;  // module-level names and functions
};

using TClock = std::chrono::steady_clock;

// the page the lists run on (--on-a-page); none by default
TPageFormBase* listPage = nullptr;

double timeList(TZxActions& list) {
    const auto start = TClock::now();
    RunActions(&list, listPage, nullptr, &list.Variables);
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// while ~go: ~i := ~i + 1; ~go := ~i < ~n
double runCounter(int passes) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    list.Variables.ArrayValue = {BenchVariable("i", vtInteger, 0), BenchVariable("n", vtInteger, passes),
                                 BenchVariable("go", vtBoolean, -1)};
    TZxAction loop = BenchCommand(ctWhileDo, "~go");
    loop.Actions1.Edit().Actions = {BenchCommand(ctAdd, "~i", "~i", "1"), BenchCommand(ctLess, "~go", "~i", "~n")};
    list.Actions = {loop};
    const double t = timeList(list);
    return list.Variables.ArrayValue[0]->IntValue == passes ? t : -1;
}

// repeat ~n: ~a := ~a + 1; ~b := ~b + 2
double runCounted(int passes) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    list.Variables.ArrayValue = {BenchVariable("n", vtInteger, passes), BenchVariable("a", vtInteger, 0),
                                 BenchVariable("b", vtInteger, 0)};
    TZxAction loop = BenchCommand(ctLoop, "~n");
    loop.Actions1.Edit().Actions = {BenchCommand(ctAdd, "~a", "~a", "1"), BenchCommand(ctAdd, "~b", "~b", "2")};
    list.Actions = {loop};
    const double t = timeList(list);
    return list.Variables.ArrayValue[1]->IntValue == passes && list.Variables.ArrayValue[2]->IntValue == 2 * passes
               ? t
               : -1;
}

// A project method "Step" adds one to the project variable i; the loop
// calls it and compares.
double runMethodCall(int passes) {
    Project.AppScriptType = apstNone;
    Project.Variables = {BenchVariable("i", vtInteger, 0), BenchVariable("n", vtInteger, passes)};
    Project.CustomMethods.ActionsGroup.clear();
    TZxActions step;
    step.StringParam = QStringLiteral("Step");
    step.Actions = {BenchCommand(ctAdd, "~~i", "~~i", "1")};
    Project.CustomMethods.ActionsGroup.push_back(std::move(step));
    TZxActions list;
    list.Variables.ArrayValue = {BenchVariable("go", vtBoolean, -1)};
    TZxAction loop = BenchCommand(ctWhileDo, "~go");
    loop.Actions1.Edit().Actions = {BenchCommand(ctCallCustomMethod, "Step"), BenchCommand(ctLess, "~go", "~~i", "~~n")};
    list.Actions = {loop};
    const double t = timeList(list);
    const bool ok = Project.Variables[0]->IntValue == passes;
    Project.Variables.clear();
    Project.CustomMethods.ActionsGroup.clear();
    return ok ? t : -1;
}

// while ~go: ~s := ~s + 'x'; ~i := ~i + 1; ~go := ~i < ~n
double runString(int passes) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    auto s = NewVariable("s", vtString);
    list.Variables.ArrayValue = {BenchVariable("i", vtInteger, 0), BenchVariable("n", vtInteger, passes),
                                 BenchVariable("go", vtBoolean, -1), s};
    TZxAction loop = BenchCommand(ctWhileDo, "~go");
    loop.Actions1.Edit().Actions = {BenchCommand(ctAdd, "~s", "~s", "x"), BenchCommand(ctAdd, "~i", "~i", "1"),
                             BenchCommand(ctLess, "~go", "~i", "~n")};
    list.Actions = {loop};
    const double t = timeList(list);
    return s->StringValue.size() == passes ? t : -1;
}

// while ~go: ~t := ~a + ~b; ~i := ~i + 1; ~go := ~i < ~n  (a new short text each pass)
double runShortString(int passes) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    auto a = NewVariable("a", vtString), b = NewVariable("b", vtString), t = NewVariable("t", vtString);
    a->StringValue = QStringLiteral("order ");
    b->StringValue = QStringLiteral("number");
    list.Variables.ArrayValue = {BenchVariable("i", vtInteger, 0), BenchVariable("n", vtInteger, passes),
                                 BenchVariable("go", vtBoolean, -1), a, b, t};
    TZxAction loop = BenchCommand(ctWhileDo, "~go");
    loop.Actions1.Edit().Actions = {BenchCommand(ctAdd, "~t", "~a", "~b"), BenchCommand(ctAdd, "~i", "~i", "1"),
                             BenchCommand(ctLess, "~go", "~i", "~n")};
    list.Actions = {loop};
    const double time = timeList(list);
    return t->StringValue == QStringLiteral("order number") && list.Variables.ArrayValue[0]->IntValue == passes
               ? time
               : -1;
}

const std::vector<TCase>& cases() {
    static const std::vector<TCase> all = {
        {"counter", 1000000, runCounter, QStringLiteral(" while go:\n  i=i+1\n  go=i<n\n"),
         QStringLiteral("i=0\nn=%1\ngo=True\n"), {}},
        {"counted", 10000000, runCounted, QStringLiteral(" for _ in range(n):\n  a=a+1\n  b=b+2\n"),
         QStringLiteral("a=0\nb=0\nn=%1\n"), {}},
        {"method call", 300000, runMethodCall, QStringLiteral(" while go:\n  step()\n  go=i<n\n"),
         QStringLiteral("go=True\n"), QStringLiteral("i=0\nn=%1\ndef step():\n global i\n i=i+1\n")},
        {"string", 50000, runString,
         QStringLiteral(" while go:\n  parts.append('x')\n  i=i+1\n  go=i<n\n s=''.join(parts)\n"),
         QStringLiteral("parts=[]\ni=0\nn=%1\ngo=True\n"), {}},
        {"short text", 300000, runShortString, QStringLiteral(" while go:\n  t=a+b\n  i=i+1\n  go=i<n\n"),
         QStringLiteral("a='order '\nb='number'\nt=''\ni=0\nn=%1\ngo=True\n"), {}},
    };
    return all;
}

// The Python twin of a case, at module level or inside a function; prints
// its own time.
QString pythonScript(const TCase& c, bool inFunction) {
    const QString setup = c.PythonSetup.contains(QStringLiteral("%1")) ? c.PythonSetup.arg(c.Passes) : c.PythonSetup;
    const QString defs = c.PythonDefs.contains(QStringLiteral("%1")) ? c.PythonDefs.arg(c.Passes) : c.PythonDefs;
    QString body = c.PythonBody;
    if (inFunction) {
        QString indented;
        for (const QString& line : setup.split(u'\n', Qt::SkipEmptyParts)) indented += u' ' + line + u'\n';
        return QStringLiteral("import time\n") + defs + QStringLiteral("def run():\n") + indented + body +
               QStringLiteral("t0_=time.perf_counter()\nrun()\nprint(time.perf_counter()-t0_)\n");
    }
    // at module level: the loop body is dedented by one space
    body.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    body.remove(0, 1);
    return QStringLiteral("import time\n") + defs + setup + QStringLiteral("t0_=time.perf_counter()\n") + body +
           QStringLiteral("print(time.perf_counter()-t0_)\n");
}

// Seconds Python took for the loop, or a negative value when it did not run.
double runPython(const QString& script) {
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), script});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    bool ok = false;
    const double seconds = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

struct TResult {
    std::string Label;
    double Ratio;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 7;
    std::string only;
    bool onAPage = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--case=", 7) == 0) only = argv[i] + 7;
        else if (std::strcmp(argv[i], "--on-a-page") == 0) onAPage = true;
    }
    TPageFormBase page;
    if (onAPage) {
        page.InitForm(QStringLiteral("Bench"));
        listPage = &page;
    }

    std::printf("%-12s %8s %12s %12s %12s %9s %9s\n", "case", "passes", "actions ms", "python ms", "python fn ms",
                "x python", "x py fn");
    std::vector<TResult> results;
    bool failed = false;
    for (const TCase& c : cases()) {
        if (!only.empty() && std::string(c.Name).find(only) == std::string::npos) continue;
        const QString top = pythonScript(c, false), inFunction = pythonScript(c, true);
        c.Run(c.Passes);  // warm up
        std::vector<double> ours, python, pythonFn, ratioTop, ratioFn;
        for (int r = 0; r < runs; ++r) {
            // by turns, so that each pair sees the same load
            const double a = c.Run(c.Passes);
            const double b = runPython(top);
            const double d = runPython(inFunction);
            if (a < 0 || b < 0 || d < 0) {
                std::printf("%s: %s\n", c.Name, a < 0 ? "the actions computed a wrong result" : "python3 did not run");
                failed = true;
                break;
            }
            ours.push_back(a);
            python.push_back(b);
            pythonFn.push_back(d);
            ratioTop.push_back(a / b);
            ratioFn.push_back(a / d);
        }
        if (ours.empty()) continue;
        std::printf("%-12s %8d %12.1f %12.1f %12.1f %9.2f %9.2f\n", c.Name, c.Passes, MedianOf(ours) * 1e3,
                    MedianOf(python) * 1e3, MedianOf(pythonFn) * 1e3, MedianOf(ratioTop), MedianOf(ratioFn));
        const std::string name = std::string(c.Name) + (onAPage ? " on a page" : "");
        results.push_back({name + " / python top level", MedianOf(ratioTop)});
        results.push_back({name + " / python in a function", MedianOf(ratioFn)});
    }
    std::printf("\nmedian of %d paired runs; below 1 the actions are faster\n", runs);
    for (const TResult& r : results)
        std::printf("%-50s %6.2fx (target: below %.1fx): %s\n", r.Label.c_str(), r.Ratio, kTargetRatio,
                    r.Ratio < kTargetRatio ? "met" : "NOT MET");
    return failed ? 1 : 0;
}
