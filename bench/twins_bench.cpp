// Built players end to end beside twins in the system's Python 3 and in Lua
// 5.4 that do the same work and give the same result. Each case is a
// project whose start actions run the work, write the result with the
// "IniFileWrite" method and exit; the project is built with the project's own
// writer into a copy of the executable, which is started as a process, so
// its time includes loading the program and the project. The twins print
// their result. Times are the CPU time (user and system) of each process;
// the three run by turns, and the medians of the ratios of each round are
// reported.
//
// Cases:
//   start-up      the start actions only exit          (python3 -c pass)
//   counted loop  repeat n: a := a + 1; b := b + 2     (10,000,000 passes)
//   while loop    while go: i := i + 1; go := i < n    (1,000,000 passes)
//   string        repeat n: s := s + "x"               (300,000 passes)
//   method call   repeat n: call the project method "Step" (i := i + 1)
//                                                       (300,000 passes)
//   mixed body    repeat n: i := i + 1; t := IntToStr(i); String.Length(k, t);
//                 big := k > 5; if big then c := c + 1  (300,000 passes)
// The mixed body leaves the loops' flat layout: a conversion, a call of a
// built-in object's method and a branch inside the loop.
// The Python twins run inside a function (fast locals, as the list's own
// variables are); the string twin appends to a list and joins it once, the
// idiomatic way (its "s = s + 'x'" times the C library's allocator).
//
// Options: --runs=N (rounds, default 7), --case=NAME (substring),
// --keep=DIR (the built players are kept there, for a profiler),
// --program=PATH (the executable the players are copied from, to compare
// another build; the one built beside this program by default).

#include "bench/bench_actions.h"
#include "bench/bench_support.h"
#include "catalogue/method_kinds.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/project_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
const char* const kPython = "/usr/bin/python3";
const char* const kLua = "/usr/bin/lua5.4";

// repeat ~n: body
TZxAction repeat(std::vector<TZxAction> body) {
    TZxAction loop = BenchCommand(ctLoop, QStringLiteral("~n"), QStringLiteral("~"));
    for (TZxAction& a : body) loop.Actions1.Edit().Actions.push_back(std::move(a));
    return loop;
}

// Writes the value of the variable named (an integer or a text) into the
// ini file under [Result] Value.
TZxAction writeResult(const QString& iniFile, const QString& name, bool text) {
    TZxAction a = BenchCommand(ctCallMethod, {}, QStringLiteral("IniFileWrite"));
    a.OptionInt = mkFileAndDir;
    a.Param3 = iniFile + QStringLiteral("\r\nResult\r\nValue\r\n") +
               (text ? name + QStringLiteral("\r\n") : QStringLiteral("~\r\n") + name + QStringLiteral("\r\n"));
    return a;
}

void startActions(std::vector<TZxAction> actions, std::vector<PVariable> variables) {
    Project.OnStartActions.Actions.clear();
    for (TZxAction& a : actions) Project.OnStartActions.Actions.push_back(std::move(a));
    Project.OnStartActions.Actions.push_back(BenchCommand(ctExit, {}));
    Project.OnStartActions.Variables.ArrayValue = std::move(variables);
}

void buildStartUp(int, const QString& ini) {
    auto v = BenchVariable(QStringLiteral("v"), vtInteger, 1);
    startActions({writeResult(ini, QStringLiteral("~v"), false)}, {v});
}

void buildCounted(int passes, const QString& ini) {
    startActions({repeat({BenchCommand(ctAdd, "~a", "~a", "1"), BenchCommand(ctAdd, "~b", "~b", "2")}),
                  BenchCommand(ctAdd, "~c", "~a", "~b"), writeResult(ini, QStringLiteral("~c"), false)},
                 {BenchVariable("n", vtInteger, passes), BenchVariable("a", vtInteger), BenchVariable("b", vtInteger),
                  BenchVariable("c", vtInteger)});
}

void buildWhile(int passes, const QString& ini) {
    TZxAction loop = BenchCommand(ctWhileDo, "~go");
    loop.Actions1.Edit().Actions = {BenchCommand(ctAdd, "~i", "~i", "1"), BenchCommand(ctLess, "~go", "~i", "~n")};
    startActions({loop, writeResult(ini, QStringLiteral("~i"), false)},
                 {BenchVariable("i", vtInteger), BenchVariable("n", vtInteger, passes), BenchVariable("go", vtBoolean, -1)});
}

void buildString(int passes, const QString& ini) {
    startActions({repeat({BenchCommand(ctAdd, "~s", "~s", "x")}), writeResult(ini, QStringLiteral("~s"), true)},
                 {BenchVariable("n", vtInteger, passes), NewVariable("s", vtString)});
}

