"""The other side of the property-list interoperability test, with Python's own plistlib.

  plistlib_interop.py read PLIST DESCRIPTION
      Reads PLIST with plistlib and compares each element of its root list with DESCRIPTION.
  plistlib_interop.py write SEED COUNT PLIST DESCRIPTION
      Writes COUNT random values from SEED with plistlib as the root list of PLIST, and their
      description to DESCRIPTION.

A description is JSON that leaves nothing to a reader's interpretation: every value is a pair of
its kind and its content; integers and dates (seconds since 1970) are decimal texts, reals the
16 hexadecimal digits of their bits ("nan" for any NaN), bytes Base64.
"""

import base64
import datetime
import json
import math
import plistlib
import random
import struct
import sys

UNIX_EPOCH = datetime.datetime(1970, 1, 1)
REFERENCE_EPOCH = datetime.datetime(2001, 1, 1)


def describe(value):
    if isinstance(value, bool):
        return ["boolean", value]
    if isinstance(value, int):
        return ["integer", str(value)]
    if isinstance(value, float):
        return ["real", "nan" if math.isnan(value) else struct.pack(">d", value).hex()]
    if isinstance(value, str):
        return ["text", value]
    if isinstance(value, bytes):
        return ["bytes", base64.b64encode(value).decode("ascii")]
    if isinstance(value, datetime.datetime):
        return ["date", str((value - UNIX_EPOCH) // datetime.timedelta(seconds=1))]
    if isinstance(value, list):
        return ["list", [describe(item) for item in value]]
    if isinstance(value, dict):
        return ["dictionary", {key: describe(item) for key, item in value.items()}]
    raise TypeError(f"no description for {type(value).__name__}")


# plistlib writes a carriage return as a line feed and refuses other control characters, and no XML
# holds U+FFFE, U+FFFF or a lone surrogate; everything else is fair, U+FEFF in front included.
TEXT_PIECES = ["a", "Z", "0", " ", "\t", "\n", "&", "<", ">", "]]>", "\"", "'", "é", "ß", "€", "\u2028",
               "\ufeff", "\ufffd", "\U0001f600", "\U0010fffd", "ｶ", "\u0301"]


def random_text(rng):
    text = "".join(rng.choice(TEXT_PIECES) for _ in range(rng.randrange(0, 8)))
    return "\ufeff" + text if rng.random() < 0.2 else text


def random_real(rng):
    choice = rng.random()
    if choice < 0.3:
        return rng.choice([0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -2.2250738585072014e-308,
                           1.7976931348623157e308, 0.1, -1.0])
    return struct.unpack(">d", rng.getrandbits(64).to_bytes(8, "big"))[0]


def random_value(rng, depth=0):
    kind = rng.randrange(8 if depth < 3 else 6)
    if kind == 0:
        return random_text(rng)
    if kind == 1:
        if rng.random() < 0.2:
            return rng.choice([-(1 << 63), (1 << 63) - 1, 0, -1, 1])
        return rng.randrange(-(1 << 63), 1 << 63) >> rng.randrange(64)
    if kind == 2:
        return random_real(rng)
    if kind == 3:
        return rng.random() < 0.5
    if kind == 4:
        return rng.randbytes(rng.randrange(0, 80))
    if kind == 5:
        # The seconds since 2001 that the other reader holds: a signed 32-bit number.
        return REFERENCE_EPOCH + datetime.timedelta(seconds=rng.randrange(-(1 << 31), 1 << 31))
    if kind == 6:
        return [random_value(rng, depth + 1) for _ in range(rng.randrange(0, 5))]
    return {random_text(rng): random_value(rng, depth + 1) for _ in range(rng.randrange(0, 5))}


def read(plist_path, description_path):
    with open(plist_path, "rb") as file:
        values = plistlib.loads(file.read(), fmt=plistlib.FMT_XML)
    with open(description_path, encoding="utf-8") as file:
        expected = json.load(file)
    if not isinstance(values, list) or len(values) != len(expected):
        print(f"root: {describe(values)!r} for {len(expected)} values", file=sys.stderr)
        return 1
    mismatches = [i for i, (value, want) in enumerate(zip(values, expected)) if describe(value) != want]
    for i in mismatches[:5]:
        print(f"value {i}: read {describe(values[i])!r}, written {expected[i]!r}", file=sys.stderr)
    return 1 if mismatches else 0


def write(seed, count, plist_path, description_path):
    rng = random.Random(seed)
    values = [random_value(rng) for _ in range(count)]
    with open(plist_path, "wb") as file:
        file.write(plistlib.dumps(values, fmt=plistlib.FMT_XML))
    # Escaped, as Qt's JSON reader drops a raw U+FEFF at the start of a string.
    with open(description_path, "w", encoding="ascii") as file:
        json.dump([describe(value) for value in values], file)
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "read":
        sys.exit(read(sys.argv[2], sys.argv[3]))
    if len(sys.argv) == 6 and sys.argv[1] == "write":
        sys.exit(write(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
