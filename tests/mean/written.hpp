// What the checks of the mean compare: the text that the stream writes for a
// mean, and the text of the exact answer, written from its digits alone.
#ifndef GEOMEAN_TESTS_MEAN_WRITTEN_HPP
#define GEOMEAN_TESTS_MEAN_WRITTEN_HPP

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

struct rounded {
    std::uint64_t digits; // 10^5 to 10^6
    int exponent;         // the value is digits * 10^(exponent - 5)
};

// -value in the stream's default form, written from the digits alone.
inline std::string text_of(rounded value)
{
    if (value.digits == 1000000) {
        value = {100000, value.exponent + 1};
    }
    const std::string digits = std::to_string(value.digits);
    std::string out = "-";
    if (value.exponent < 6) {
        const auto point = static_cast<std::size_t>(value.exponent) + 1;
        out += digits.substr(0, point);
        std::string fraction = digits.substr(point);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        if (!fraction.empty()) {
            out += "." + fraction;
        }
    } else {
        out += digits.substr(0, 1);
        std::string rest = digits.substr(1);
        rest.erase(rest.find_last_not_of('0') + 1);
        if (!rest.empty()) {
            out += "." + rest;
        }
        out += "e+0" + std::to_string(value.exponent);
    }
    return out;
}

inline std::string written(double mean)
{
    thread_local std::ostringstream out;
    out.str("");
    out << mean;
    return out.str();
}

#endif