void buildMixed(int passes, const QString& ini) {
    TZxAction length = BenchCommand(ctCallMethod, {}, QStringLiteral("Length"), QStringLiteral("~k\r\n~t\r\n"));
    length.OptionInt = mkString;
    TZxAction branch = BenchCommand(ctIfThenElse, "~big");
    branch.OptionInt = -1;
    branch.Actions1.Edit().Actions = {BenchCommand(ctAdd, "~c", "~c", "1")};
    startActions({repeat({BenchCommand(ctAdd, "~i", "~i", "1"), BenchCommand(ctIntToStr, "~t", "~i"), length,
                          BenchCommand(ctGreater, "~big", "~k", "5"), branch}),
                  writeResult(ini, QStringLiteral("~c"), false)},
                 {BenchVariable("n", vtInteger, passes), BenchVariable("i", vtInteger), NewVariable("t", vtString),
                  BenchVariable("k", vtInteger), BenchVariable("big", vtBoolean), BenchVariable("c", vtInteger)});
}

void buildMethodCall(int passes, const QString& ini) {
    Project.Variables = {BenchVariable("i", vtInteger)};
    TZxActions step;
    step.StringParam = QStringLiteral("Step");
    step.Actions = {BenchCommand(ctAdd, "~~i", "~~i", "1")};
    Project.CustomMethods.ActionsGroup.push_back(std::move(step));
    startActions({repeat({BenchCommand(ctCallCustomMethod, "Step")}), writeResult(ini, QStringLiteral("~~i"), false)},
                 {BenchVariable("n", vtInteger, passes)});
}
} // namespace

namespace {
struct TCase {
    const char* Name;
    int Passes;
    // fills the project's start actions, which write their result into the ini file
    void (*Build)(int passes, const QString& iniFile);
    const char* Python;  // %1: the passes; prints the result
    const char* Lua;     // %1: the passes; prints the result
    double PythonTarget; // the player's CPU time over Python's, at most
    double LuaTarget;    // over Lua's, at most; 0: none
    long long (*Expected)(int passes);
};

long long one(int) { return 1; }
long long counted(int n) { return 3LL * n; }
long long same(int n) { return n; }
// the numbers 1..n of more than five digits
long long longNumbers(int n) { return n >= 100000 ? n - 99999LL : 0; }

const std::vector<TCase>& cases() {
    static const std::vector<TCase> all = {
        {"start-up", 0, buildStartUp, "pass\nprint(1)\n", "print(1)\n", 1.5, 0, one},
        {"counted loop", 10000000, buildCounted,
         "def run():\n a=0\n b=0\n for _ in range(%1):\n  a=a+1\n  b=b+2\n print(a+b)\nrun()\n",
         "local a,b=0,0\nfor _=1,%1 do a=a+1 b=b+2 end\nprint(a+b)\n", 0.8, 3.0, counted},
        {"while loop", 1000000, buildWhile,
         "def run():\n i=0\n n=%1\n go=True\n while go:\n  i=i+1\n  go=i<n\n print(i)\nrun()\n",
         "local i,n,go=0,%1,true\nwhile go do i=i+1 go=i<n end\nprint(i)\n", 0.8, 3.0, same},
        {"string", 300000, buildString,
         "def run():\n parts=[]\n for _ in range(%1):\n  parts.append('x')\n s=''.join(parts)\n print(len(s))\nrun()\n",
         "local parts={}\nfor k=1,%1 do parts[k]='x' end\nlocal s=table.concat(parts)\nprint(#s)\n", 0.8, 0, same},
        {"method call", 300000, buildMethodCall,
         "i=0\ndef step():\n global i\n i=i+1\ndef run():\n for _ in range(%1):\n  step()\n print(i)\nrun()\n",
         "i=0\nlocal function step() i=i+1 end\nfor _=1,%1 do step() end\nprint(i)\n", 0.8, 0, same},
        {"mixed body", 300000, buildMixed,
         "def run():\n c=0\n for i in range(1,%1+1):\n  t=str(i)\n  if len(t)>5:\n   c=c+1\n print(c)\nrun()\n",
         "local c=0\nfor i=1,%1 do local t=tostring(i) if #t>5 then c=c+1 end end\nprint(c)\n", 0.8, 3.0, longNumbers},
    };
    return all;
}

struct TRun {
    double Cpu = -1;  // seconds of user and system time; negative when it failed
    QByteArray Out;   // what it printed
};

// Runs the program to its end and measures its CPU time.
TRun run(const std::vector<std::string>& argv) {
    TRun result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.Out.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    result.Cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

// The player built for the case, or empty on failure.
QString buildPlayer(const TCase& c, const QTemporaryDir& dir, const QString& ini, const QString& program) {
    NewProject(false, false, apstNone, 0);
    Project.AppScriptType = apstNone;
    c.Build(c.Passes, ini);
    const QString exe = dir.filePath(QStringLiteral("Twin%1.exe").arg(&c - cases().data()));
    if (!QFile::copy(program, exe)) return {};
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    if (!AppendProjectToExe(exe, QString())) return {};
    NewProject(false, false, apstNone, 0);
    return exe;
}

// The value the player wrote: the number, or the length of a text of "x".
long long playerResult(const QString& ini) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        if (!line.startsWith("Value=")) continue;
        const QByteArray value = line.mid(6);
        if (!value.isEmpty() && value.count('x') == value.size()) return value.size();
        bool ok = false;
        const long long n = value.toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

std::string loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "?";
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? (parts[0] + ' ' + parts[1] + ' ' + parts[2]).toStdString() : "?";
}

struct TVerdict {
    std::string Label;
    double Ratio;
    double Target;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 7;
    std::string only;
    QString keep, program = QStringLiteral(QUELL_EXE_PATH);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--case=", 7) == 0) only = argv[i] + 7;
        else if (std::strncmp(argv[i], "--keep=", 7) == 0) keep = QString::fromLocal8Bit(argv[i] + 7);
        else if (std::strncmp(argv[i], "--program=", 10) == 0) program = QString::fromLocal8Bit(argv[i] + 10);
    }
    const bool haveLua = access(kLua, X_OK) == 0;
    if (!haveLua) std::printf("%s is not installed: the Lua twins are left out (scripts/setup installs it)\n", kLua);
    if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
    if (!keep.isEmpty()) QDir().mkpath(keep);
    QTemporaryDir dir(keep.isEmpty() ? QDir::tempPath() + QStringLiteral("/twins-XXXXXX") : keep + QStringLiteral("/twins-XXXXXX"));
    dir.setAutoRemove(keep.isEmpty());
    // the built players run without a window and answer any box at once
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUELLARIUM_AUTO_DIALOGS", "1");

