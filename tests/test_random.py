#!/usr/bin/env python3
"""Thousands of random inputs. Hostile ones are checked for properties that
any correct answer has; well-formed ones against the exact answer, the mean
computed with integers alone.

The seed is fixed, so that a fault is found on every run or on none; it is
printed. GEOMEAN_SEED=N runs with another, GEOMEAN_SEED=random with a fresh
one, GEOMEAN_RANDOM_RUNS=N sets how many inputs each test tries, and
GEOMEAN_RANDOM_WORKERS=N on how many programs at once.

Each test tries 2000 inputs, or 250 where the program runs through an
emulator (qemu-user, wine): there each start costs tens of milliseconds.
The parsing and arithmetic are the same code as in a native build, which
tries the full count.
"""

import concurrent.futures
import os
import random
import re
from fractions import Fraction

import harness

INT_MIN, INT_MAX = -2**31, 2**31 - 1
# An emulator's name and options stand before the program in the command.
RUNS = int(os.environ.get("GEOMEAN_RANDOM_RUNS", "250" if len(harness.COMMAND) > 1 else "2000"))
_SEED = os.environ.get("GEOMEAN_SEED", "20261220")
SEED = random.SystemRandom().randrange(2**32) if _SEED == "random" else int(_SEED)

BLANKS = [b" ", b"\t", b"\n", b"\r\n", b"\r", b"\v", b"\f"]
BOUNDARIES = [0, 1, -1, 2, -2, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1,
              2**31, -2**31 - 1, 2**32, 10**20, -10**20, 1290, 1291, 46341, 65536]
JUNK = [b"+", b"-", b"--", b"+-", b"x", b"e5", b".", b".5", b",", b"#", b"0x1A", b"1e3",
        b"\x00", b"\x1a", b"\x7f", b"\x80", b"\xa0", b"\xff", b"\xc3\xa9", b"\xef\xbb\xbf",
        b"one", b"NaN", b"inf", b"\x85", b"\xe2\x80\x83"]

# What the three values can answer with: nothing, a mean, or three integers.
ANSWER = re.compile(rb"(?:Media geometrica=(?P<mean>[^ ]+)|(?P<a>[^ ]+) (?P<b>[^ ]+) (?P<c>[^ ]+))?\Z")
INTEGER = re.compile(rb"-?(?:0|[1-9][0-9]*)\Z")
# The default floating-point form, 6 significant digits, of a negative value:
# fixed below a million, one digit and an exponent from there on.
MEAN = re.compile(rb"-(?:(?P<int>[1-9][0-9]*)(?:\.(?P<frac>[0-9]*[1-9]))?|"
                  rb"(?P<lead>[1-9])(?:\.(?P<rest>[0-9]*[1-9]))?e\+(?P<exp>[0-9]{2}))\Z")


def blank(rng):
    return b"".join(rng.choice(BLANKS) for _ in range(rng.choice([1, 1, 1, 2, 5])))


def integer(rng):
    """A value in range: a boundary, a small one, or any."""
    pick = rng.random()
    if pick < 0.3:
        value = rng.choice([v for v in BOUNDARIES if INT_MIN <= v <= INT_MAX])
    elif pick < 0.65:
        value = rng.randint(-20, 20)
    else:
        value = rng.randint(INT_MIN, INT_MAX)
    text = str(value).encode()
    if value >= 0 and rng.random() < 0.1:
        text = b"+" + text
    if rng.random() < 0.05:
        text = text.replace(b"-", b"-000") if value < 0 else b"000" + text.lstrip(b"+")
    return value, text


def token(rng):
    pick = rng.random()
    if pick < 0.4:
        return integer(rng)[1]
    if pick < 0.6:
        return str(rng.choice(BOUNDARIES)).encode()
    if pick < 0.8:
        return rng.choice(JUNK)
    return integer(rng)[1] + rng.choice(JUNK)


def hostile_parts(rng):
    """Tokens and runs of blanks, the runs at the even places (some empty)."""
    parts = [blank(rng) if rng.random() < 0.5 else b""]
    for _ in range(rng.randint(0, 5)):
        parts += [token(rng), blank(rng) if rng.random() < 0.85 else b""]
    return parts


