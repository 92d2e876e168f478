#!/usr/bin/env python3
"""trig_constants.py -- prints the double-double constants of engine/src/ZKTrig.cpp, computed with
80 decimal digits: pi and its fractions, 1/n!, atan(i/16) and 1/k. Each constant is the pair
(hi, lo) with hi the double nearest the value and lo the double nearest what is left."""
from decimal import Decimal as D, getcontext
from fractions import Fraction as F
getcontext().prec = 80
def pi():
    # Machin: pi = 16 atan(1/5) - 4 atan(1/239)
    def at(invx):
        x = D(1)/invx; x2 = x*x; s = D(0); t = x; n = 1; sign = 1
        while True:
            term = t/n
            if term < D(10)**-78: break
            s += sign*term; t *= x2; n += 2; sign = -sign
        return s
    return 16*at(D(5)) - 4*at(D(239))
def atan(x):
    # x <= 1: three halvings of the angle, then the series
    x = D(x)
    for _ in range(3):
        x = x/(1+(1+x*x).sqrt())
    s = D(0); t = x; n = 1; sign = 1; x2 = x*x
    while True:
        term = t/n
        if abs(term) < D(10)**-78: break
        s += sign*term; t *= x2; n += 2; sign = -sign
    return 8*s
def split(v, parts):
    fr = F(v)
    out = []
    for _ in range(parts):
        h = float(fr); out.append(h); fr -= F(h)
    return out

def main():
    P = pi()
    facts = [1]
    for n in range(1, 33):
        facts.append(facts[-1] * n)
    print("// 1/n! for n = 0..32")
    print("const DD kInvFactorial[33] = {")
    for n in range(33):
        h, l = split(D(1) / D(facts[n]), 2)
        print("    {%r, %r}," % (h, l))
    print("};")
    print("const DD kAtanOfSixteenths[17] = {")
    for i in range(17):
        h, l = split(atan(D(i) / 16), 2)
        print("    {%r, %r},  // atan(%d/16)" % (h, l, i))
    print("};")
    print("const DD kInvOdd[12] = {")
    for k in range(1, 24, 2):
        h, l = split(D(1) / D(k), 2)
        print("    {%r, %r},  // 1/%d" % (h, l, k))
    print("};")
    for name, v in [("kPi", P), ("kHalfPi", P / 2), ("kQuarterPi", P / 4), ("kThreeQuarterPi", 3 * P / 4)]:
        h, l = split(v, 2)
        print("const DD %s = {%r, %r};" % (name, h, l))
    h, m, l = split(P / 2, 3)
    print("const double kHalfPiHi = %r, kHalfPiMid = %r, kHalfPiLo = %r;" % (h, m, l))
    print("const double kTwoOverPi = %r;" % float(F(2 / P)))


if __name__ == "__main__":
    main()
