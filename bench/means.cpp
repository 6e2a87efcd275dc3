// One-off proof of the mean: built only on request
// (`cmake --build build --target means`), never run by the tests.
//
// It takes the program's own mean_of() and compares what the stream writes
// for it with the exact answer, the cube root rounded to 6 significant digits
// with ties to the even digit, found here by integer arithmetic alone:
// 1. for every negative product within 32 bits, -1 down to -2^31, as -n 1 1,
//    and there also the cube root of the product taken in double and written
//    as it is, which is how those means were first computed;
// 2. for every perfect cube -k^3 beyond 2^53, as -k k k for k = 208064 up to
//    2^31 - 1, the cubes whose roots can be 6-digit ties.
// It prints the count of differences, the first few, and how long it took.
//
// Run it natively, and likewise with the project's other toolchains, under
// their emulators:
//   cmake --build build --target means && build/means

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "written.hpp"

// The program itself, its entry point renamed so that this one can stand.
#define main geomean_main
#include "../main.cpp"
#undef main

namespace {

// A unit of the 6th digit of a value with this decimal exponent.
double unit_of(int exponent)
{
    double unit = 1e-5;
    for (int i = 0; i < exponent; ++i) {
        unit *= 10;
    }
    return unit;
}

std::uint64_t cube(std::uint64_t v)
{
    return v * v * v;
}

// The exact answer for n <= 2^31, whose root is below 1291: with x its
// decimal exponent, q^3 = n * 10^(3(5-x)) is below 10^18, and 8q^3 below
// 2^63, so every comparison below is exact in 64 bits.
rounded exact_small(std::uint64_t n)
{
    int x = 0;
    std::uint64_t scale = 1000000000000000; // 10^(3(5-x))
    std::uint64_t next = 1000;              // 10^(3(x+1))
    while (n >= next) {
        ++x;
        next *= 1000;
        scale /= 1000;
    }
    const std::uint64_t q3 = n * scale;
    auto k = static_cast<std::uint64_t>(std::cbrt(static_cast<double>(q3)));
    while (cube(k) > q3) {
        --k;
    }
    while (cube(k + 1) <= q3) {
        ++k;
    }
    const std::uint64_t eight_q3 = 8 * q3;
    const std::uint64_t midpoint = cube(2 * k + 1);
    if (eight_q3 > midpoint || (eight_q3 == midpoint && k % 2 == 1)) {
        ++k;
    }
    return {k, x};
}

// The exact answer for a root k that is an integer of 6 to 10 digits.
rounded exact_integer(std::uint64_t k)
{
    int x = 5;
    std::uint64_t s = 1;
    while (k / s >= 1000000) {
        ++x;
        s *= 10;
    }
    std::uint64_t digits = k / s;
    const std::uint64_t twice_rest = 2 * (k % s);
    if (twice_rest > s || (twice_rest == s && digits % 2 == 1)) {
        ++digits;
    }
    return {digits, x};
}

struct tally {
    std::uint64_t checked = 0;
    std::uint64_t differ = 0;
    std::uint64_t first_differ = 0; // the cube root in double, where there is one
    std::vector<std::string> examples;
};

struct answers {
    double mean;
    rounded exact;
    bool has_first;
    double first;
};

// Checks `first` to `last` on every core. `check(i)` returns the program's
// mean, the exact answer and perhaps another mean to compare with it.
// Consecutive inputs mostly share the program's mean and the exact answer, so
// those are written out only when they change.
template <typename Check> tally over(std::int64_t first, std::int64_t last, Check check)
{
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::int64_t span = (last - first) / cores + 1;
    tally total;
    std::mutex lock;
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < cores; ++i) {
        const std::int64_t from = first + span * i;
        const std::int64_t to = std::min(last, from + span - 1);
        workers.emplace_back([&, from, to] {
            tally part;
            double last_mean = 0;
            std::string ours;
            rounded last_exact{0, 0};
            std::string theirs;
            for (std::int64_t input = from; input <= to; ++input) {
                const answers found = check(input);
                const double mean = found.mean;
                const rounded exact = found.exact;
                ++part.checked;
                // Nearer to the exact answer than 0.49 of its last digit, a mean
                // can only be written as it is; only the rest are written out.
                if (found.has_first &&
                    std::fabs(found.first - mean) >= 0.49 * unit_of(exact.exponent) &&
                    written(found.first) != text_of(exact)) {
                    ++part.first_differ;
                }
                if (std::memcmp(&mean, &last_mean, sizeof mean) == 0 &&
                    exact.digits == last_exact.digits && exact.exponent == last_exact.exponent) {
                    continue;
                }
                last_mean = mean;
                last_exact = exact;
                ours = written(mean);
                theirs = text_of(exact);
                if (ours != theirs) {
                    ++part.differ;
                    if (part.examples.size() < 10) {
                        part.examples.push_back(std::to_string(input) + ": " + ours + ", exactly " +
                                                theirs);
                    }
                }
            }
            const std::lock_guard<std::mutex> guard(lock);
            total.checked += part.checked;
            total.differ += part.differ;
            total.first_differ += part.first_differ;
            for (auto& example : part.examples) {
                if (total.examples.size() < 10) {
                    total.examples.push_back(example);
                }
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    return total;
}

void report(const char* what, const tally& found, std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %llu checked, %llu differ from the exact answer (%.0f s)\n", what,
                static_cast<unsigned long long>(found.checked),
                static_cast<unsigned long long>(found.differ), took.count());
    for (const auto& line : found.examples) {
        std::printf("  %s\n", line.c_str());
    }
}

} // namespace

int main()
{
    auto start = std::chrono::steady_clock::now();
    const tally products = over(1, 2147483648LL, [](std::int64_t n) {
        const auto a = static_cast<std::int32_t>(-n);
        return answers{mean_of(a, 1, 1), exact_small(static_cast<std::uint64_t>(n)), true,
                       std::cbrt(static_cast<double>(a))};
    });
    report("negative products -n 1 1, n = 1 to 2^31 (input n)", products, start);
    std::printf("  and the cube root in double, as first written: %llu differ from the exact "
                "answer\n",
                static_cast<unsigned long long>(products.first_differ));

    start = std::chrono::steady_clock::now();
    const tally cubes = over(208064, 2147483647, [](std::int64_t k) {
        const auto value = static_cast<std::int32_t>(k);
        return answers{mean_of(-value, value, value), exact_integer(static_cast<std::uint64_t>(k)),
                       false, 0};
    });
    report("perfect cubes -k k k, k = 208064 to 2^31 - 1 (input k)", cubes, start);
    return products.differ == 0 && products.first_differ == 0 && cubes.differ == 0 ? 0 : 1;
}