def hostile(rng):
    return b"".join(hostile_parts(rng))


def reblanked(rng, parts):
    """The same input with one of its runs of blanks replaced by another, or
    None if it has none."""
    runs = [i for i in range(0, len(parts), 2) if parts[i]]
    if not runs:
        return None
    i = rng.choice(runs)
    return b"".join(parts[:i] + [blank(rng)] + parts[i + 1:])


def well_formed(rng, junk=True):
    values, parts = [], [blank(rng) if rng.random() < 0.5 else b""]
    for _ in range(3):
        value, text = integer(rng)
        if rng.random() < 0.15:
            value, text = 0, rng.choice([b"0", b"-0", b"+0", b"000"])
        values.append(value)
        parts += [text, blank(rng)]
    if junk and rng.random() < 0.2:
        parts.append(hostile(rng))
    return values, b"".join(parts)


def perfect_cube(rng, tie):
    """(input, root) for three values whose product is -k^3, k^3 beyond 2^53.
    On a tie, k's digits past the sixth are a 5 and zeros, so the written
    mean is exactly halfway between two 6-digit values."""
    if tie:
        while True:
            k = (10 * rng.randint(10**5, 10**6 - 1) + 5) * 10 ** rng.randint(0, 3)
            if k <= INT_MAX:
                break
    else:
        k = rng.randint(208064, INT_MAX)
    signs = rng.choice([(-1, 1, 1), (1, -1, 1), (1, 1, -1), (-1, -1, -1)])
    return " ".join(str(sign * k) for sign in signs).encode() + blank(rng), k


def icbrt(v):
    """The integer cube root of v >= 0, rounded down."""
    root = round(v ** (1 / 3))
    while root**3 > v:
        root -= 1
    while (root + 1) ** 3 <= v:
        root += 1
    return root


