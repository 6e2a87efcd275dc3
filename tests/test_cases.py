#!/usr/bin/env python3
"""The answer to one whole input, case by case, grouped by behaviour.

Input arrives through a pipe, so the three prompts stand together at the start
of standard output; each row gives what follows them.
"""

import itertools
import re

import harness

CASES = {
    "positive product writes nothing more": [
        (b"1 2 3", b""),
        (b"-1 -2 3", b""),
        (b"2147483647 1 1", b""),
        (b"-2147483647 -1 1", b""),
        # 2^31 itself: a product kept in 32 bits would wrap to a negative one.
        (b"-2147483648 -1 1", b""),
        # 2^93 - 2^62: a product kept in 64 bits would wrap to a negative one.
        (b"-2147483648 -2147483648 2147483647", b""),
    ],
    "negative product writes the mean": [
        (b"-1 2 4", b"Media geometrica=-2"),
        (b"2 -3 5", b"Media geometrica=-3.10723"),
        (b"-1 -2 -3", b"Media geometrica=-1.81712"),
        (b"-1 1 1", b"Media geometrica=-1"),
        (b"-3 -3 -3", b"Media geometrica=-3"),
        (b"-1 10 100", b"Media geometrica=-10"),
        (b"7 -11 13", b"Media geometrica=-10.0033"),
        (b"-1290 1290 1290", b"Media geometrica=-1290"),
        (b"-2147483648 1 1", b"Media geometrica=-1290.16"),
        (b"-2147483648 -1 -1", b"Media geometrica=-1290.16"),
        (b"1 -1 2147483647", b"Media geometrica=-1290.16"),
    ],
    "product beyond 32 bits is exact": [
        (b"2000 2000 -2000", b"Media geometrica=-2000"),
        (b"65536 65536 -1", b"Media geometrica=-1625.5"),
        (b"3 -1431655766 1", b"Media geometrica=-1625.5"),
        (b"1000000 1000000 -1000000", b"Media geometrica=-1e+06"),
        (b"-2000000 3000000 4000000", b"Media geometrica=-2.8845e+06"),
        (b"-2147483648 -2147483648 -2147483648", b"Media geometrica=-2.14748e+09"),
        (b"2147483647 2147483647 -2147483647", b"Media geometrica=-2.14748e+09"),
    ],
    "perfect cube beyond 2^53 on a 6-digit tie is written from its root": [
        # Roots 1000035, 1000045 and 10000050, exactly halfway between two
        # 6-digit values; the tie goes to the even digit.
        (b"-1000035 1000035 1000035", b"Media geometrica=-1.00004e+06"),
        (b"1000045 -1000045 1000045", b"Media geometrica=-1.00004e+06"),
        (b"10000050 10000050 -10000050", b"Media geometrica=-1e+07"),
        (b"333345 -3000105 1000035", b"Media geometrica=-1.00004e+06"),
        # Root 1000025000, beyond 2^24: the tie survives only in double, not
        # in float, and only from the exact product.
        (b"-1000025000 1000025000 1000025000", b"Media geometrica=-1.00002e+09"),
    ],
    "root beyond 32 bits a hair from a 6-digit tie is rounded from the exact root": [
        # Found by a search for products whose root lies this near a midpoint
        # between two 6-digit values, on either side. Each comment gives the
        # root's distance above the midpoint, in units of the 6th digit.
        (b"-17088637 42505613 1", b"Media geometrica=-89891.3"),  # -1.5e-11
        (b"-160243 1755164161 1", b"Media geometrica=-65518.7"),  # -3.6e-11
        (b"-3151177 713895186 1", b"Media geometrica=-131029"),  # -7.3e-12
        (b"-185564132 1 2008344779", b"Media geometrica=-719632"),  # -8.0e-14
        (b"558001086 -1 720212698", b"Media geometrica=-737959"),  # +8.4e-13
        # Roots below 10^5, just above their midpoint: there the product's
        # side of the comparison is scaled up, not the midpoint's.
        (b"-1201 54642509 1", b"Media geometrica=-4033.59"),  # +5.0e-8
        (b"3 -601 105340769", b"Media geometrica=-5748.19"),  # +9.9e-8
        (b"2 978 -1691061296", b"Media geometrica=-14899.7"),  # +4.4e-9
        (b"4 -92085 1929741551", b"Media geometrica=-89244.8"),  # +1.4e-10
        # Roots of a million and more, below 2^64 and beyond it.
        (b"-679339600 1475619842 1", b"Media geometrica=-1.00081e+06"),  # -5.8e-12
        # 1000035^3 - 100, just below the tie of the cube beside it.
        (b"-5 436959671 457756205", b"Media geometrica=-1.00003e+06"),  # -3.3e-12
        (b"-2147036507 1063590482 1", b"Media geometrica=-1.31685e+06"),  # -1.9e-14
        (b"2072406194 1 -1095753145", b"Media geometrica=-1.31441e+06"),  # +9.6e-14
        (b"2043221233 -897024593 349041217", b"Media geometrica=-8.61652e+08"),  # -1.3e-12
        (b"-404356570 -1482077834 -40128631", b"Media geometrica=-2.88645e+08"),  # +1.7e-12
        # Near the top of the range, 2^93.
        (b"-2113928599 2119192266 2135262231", b"Media geometrica=-2.12277e+09"),  # -6.9e-14
        (b"2103679011 2107656953 -2096793409", b"Media geometrica=-2.10271e+09"),  # +1.1e-14
    ],
    "signs and leading zeros belong to the number": [
        (b"+5 -0 +0", b"5 0 0"),
        (b"+1 -0002 +004", b"Media geometrica=-2"),
        (b"-0 000 7", b"7 0 0"),
    ],
    "failed read gives 0 and ends reading": [
        (b"1 2 x", b"2 1 0"),
        (b"x 1 2", b"0 0 0"),
        (b"5x 3 0", b"5 0 0"),
        (b"3 - 2", b"3 0 0"),
        (b"3 + 2", b"3 0 0"),
        (b"-8 +-1 5", b"0 0 -8"),
        (b"1.5 2 3", b"1 0 0"),
        (b"0x1F 1 1", b"0 0 0"),
        (b"-8 1x 5", b"1 0 -8"),
        (b"9 9\x00 9", b"9 9 0"),
        (b"4 \xff5 6", b"4 0 0"),
        (b"4 \xa06 6", b"4 0 0"),
        # Ctrl-Z, which ends text-mode input on Windows, is no blank elsewhere.
        (b"1 \x1a2 -3", b"1 0 0"),
    ],
    "out of range gives the nearest limit and ends reading": [
        (b"2147483648 0 0", b"2147483647 0 0"),
        (b"2147483648 5 5", b"2147483647 0 0"),
        (b"-2147483649 0 1", b"0 0 -2147483648"),
        (b"99999999999999999999999 0 0", b"2147483647 0 0"),
        (b"-1 1 2147483648", b"Media geometrica=-1290.16"),
        (b"1 1 -99999999999999999999", b"Media geometrica=-1290.16"),
        (b"0000000000000000000000000000005 0 0", b"5 0 0"),
        (b"-00000000000000000000002147483648 0 0", b"0 0 -2147483648"),
        # Digits beyond the limit are taken along with the number.
        (b"21474836470 5 -5", b"2147483647 0 0"),
        (b"-21474836480 5 5", b"0 0 -2147483648"),
    ],
    "early end of input gives 0": [
        (b"", b"0 0 0"),
        (b"5", b"5 0 0"),
        (b"5 7", b"7 5 0"),
        (b"-3 4\n", b"4 0 -3"),
        (b" \n\t ", b"0 0 0"),
        (b"-", b"0 0 0"),
    ],
    "input after the third value is ignored": [
        (b"1 2 3 4", b""),
        (b"-1 2 3 x", b"Media geometrica=-1.81712"),
        (b"0 5 3\n-1 2 4\n", b"5 3 0"),
        (b"-1 2 4\xff\x00", b"Media geometrica=-2"),
    ],
    "layout of the values is free": [
        (b"0\n5\n3", b"5 3 0"),
        (b"\t-1\t2\t4\t", b"Media geometrica=-2"),
        (b"-1\n2\n4\n", b"Media geometrica=-2"),
        (b"-1\r\n2\r\n4\r\n", b"Media geometrica=-2"),
        (b"\r\n\r\n0\r\n5\r\n3\r\n", b"5 3 0"),
        (b"\v\f-1  2\n\n\n 4", b"Media geometrica=-2"),
        (b"   0    5    3   ", b"5 3 0"),
    ],
}


