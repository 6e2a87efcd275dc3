// One-off proof for the computation of the mean; built only on request
// (`cmake --build build --target means`), never run by the tests.
//
// 1. For every negative product within 32 bits, -1 down to -2^31, compares
//    the mean as the program writes it, the cube root taken in long double,
//    with the cube root of the product in double. It counts the roots whose
//    bits differ and the written texts that differ, and shows the first few.
// 2. For every perfect cube -k^3 beyond 2^53 as the program forms it from
//    -k, k and k (k = 208064 up to 2^31 - 1), counts the means that are not
//    exactly -k.
//
// The text is written by a standard stream in its default form, as the
// program writes it to std::cout.
//
// Build and run natively, and likewise with the project's other toolchains
// (for Windows, i686-w64-mingw32-g++-posix -static, run under wine):
//   cmake --build build --target means && build/means

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string written(double mean)
{
    thread_local std::ostringstream out;
    out.str("");
    out << mean;
    return out.str();
}

double prescribed(std::int32_t product)
{
    return std::cbrt(static_cast<double>(product));
}

double computed(std::int64_t ab, std::int32_t c)
{
    return static_cast<double>(std::cbrt(static_cast<long double>(ab) * c));
}

struct tally {
    std::uint64_t checked = 0;
    std::uint64_t roots_differ = 0;
    std::uint64_t texts_differ = 0;
    std::vector<std::string> examples;
};

// Splits [first, last] into one slice per core and adds up what each finds.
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
            for (std::int64_t n = from; n <= to; ++n) {
                check(n, part);
            }
            const std::lock_guard<std::mutex> guard(lock);
            total.checked += part.checked;
            total.roots_differ += part.roots_differ;
            total.texts_differ += part.texts_differ;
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

void example(tally& part, const std::string& line)
{
    if (part.examples.size() < 10) {
        part.examples.push_back(line);
    }
}

} // namespace

int main()
{
    const tally products = over(-2147483648LL, -1, [](std::int64_t n, tally& part) {
        const auto product = static_cast<std::int32_t>(n);
        ++part.checked;
        // The program forms a product within 32 bits as (a * b) * c with
        // c = 1 among others; any split gives the same long double.
        const double ours = computed(product, 1);
        const double theirs = prescribed(product);
        if (std::memcmp(&ours, &theirs, sizeof ours) == 0) {
            return;
        }
        ++part.roots_differ;
        const std::string a = written(ours);
        const std::string b = written(theirs);
        if (a != b) {
            ++part.texts_differ;
            example(part, std::to_string(product) + ": " + a + " against " + b);
        }
    });
    std::printf("negative 32-bit products: %llu checked, %llu roots differ in their bits, "
                "%llu written means differ\n",
                static_cast<unsigned long long>(products.checked),
                static_cast<unsigned long long>(products.roots_differ),
                static_cast<unsigned long long>(products.texts_differ));
    for (const auto& line : products.examples) {
        std::printf("  %s\n", line.c_str());
    }

    const tally cubes = over(208064, 2147483647, [](std::int64_t k, tally& part) {
        ++part.checked;
        const auto value = static_cast<std::int32_t>(k);
        const double mean = computed(-k * k, value);
        const double root = -static_cast<double>(k);
        if (std::memcmp(&mean, &root, sizeof mean) != 0) {
            ++part.texts_differ;
            example(part, "-" + std::to_string(k) + " " + std::to_string(k) + " " +
                              std::to_string(k) + ": " + written(mean));
        }
    });
    std::printf("perfect cubes -k^3, k = 208064 to 2147483647: %llu checked, %llu means are "
                "not -k\n",
                static_cast<unsigned long long>(cubes.checked),
                static_cast<unsigned long long>(cubes.texts_differ));
    for (const auto& line : cubes.examples) {
        std::printf("  %s\n", line.c_str());
    }
    return 0;
}
