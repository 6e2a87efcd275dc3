// geomean: asks for three integers a, b and c and answers on one line with
// their geometric mean when the product is negative, or with the three values
// in descending order when one of them is zero.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

int main()
{
    // Unsynchronised, the standard input stream keeps a buffer of its own,
    // filled a block at a time, instead of one C stdio call per character;
    // output order is unaffected because nothing else writes to standard
    // output.
    std::ios_base::sync_with_stdio(false);

    // A value whose read extracts nothing (end of input, or any read after a
    // failed one) keeps 0.
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;

    // Input is taken from the stream's buffer a block at a time: whatever the
    // buffer holds is copied at once, and only when it is empty does a read
    // wait, for what has arrived and no more, so a dialogue still goes value
    // by value. Scanning a plain array keeps long runs of blanks cheap.
    using traits = std::char_traits<char>;
    constexpr traits::int_type eof = traits::eof();
    std::streambuf& in = *std::cin.rdbuf();
    std::array<char, 4096> block{};
    std::size_t next = 0;
    std::size_t filled = 0;

    // Refills the block with whatever the stream's buffer holds, at least one
    // character; waits only when that buffer is empty. Returns the count, 0 at
    // the end of input.
    const auto refill = [&]() -> std::size_t {
        if (traits::eq_int_type(in.sgetc(), eof)) {
            return 0;
        }
        const auto size = static_cast<std::streamsize>(block.size());
        const std::streamsize ready = std::min(std::max(in.in_avail(), std::streamsize{1}), size);
        return static_cast<std::size_t>(in.sgetn(block.data(), ready));
    };

    // Formatted extraction of one decimal int, done by hand with the standard
    // rules: skip blanks, optional sign, digits; no digits gives 0, a value out
    // of range gives the nearest limit, and either leaves the stream failed so
    // that later reads extract nothing; characters after the number are left
    // for the next read. By hand because some libraries keep every digit they
    // see, which lets a long run of digits take memory in proportion to its
    // length; and so that the set of blanks is the "C" locale's everywhere.
    const auto read = [&](std::int32_t& value) {
        // The prompt must be on the console before we wait for its answer.
        std::cout.flush();
        if (!std::cin.good()) {
            std::cin.setstate(std::ios_base::failbit);
            return;
        }
        // Working copies of the block's bounds, which the scans keep in
        // registers; they are stored back at the end.
        std::size_t pos = next;
        std::size_t end = filled;
        // The next character, not taken yet, or eof.
        const auto peek = [&]() -> traits::int_type {
            if (pos == end) {
                pos = 0;
                end = refill();
            }
            return pos == end ? eof : traits::to_int_type(block[pos]);
        };
        // Takes the current character and returns the one after it.
        const auto advance = [&]() {
            ++pos;
            return peek();
        };

        traits::int_type ch = peek();
        while (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
            ch = advance();
        }
        const bool negative = ch == '-';
        if (negative || ch == '+') {
            ch = advance();
        }
        // Once past the limit the magnitude stops growing, so it never
        // overflows however many digits follow; they are still taken.
        const std::int64_t limit = negative ? 2147483648 : 2147483647;
        std::int64_t magnitude = 0;
        bool digits = false;
        while (ch >= '0' && ch <= '9') {
            digits = true;
            if (magnitude <= limit) {
                magnitude = magnitude * 10 + (ch - '0');
            }
            ch = advance();
        }
        next = pos;
        filled = end;

        // No digits leaves 0; beyond the range, the nearest limit.
        const std::int64_t number =
            negative ? -std::min(magnitude, limit) : std::min(magnitude, limit);
        value = static_cast<std::int32_t>(number);
        std::ios_base::iostate state = std::ios_base::goodbit;
        if (!digits || magnitude > limit) {
            state |= std::ios_base::failbit;
        }
        if (ch == eof) {
            state |= std::ios_base::eofbit;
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