# A zero among the values gives the three in descending order, whatever their
# signs; each set is tried in every order of arrival.
ZERO_SETS = [
    (0, 5, 3),
    (3, 0, -7),
    (-4, 0, 9),
    (7, 7, 0),
    (-7, 0, -7),
    (0, 0, 5),
    (-1, -1, 0),
    (0, -1, -2),
    (0, 0, 0),
    (-2147483648, 0, 2147483647),
]


class Cases(harness.ProgramTest):
    def test_a_zero_gives_descending_order(self):
        for values in ZERO_SETS:
            answer = " ".join(str(v) for v in sorted(values, reverse=True)).encode()
            for order in sorted(set(itertools.permutations(values))):
                data = " ".join(str(v) for v in order).encode()
                with self.subTest(input=data):
                    self.assertRun(data, harness.PROMPTS + answer)


def group_test(rows):
    def test(self):
        for data, answer in rows:
            with self.subTest(input=data):
                self.assertRun(data, harness.PROMPTS + answer)
    return test


# One test method for each group of CASES, named after it, so that `-k`
# selects a group: "negative product writes the mean" is
# test_negative_product_writes_the_mean.
for name, group in CASES.items():
    setattr(Cases, "test_" + re.sub(r"\W+", "_", name).strip("_"), group_test(group))


if __name__ == "__main__":
    harness.main()
