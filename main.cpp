// geomean: asks for three integers a, b and c and answers on one line with
// their geometric mean when the product is negative, or with the three values
// in descending order when one of them is zero.

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>

int main()
{
    // Unsynchronised streams read standard input in blocks rather than one C
    // stdio call per character; output order is unaffected because nothing
    // else writes to standard output.
    std::ios_base::sync_with_stdio(false);

    // A value whose read extracts nothing (end of input, or any read after a
    // failed one) keeps 0.
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;

    // Formatted extraction of one decimal int, done by hand on the stream's
    // buffer with the standard rules: skip blanks, optional sign, digits; no
    // digits gives 0, a value out of range gives the nearest limit, and either
    // leaves the stream failed so that later reads extract nothing. By hand
    // because some libraries keep every digit they see, which lets a long run
    // of digits take memory in proportion to its length; and so that the set
    // of blanks is the "C" locale's on every platform.
    const auto read = [](std::int32_t& value) {
        // The prompt must be on the console before we wait for its answer.
        std::cout.flush();
        if (!std::cin.good()) {
            std::cin.setstate(std::ios_base::failbit);
            return;
        }
        using traits = std::char_traits<char>;
        constexpr traits::int_type eof = traits::eof();
        std::streambuf& in = *std::cin.rdbuf();

        traits::int_type ch = in.sgetc();
        while (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
            ch = in.snextc();
        }
        const bool negative = ch == '-';
        if (negative || ch == '+') {
            ch = in.snextc();
        }
        // The magnitude may reach 2^31 for the lowest value, so it is kept
        // unsigned and compared with the limit before each step.
        const std::uint32_t limit = negative ? 2147483648U : 2147483647U;
        std::uint32_t magnitude = 0;
        bool digits = false;
        bool overflow = false;
        while (ch >= '0' && ch <= '9') {
            digits = true;
            const auto digit = static_cast<std::uint32_t>(ch - '0');
            if (overflow || magnitude > (limit - digit) / 10U) {
                overflow = true; // keep consuming the digits, store none
            } else {
                magnitude = magnitude * 10U + digit;
            }
            ch = in.snextc();
        }

        std::ios_base::iostate state = std::ios_base::goodbit;
        if (ch == eof) {
            state |= std::ios_base::eofbit;
        }
        if (!digits) {
            value = 0;
            state |= std::ios_base::failbit;
        } else if (overflow) {
            value = negative ? std::numeric_limits<std::int32_t>::min()
                             : std::numeric_limits<std::int32_t>::max();
            state |= std::ios_base::failbit;
        } else {
            const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
            value = static_cast<std::int32_t>(negative ? -signed_magnitude : signed_magnitude);
        }
        std::cin.setstate(state);
    };

    std::cout << "a=";
    read(a);
    std::cout << "b=";
    read(b);
    std::cout << "c=";
    read(c);

    if (a != 0 && b != 0 && c != 0) {
        // The sign follows from the signs alone, so it is exact even where the
        // product would not fit in 32 or 64 bits.
        const bool negative = (a < 0) != ((b < 0) != (c < 0));
        if (negative) {
            // a * b is exact in 64 bits; a product within 32 bits then stays
            // exact in double, and a larger one is rounded only where double
            // runs out of digits.
            const double product =
                static_cast<double>(static_cast<std::int64_t>(a) * b) * static_cast<double>(c);
            const double mean = std::cbrt(product);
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
