// geomean: asks for three integers a, b and c and answers on one line with
// their geometric mean when the product is negative, or with the three values
// in descending order when one of them is zero.

#include <array>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>

// The magnitude of v, exact for every 32-bit value, -2^31 included.
static std::uint64_t magnitude(std::int32_t v)
{
    const auto bits = static_cast<std::uint64_t>(v); // 2^64 + v when negative
    return v < 0 ? std::uint64_t{0} - bits : bits;
}

// The proof below holds only for IEEE binary64: a 53-bit significand.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "six_digits() rounds the mean exactly only where double is IEEE binary64");

// 10^0 to 10^15, each exact both as an integer and as a double.
static constexpr std::array<std::uint64_t, 16> tens = [] {
    std::array<std::uint64_t, 16> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The real cube root of n, 1 <= n <= 2^93, rounded to 6 significant digits
// with a tie to the even digit, as a double that the stream's default form
// writes with exactly those digits. `n_mod` is n modulo 2^64, and `t` is the
// root as std::cbrt gives it from n in double.
//
// Assumed: double is IEEE binary64 (the static_assert above), in the
// round-to-nearest mode that every ABI starts in and nothing here changes;
// an x87 unit, where there is one, rounds to 53 or 64 bits, as every ABI
// sets it (-mpc32 would break this); and std::cbrt is within a relative
// 2^-46 of the root of its argument (every libm is within a few 2^-53).
//
// The error of `q`. On its way to std::cbrt, n is rounded at most three
// times, each within a relative 2^-52: ab to double; the product, in an x87
// register of 64 bits or straight to double; that register to double as it
// is passed. The root of a value off by a small relative e is off by less
// than e/2, so `t` is within a relative 2^-51 + 2^-46 of the root, and `q`,
// two roundings later, within a relative 2^-45. As q < 10^6, its error is
// below 10^6 * 2^-45 < 3e-8.
//
// The answer. With `x` the root's decimal exponent (0 to 9, as the root lies
// in [1, 2^31]) and s = 10^(x-5) = 10^up / 10^down, the exact q = root / s
// lies in [10^5, 10^6), and the answer is q rounded to an integer `m`, times
// s. With `k` = floor(q), m is k or k + 1, as q lies below or above the
// midpoint `h` = k + 1/2.
//
// Far from h: where `q` lies at least `w` = 1e-7 from h, the exact q lies on
// the same side, since the error is below 3e-8 < w. Where q lies within the
// error of an integer, `k` may be one off; h is then half a unit from q, on
// the side that gives the same m.
//
// Near h: the exact q lies within w + 3e-8 < 2w of h, and the sign of
// n - h^3 s^3 decides exactly. Times 8 * 10^(3 down), it is left - right, with
// `left` = 8n * 10^(3 down) and `right` = `twice_h`^3 * 10^(3 up), where
// twice_h = 2h = 2k + 1, both formed modulo 2^64. Their true difference is
// 8 * 10^(3 up) * (q^3 - h^3), and |q^3 - h^3| < 2w * 3 * 10^12, as
// q, h < 10^6; with up <= 4,
// |left - right| < 8 * 10^12 * 3 * 10^12 * 2w = 4.8e18 < 2^63. So
// `difference`, left - right modulo 2^64, is 0 on an exact tie (which only a
// perfect cube can give), and otherwise its top bit is the sign of
// left - right: set when the root lies below h.
//
// Where the root lies within the error of a power of ten, `x` may come out
// one off; either way the answer is that power of ten, as no midpoint lies
// near 10^5 or 10^6.
static double six_digits(double t, std::uint64_t n_mod)
{
    std::size_t x = 0;
    while (x < 9 && t >= static_cast<double>(tens[x + 1])) {
        ++x;
    }
    const std::size_t up = x > 5 ? x - 5 : 0;
    const std::size_t down = x < 5 ? 5 - x : 0;
    const double q = t / static_cast<double>(tens[up]) * static_cast<double>(tens[down]);
    const auto k = static_cast<std::uint64_t>(q);
    const double h = static_cast<double>(k) + 0.5;
    constexpr double w = 1e-7;
    std::uint64_t m = k;
    if (std::fabs(q - h) >= w) {
        m += q > h ? 1U : 0U;
    } else {
        const std::uint64_t twice_h = 2 * k + 1;
        const std::uint64_t left = 8 * n_mod * tens[3 * down];
        const std::uint64_t right = twice_h * twice_h * twice_h * tens[3 * up];
        const std::uint64_t difference = left - right;
        const bool below = (difference >> 63U) != 0;
        if (difference == 0) {
            m += k % 2; // a tie goes to the even digit
        } else if (!below) {
            ++m;
        }
    }
    // Exact for x >= 5; otherwise the double nearest m * s, within a relative
    // 2^-53 of it, far closer than the stream's rounding to 6 digits can notice.
    return static_cast<double>(m) * static_cast<double>(tens[up]) / static_cast<double>(tens[down]);
}

// The geometric mean of three values whose product is negative: minus the
// root of the product's magnitude n, up to 2^93, which is formed exactly
// modulo 2^64 and, within the roundings that six_digits() allows for, in
// double.
static double mean_of(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::uint64_t ab = magnitude(a) * magnitude(b); // below 2^62: exact
    const double n = static_cast<double>(ab) * static_cast<double>(magnitude(c));
    return -six_digits(std::cbrt(n), ab * magnitude(c));
}

int main()
{
    // A reader that has gone away, or a file-size limit reached, must not end
    // the run with a signal: the write then fails quietly, as it does on a
    // full disk, and the status stays 0. Should this fail there is nothing
    // better to do than go on.
#ifdef SIGPIPE
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#endif
#ifdef SIGXFSZ
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif

    // Unsynchronised, the standard streams keep buffers of their own instead
    // of one C stdio call per character. Nothing else writes to standard
    // output, and std::cin stays tied to std::cout, so each prompt is still
    // flushed before the read that follows it.
    std::ios_base::sync_with_stdio(false);

    // A value whose read extracts nothing (end of input, input that cannot be
    // read, or any read after a failed one) keeps 0.
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;

    std::cout << "a=";
    std::cin >> a;
    std::cout << "b=";
    std::cin >> b;
    std::cout << "c=";
    std::cin >> c;

    if (a != 0 && b != 0 && c != 0) {
        // The sign follows from the signs alone, so it is exact even where the
        // product would not fit in 32 or 64 bits.
        const bool negative = (a < 0) != ((b < 0) != (c < 0));
        if (negative) {
            std::cout << "Media geometrica=" << mean_of(a, b, c);
        }
        return 0;
    }

    // Three compare-and-exchange steps leave a >= b >= c; equal values stay.
    std::int32_t aux; // set by each exchange before it is read
    if (c > b) {
        aux = b;
        b = c;
        c = aux;
    }
    if (b > a) {
        aux = a;
        a = b;
        b = aux;
    }
    if (c > b) {
        aux = b;
        b = c;
        c = aux;
    }
    std::cout << a << ' ' << b << ' ' << c;
    return 0;
}
