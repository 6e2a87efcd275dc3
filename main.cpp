// geomean: asks for three integers a, b and c and answers on one line with
// their geometric mean when the product is negative, or with the three values
// in descending order when one of them is zero.

#include <cmath>
#include <csignal>
#include <cstdint>
#include <iostream>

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
            // a * b is exact in 64 bits. Where long double has a 64-bit
            // significand (x87, as on the Windows target), the product is then
            // exact up to 2^64 and keeps 64 bits beyond, so a perfect cube's
            // root comes out exact and a 6-digit tie is written as a tie; in
            // double a product beyond 2^53 would be rounded first. For a
            // product within 32 bits both give the same written mean.
            const long double product =
                static_cast<long double>(static_cast<std::int64_t>(a) * b) * c;
            const auto mean = static_cast<double>(std::cbrt(product));
            std::cout << "Media geometrica=" << mean;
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
