#pragma once

// No includes: the AVX translation unit instantiates this with its own vector type and must not pull in
// inline functions that other, plain SSE2 code shares.

namespace tindra
{
// tanh of every lane of a vector of doubles, within about 2.5 ulp of the exact value: the analog mode's
// saturation runs it on a whole channel, two or four samples at a time, where a call to the C library's
// tanh per sample costs more than the filter itself. V is DoublePair or the AVX unit's four-lane type: it
// gives broadcast, + - * /, magnitude, signBit, withSignBit, atMost and powerOfTwo, each lane rounded as
// the scalar operation rounds, so every vector type gives the same results.
//
// tanh|x| = e / (e + 2) with e = expm1(2|x|), the sign put back last. expm1(y) is taken as
// 2^k (1 + expm1(r)) - 1 with y = k ln 2 + r, 0 <= r < ln 2 (so that the two terms never cancel), ln 2
// split in two so that k ln2Hi is exact, and expm1(r) by its Taylor series up to r^16 / 16!, whose
// remainder lies far below half an ulp, evaluated in Estrin's scheme (short dependency chains). From
// 2|x| = 40 on, tanh rounds to 1. NaN gives NaN.
template<typename V> inline V vectorTanh(V x)
{
    constexpr double ln2Hi = 6.93147180369123816490e-01;
    constexpr double ln2Lo = 1.90821492927058770002e-10;
    constexpr double inverseLn2 = 1.44269504088896338700e+00;
    constexpr double roundingShift = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer

    const auto c = [](double value) { return V::broadcast(value); };

    const V magnitude = x.magnitude();
    const V y = (magnitude + magnitude).atMost(c(40.0));
    const V k = (y * c(inverseLn2) - c(0.5) + c(roundingShift)) - c(roundingShift); // floor(y / ln 2)
    const V r = (y - k * c(ln2Hi)) - k * c(ln2Lo);

    // expm1(r) = r + r^2 (1/2! + r/3! + ... + r^14/16!)
    const V r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const auto pair = [&](double even, double odd) { return c(even) + c(odd) * r; };
    const V q0 = pair(1.0 / 2.0, 1.0 / 6.0), q1 = pair(1.0 / 24.0, 1.0 / 120.0);
    const V q2 = pair(1.0 / 720.0, 1.0 / 5040.0), q3 = pair(1.0 / 40320.0, 1.0 / 362880.0);
    const V q4 = pair(1.0 / 3628800.0, 1.0 / 39916800.0), q5 = pair(1.0 / 479001600.0, 1.0 / 6227020800.0);
    const V q6 = pair(1.0 / 87178291200.0, 1.0 / 1307674368000.0), q7 = c(1.0 / 20922789888000.0);
    const V low = (q0 + q1 * r2) + (q2 + q3 * r2) * r4;
    const V high = (q4 + q5 * r2) + (q6 + q7 * r2) * r4;
    const V expm1R = r + r2 * (low + high * r8);

    const V scale = k.powerOfTwo();
    const V e = (scale - c(1.0)) + scale * expm1R;
    return (e / (e + c(2.0))).withSignBit(x.signBit());
}
} // namespace tindra
