// geomean: asks for three integers a, b and c and answers on one line with
// their geometric mean when the product is negative, or with the three values
// in descending order when one of them is zero.

#include <array>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iostream>

// The magnitude of v, exact for every 32-bit value, -2^31 included.
static std::uint64_t magnitude(std::int32_t v)
{
    const auto bits = static_cast<std::uint64_t>(v); // 2^64 + v when negative
    return v < 0 ? std::uint64_t{0} - bits : bits;
}

// The real cube root t of n, 1 <= n <= 2^93, rounded to 6 significant digits
// with a tie to the even digit, as a double that the stream's default form
// writes with exactly those digits. `n_mod` is n modulo 2^64, and `root` is t
// as std::cbrt gives it from n rounded to double.
//
// With x the root's decimal exponent (0 to 9, as t lies in [1, 2^31]) and
// s = 10^(x-5), q = t / s lies in [10^5, 10^6) and the answer is q rounded to
// an integer m, times s. It changes only where q crosses a midpoint
// h = k + 1/2.
//
// Far from a midpoint, q from `root` decides: where it lies at least
// w = 1e-7 from h, the exact q lies on the same side, since the error is
// below 10^6 * 2^-45 < 3e-8. That holds whenever std::cbrt is within 2^-46 of
// the root (every libm is within a few units of 2^-53), whatever the width of
// long double or of the floating-point registers: the two roundings of the
// product and the one of q add less than 2^-51.
//
// Near one, |q - h| < 2w, and the sign of n - h^3 s^3 decides exactly: it is
// the sign of L - R, where L = 8n * 10^(3 max(0, 5-x)) and
// R = (2k+1)^3 * 10^(3 max(0, x-5)). Both are formed modulo 2^64, and their
// difference is still exact, because it is small:
// |L - R| = 8 max(1, s^3) |q^3 - h^3| < 8 * 10^12 * 3 * 10^12 * 2w = 4.8e18,
// below 2^63, as s^3 <= 10^12 and q, h < 10^6. So L - R modulo 2^64 is 0 on
// an exact tie (which only a perfect cube can give), below 2^63 when the root
// lies above the midpoint, and from 2^63 on when it lies below.
//
// Where the root lies within the error of a power of ten, x may come out one
// off; either way the answer is that power of ten, as no midpoint lies near
// 10^5 or 10^6.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): one call, named arguments
static double six_digits(double root, std::uint64_t n_mod)
{
    constexpr std::size_t top = 9;    // the largest decimal exponent of a root below 2^31
    constexpr std::size_t lowest = 5; // q's decimal exponent: 6 digits before the point
    constexpr double half = 0.5;      // where q's fraction rounds up
    constexpr double near = 1e-7;     // w: closer than this, decide exactly
    constexpr std::uint64_t sign = std::uint64_t{1} << 63U;
    static constexpr std::array<double, 10> tens = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                    1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr std::array<std::uint64_t, 6> cubed_tens = {
        1U, 1000U, 1000000U, 1000000000U, 1000000000000U, 1000000000000000U};

    std::size_t x = 0;
    while (x < top && root >= tens[x + 1]) {
        ++x;
    }
    const std::size_t up = x >= lowest ? x - lowest : 0;   // s = 10^up when x >= 5
    const std::size_t down = x >= lowest ? 0 : lowest - x; // s = 10^-down when x < 5
    const double q = root / tens[up] * tens[down];
    const double floor_q = std::floor(q);
    const double fraction = q - floor_q;
    auto m = static_cast<std::uint64_t>(floor_q);
    if (std::fabs(fraction - half) >= near) {
        m += fraction > half ? 1U : 0U;
    } else {
        const std::uint64_t odd = 2 * m + 1;
        const std::uint64_t left = 8 * n_mod * cubed_tens[down];
        const std::uint64_t right = odd * odd * odd * cubed_tens[up];
        const std::uint64_t difference = left - right;
        if (difference == 0) {
            m += m % 2; // a tie goes to the even digit
        } else if (difference < sign) {
            ++m;
        }
    }
    // Exact for x >= 5; otherwise the double nearest m * s, within 2^-53 of
    // it, far closer than the stream's rounding to 6 digits can notice.
    return static_cast<double>(m) * tens[up] / tens[down];
}

// The geometric mean of three values whose product is negative.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): their order does not matter
static double mean_of(std::int32_t a, std::int32_t b, std::int32_t c)
{
    // The product's magnitude, up to 2^93: exact modulo 2^64, and within two
    // roundings in double, close enough for cbrt to give a root that
    // six_digits() can round exactly.
    const std::uint64_t ab = magnitude(a) * magnitude(b); // below 2^62: exact
    const double product = -(static_cast<double>(ab) * static_cast<double>(magnitude(c)));
    return -six_digits(-std::cbrt(product), ab * magnitude(c));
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