def exact_mean(product):
    """The mean the program must write for a negative product: the real cube
    root rounded to 6 significant digits, a tie to the even digit, in the
    stream's default form. Integers and fractions only."""
    n = -product
    x = 0  # the root's decimal exponent
    while n >= 10 ** (3 * (x + 1)):
        x += 1
    q3 = Fraction(n) * Fraction(10) ** (3 * (5 - x))  # (root / 10^(x-5))^3
    k = icbrt(q3.numerator // q3.denominator)
    above = 8 * q3 - (2 * k + 1) ** 3  # the sign of q - (k + 1/2)
    m = k + 1 if above > 0 or (above == 0 and k % 2 == 1) else k
    if m == 10**6:
        m, x = 10**5, x + 1
    digits = str(m)
    point = x + 1 if x < 6 else 1
    text = digits[:point] + ("." + digits[point:]).rstrip("0").rstrip(".")
    if x >= 6:
        text += f"e+{x:02d}"
    return b"-" + text.encode()


def mean_value(match):
    """The written mean as an exact fraction, and half a unit of its last digit."""
    if match["int"] is not None:
        digits = match["int"] + (match["frac"] or b"")
        exponent = -len(match["frac"] or b"")
    else:
        digits = match["lead"] + (match["rest"] or b"")
        exponent = int(match["exp"]) - len(match["rest"] or b"")
    if len(digits.lstrip(b"0")) > 6:
        return None, None
    unit = Fraction(10) ** exponent
    return -int(digits) * unit, unit / 2


def worker_count():
    """GEOMEAN_RANDOM_WORKERS, the cores that CTest gives the suite, else the
    cores this process may run on, which taskset may make fewer than the
    machine's; at least 2."""
    if "GEOMEAN_RANDOM_WORKERS" in os.environ:
        return max(2, int(os.environ["GEOMEAN_RANDOM_WORKERS"]))
    cores = (len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity")
             else os.cpu_count() or 2)
    return max(2, cores)


class RandomInput(harness.ProgramTest):
    @classmethod
    def setUpClass(cls):
        print(f"\nseed {SEED} (replay with GEOMEAN_SEED={SEED}), {worker_count()} workers")

    def run_all(self, inputs):
        workers = worker_count()
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            return list(pool.map(harness.run, inputs))

    def check_shape(self, data, result):
        """Returns the answer's match after checking what every run must give."""
        out, err, status = result
        where = f"seed {SEED}, input {data!r}, output {out!r}"
        self.assertEqual(status, 0, where)
        self.assertEqual(err, b"", where)
        if not out.startswith(harness.PROMPTS):
            self.fail(f"the prompts are not the start of the output: {where}")
        answer = ANSWER.match(out[len(harness.PROMPTS):])
        if answer is None:
            self.fail(f"neither nothing, a mean nor three values after the prompts: {where}")
        if answer["mean"] is not None:
            mean = MEAN.match(answer["mean"])
            if mean is None:
                self.fail(f"the mean is not in the stream's default form: {where}")
            value, half = mean_value(mean)
            if value is None:
                self.fail(f"the mean has more than 6 significant digits: {where}")
            # |mean| = cbrt(|product|) with 1 <= |product| <= 2^93.
            if not -(2**31) - half <= value <= -1:
                self.fail(f"the mean lies outside -2^31 to -1: {where}")
            if (mean["exp"] is not None) != (-value >= 10**6):
                self.fail(f"an exponent is written below one million or left out from it on: "
                          f"{where}")
        elif answer["a"] is not None:
            values = []
            for text in (answer["a"], answer["b"], answer["c"]):
                self.assertRegex(text, INTEGER, f"not a plain decimal integer: {where}")
                values.append(int(text))
            if not all(INT_MIN <= v <= INT_MAX for v in values):
                self.fail(f"a value beyond 32 bits: {where}")
            self.assertEqual(values, sorted(values, reverse=True), f"not descending: {where}")
            self.assertIn(0, values, f"order written without a zero: {where}")
        return answer, where

    def test_hostile_input(self):
        # Beyond the shape of the answer, which holds for any junk, two
        # changes that no right program notices: another run of blanks in
        # place of one, and junk after a third value that was read whole.
        rng = random.Random(SEED)
        pairs = []
        for _ in range(RUNS // 2):
            parts = hostile_parts(rng)
            other = reblanked(rng, parts)
            if other is not None:
                pairs.append((b"".join(parts), other))
            _, data = well_formed(rng, junk=False)
            pairs.append((data, data + blank(rng) + hostile(rng)))
        inputs = [data for pair in pairs for data in pair]
        results = iter(self.run_all(inputs))
        for (data, changed), result, result_changed in zip(pairs, results, results):
            self.check_shape(data, result)
            self.assertEqual(result_changed, result,
                             f"seed {SEED}: {changed!r} answers unlike {data!r}")

    def test_well_formed_input(self):
        rng = random.Random(SEED + 1)
        cases = [well_formed(rng) for _ in range(RUNS)]
        results = self.run_all([data for _, data in cases])
        for (values, data), result in zip(cases, results):
            answer, where = self.check_shape(data, result)
            product = values[0] * values[1] * values[2]
            if 0 in values:
                self.assertIsNotNone(answer["a"], where)
                written = [int(answer[k]) for k in "abc"]
                self.assertEqual(sorted(written), sorted(values), f"not a permutation: {where}")
            elif product > 0:
                self.assertEqual(answer.group(0), b"", where)
            else:
                self.assertEqual(answer.group(0), b"Media geometrica=" + exact_mean(product),
                                 f"not the exact mean: {where}")

    def test_perfect_cubes_beyond_2_53(self):
        # Half of them on a 6-digit tie, which goes to the even digit.
        rng = random.Random(SEED + 2)
        cases = [perfect_cube(rng, tie=i % 2 == 0) for i in range(RUNS // 4)]
        results = self.run_all([data for data, _ in cases])
        for (data, root), result in zip(cases, results):
            answer, where = self.check_shape(data, result)
            self.assertEqual(answer.group(0), b"Media geometrica=" + exact_mean(-root**3), where)

if __name__ == "__main__":
    harness.main()
