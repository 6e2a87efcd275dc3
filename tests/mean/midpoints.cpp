// The check of every rounding boundary of the mean, on one core and with no
// integer wider than 64 bits, so that it builds and runs on every target.
// `midpoints X` checks the roots of decimal exponent X alone, and without an
// argument it checks them all. The builds configured with
// GEOMEAN_CHECK_MEAN=ON run it as the CTest tests `midpoints-0` to
// `midpoints-9`, labelled `mean`, one for each exponent, so that CTest can
// spread it over the cores.
//
// For every decimal exponent x of a root from 10^0 up to 2^31, and every
// 6-digit midpoint h = k + 1/2 (k from 10^5 to 10^6 - 1), the root h * s with
// s = 10^(x-5) is where the answer changes from k * s to (k + 1) * s. Its
// cube n_h is a fraction below x = 6 and an integer T^3 from x = 6 on, with
// T = h * s. six_digits() is given the integer just below n_h, the integer
// just above it, and n_h itself where it is an integer, as the program gives
// them to it: n modulo 2^64, and the root from std::cbrt of n in double. That
// double is n rounded, and also n rounded and then moved 3 units of its last
// place down and up, farther from n than the program's own product, rounded
// at most three times, can be.
//
// The expected answer follows from the construction: k below the midpoint,
// k + 1 above it, the even one of the two at a tie. Below x = 5 an integer
// may lie beyond the next midpoint too, as roots of small integers lie far
// apart; it is then checked at the midpoint beside which it does lie.
//
// It prints the count of integers and of calls, the differences from the
// expected answer (the first few written out) and its time, and exits with 1
// on a difference, or with 2 on an argument that is not an exponent.

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "written.hpp"

// The program itself, its entry point renamed so that this one can stand.
#define main geomean_main
#include "../../main.cpp"
#undef main

namespace {

constexpr std::uint64_t first_k = 100000;
constexpr std::uint64_t last_k = 999999;

// floor(n_h) for an exponent x <= 5, where n_h = (2k+1)^3 / (8 * 10^(3(5-x)))
// and (2k+1)^3 < 8 * 10^18 fits in 64 bits. Never an integer: (2k+1)^3 is odd.
std::uint64_t floor_of_cube(std::size_t x, std::uint64_t k)
{
    const std::uint64_t twice_h = 2 * k + 1;
    return twice_h * twice_h * twice_h / (8 * tens[3 * (5 - x)]);
}

bool identical(double one, double other)
{
    return std::memcmp(&one, &other, sizeof one) == 0;
}

struct sweep {
    std::uint64_t integers = 0;
    std::uint64_t calls = 0;
    std::uint64_t differ = 0;
    std::vector<std::string> examples;
    // The last answer whose text was checked, and the double that gave it.
    rounded checked{0, 0};
    double checked_as = 0;

    // Gives six_digits() the integer n beside the midpoint of k at exponent
    // x as `n_mod` and `approximate`, and checks its answer against `expected`.
    void check(std::size_t x, std::uint64_t k, const char* side, std::uint64_t n_mod,
               double approximate, rounded expected)
    {
        ++integers;
        double low = approximate;
        double high = approximate;
        for (int i = 0; i < 3; ++i) {
            low = std::nextafter(low, 0.0);
            high = std::nextafter(high, 2 * high);
        }
        bool same = true;
        const double answer = six_digits(std::cbrt(approximate), n_mod);
        for (const double other : {low, high}) {
            same = identical(six_digits(std::cbrt(other), n_mod), answer) && same;
        }
        calls += 3;
        // Formatting costs more than the rest; a double already seen to be
        // written as this answer is not written again.
        if (same && expected.digits == checked.digits && expected.exponent == checked.exponent &&
            identical(answer, checked_as)) {
            return;
        }
        const std::string ours = written(-answer);
        const std::string theirs = text_of(expected);
        if (same && ours == theirs) {
            checked = expected;
            checked_as = answer;
            return;
        }
        ++differ;
        if (examples.size() < 10) {
            examples.push_back(
                "x = " + std::to_string(x) + ", k = " + std::to_string(k) + ", n " + side + ": " +
                ours + (same ? "" : " (or another, as n's double moves)") + ", expected " + theirs);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::size_t first_x = 0;
    std::size_t last_x = 9;
    if (argc > 1) {
        const std::string only = argv[1];
        if (argc > 2 || only.size() != 1 || only[0] < '0' || only[0] > '9') {
            std::fprintf(stderr, "usage: midpoints [EXPONENT], EXPONENT from 0 to 9\n");
            return 2;
        }
        first_x = last_x = static_cast<std::size_t>(only[0] - '0');
    }
    const auto start = std::chrono::steady_clock::now();
    sweep found;
    for (std::size_t x = first_x; x <= last_x; ++x) {
        const int exponent = static_cast<int>(x);
        for (std::uint64_t k = first_k; k <= last_k; ++k) {
            const rounded below{k, exponent};
            const rounded above{k + 1, exponent};
            const rounded tie{k + k % 2, exponent};
            if (x <= 5) {
                // The integers beside the midpoint, each checked here only where
                // it lies between this midpoint and the one beside it.
                const std::uint64_t lower = floor_of_cube(x, k);
                const std::uint64_t upper = lower + 1;
                const bool has_previous = x > 0 || k > first_k;
                const std::uint64_t previous = !has_previous ? 0
                                               : k > first_k ? floor_of_cube(x, k - 1)
                                                             : floor_of_cube(x - 1, last_k);
                const bool lower_checked = lower > previous && lower > 0;
                bool upper_checked = true;
                if (x < 5) {
                    const std::uint64_t next =
                        k < last_k ? floor_of_cube(x, k + 1) : floor_of_cube(x + 1, first_k);
                    upper_checked = upper <= next;
                }
                if (lower_checked) {
                    found.check(x, k, "just below", lower, static_cast<double>(lower), below);
                }
                if (upper_checked) {
                    found.check(x, k, "just above", upper, static_cast<double>(upper), above);
                }
                continue;
            }
            // T = h * s = (2k+1) * 5 * 10^(x-6), and the product's double is
            // formed from T * T and T, as the program forms it from ab and c.
            const std::uint64_t t = (2 * k + 1) * 5 * tens[x - 6];
            if (t >= (std::uint64_t{1} << 31U)) {
                break; // beyond the largest root, 2^31
            }
            const std::uint64_t cube = t * t * t; // modulo 2^64
            const double approximate = static_cast<double>(t * t) * static_cast<double>(t);
            found.check(x, k, "just below", cube - 1, approximate, below);
            found.check(x, k, "on the tie", cube, approximate, tie);
            found.check(x, k, "just above", cube + 1, approximate, above);
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::string which =
        first_x == last_x ? "exponent " + std::to_string(first_x) : "exponents 0 to 9";
    std::printf("midpoints (%s): %llu integers beside every 6-digit midpoint, %llu calls, %llu "
                "differ from the expected answer (%.1f s)\n",
                which.c_str(), static_cast<unsigned long long>(found.integers),
                static_cast<unsigned long long>(found.calls),
                static_cast<unsigned long long>(found.differ), took.count());
    for (const auto& line : found.examples) {
        std::printf("  %s\n", line.c_str());
    }
    return found.differ == 0 ? 0 : 1;
}