    std::printf("machine load: %s\n", loadAverage().c_str());
    std::printf("%-13s %9s %11s %11s %11s %9s %9s\n", "case", "passes", "player ms", "python ms", "lua ms",
                "x python", "x lua");
    std::vector<TVerdict> verdicts;
    bool failed = false;
    for (const TCase& c : cases()) {
        if (!only.empty() && std::string(c.Name).find(only) == std::string::npos) continue;
        const QString ini = dir.filePath(QStringLiteral("result.ini"));
        const QString exe = buildPlayer(c, dir, ini, program);
        if (exe.isEmpty()) {
            std::printf("%s: the player could not be built\n", c.Name);
            failed = true;
            continue;
        }
        const auto script = [&](const char* text) {
            QString t = QString::fromLatin1(text);
            return (t.contains(QStringLiteral("%1")) ? t.arg(c.Passes) : t).toStdString();
        };
        const std::string python = script(c.Python), lua = script(c.Lua);
        const long long expected = c.Expected(c.Passes);
        std::vector<double> ours, py, lu, ratioPy, ratioLua;
        for (int r = -1; r < runs; ++r) {  // round -1 warms the caches and checks the results
            QFile::remove(ini);
            const TRun a = run({exe.toStdString()});
            const TRun b = run({kPython, "-c", python});
            const TRun d = haveLua ? run({kLua, "-e", lua}) : TRun{0, QByteArray::number(expected)};
            const long long got = playerResult(ini);
            if (a.Cpu < 0 || b.Cpu < 0 || d.Cpu < 0 || got != expected || b.Out.trimmed().toLongLong() != expected ||
                d.Out.trimmed().toLongLong() != expected) {
                std::printf("%s: a wrong result or a failed run (player %lld, python \"%s\", lua \"%s\", expected %lld)\n",
                            c.Name, got, b.Out.trimmed().constData(), d.Out.trimmed().constData(), expected);
                failed = true;
                break;
            }
            if (r < 0) continue;
            ours.push_back(a.Cpu);
            py.push_back(b.Cpu);
            ratioPy.push_back(a.Cpu / b.Cpu);
            if (haveLua) {
                lu.push_back(d.Cpu);
                ratioLua.push_back(a.Cpu / d.Cpu);
            }
        }
        if (ours.empty()) continue;
        std::printf("%-13s %9d %11.1f %11.1f %11.1f %9.2f %9.2f\n", c.Name, c.Passes, MedianOf(ours) * 1e3,
                    MedianOf(py) * 1e3, haveLua ? MedianOf(lu) * 1e3 : 0.0, MedianOf(ratioPy),
                    haveLua ? MedianOf(ratioLua) : 0.0);
        verdicts.push_back({std::string(c.Name) + " / python3", MedianOf(ratioPy), c.PythonTarget});
        if (haveLua && c.LuaTarget > 0) verdicts.push_back({std::string(c.Name) + " / lua5.4", MedianOf(ratioLua), c.LuaTarget});
    }
    std::printf("\nCPU time of each process, medians of %d rounds (machine load now: %s)\n", runs, loadAverage().c_str());
    for (const TVerdict& v : verdicts)
        std::printf("%-34s %6.2fx (target: at most %.1fx): %s\n", v.Label.c_str(), v.Ratio, v.Target,
                    v.Ratio <= v.Target ? "met" : "NOT MET");
    return failed ? 1 : 0;
}
