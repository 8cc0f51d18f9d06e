#include "catalogue/random_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/method_rows.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

namespace {
const std::array<TMethodRows, 2> kMethods = {{
    {"RandomInteger", {"vior:~~Arg1(ResultInteger)", "ior:~~Arg2(RangeInteger)"}},
    {"RandomFloat", {"vfor:~~Arg1(ResultFloat(0<=X<1))"}},
}};

uint64_t ClockSeed() {
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const auto thread = static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    return ticks ^ (uint64_t{device()} << 32 | device()) ^ (thread * 0x9E3779B97F4A7C15ull);
}

std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator(ClockSeed());
    return generator;
}
} // namespace

int32_t DrawRandomInteger(int32_t range) {
    if (range == 0) return 0;
    const int64_t span = range < 0 ? -int64_t{range} : int64_t{range};
    const int64_t value = std::uniform_int_distribution<int64_t>(0, span - 1)(Generator());
    return static_cast<int32_t>(range < 0 ? -value : value);
}

double DrawRandomFloat() {
    // the top 53 bits as the fraction: never 1, whatever the rounding
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SetRandomSeed(uint64_t seed) { Generator().seed(seed); }

void RandomGetMethodNames(QStringList& list, bool) {
    AppendMethodNames(list, kMethods);
}

void RandomGetMethodArguments(QStringList& rows, const QString& methodName, bool) {
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    AppendMethodRows(rows, *method);
}

void RandomExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool) {
    TVariable* slot0 = MethodSlot(args, count, 0);
    if (methodName == u"RandomInteger") {
        int32_t range = 0;
        if (count >= 2 && GetIntegerArgument(MethodSlot(args, count, 1), range))
            SetIntegerResult(slot0, DrawRandomInteger(range));
    } else if (methodName == u"RandomFloat") {
        SetFloatResult(slot0, DrawRandomFloat());
    }
}
