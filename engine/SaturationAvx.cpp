// The four-lane unit of the saturation, built with AVX enabled and called only where the processor has it.
// It includes nothing but the intrinsics and headers without inline functions, so that no function shared
// with the rest of the program is compiled here with AVX instructions.
#include "engine/Saturation.h"
#include "engine/VectorTanh.h"

#include <immintrin.h>

namespace tindra::saturation
{
namespace
{
// Four doubles, each lane rounded as the scalar operation rounds (no fused multiply-add), so the results
// equal DoublePair's.
struct DoubleQuad
{
    __m256d v;

    static DoubleQuad broadcast(double value) { return {_mm256_set1_pd(value)}; }

    friend DoubleQuad operator+(DoubleQuad a, DoubleQuad b) { return {_mm256_add_pd(a.v, b.v)}; }
    friend DoubleQuad operator-(DoubleQuad a, DoubleQuad b) { return {_mm256_sub_pd(a.v, b.v)}; }
    friend DoubleQuad operator*(DoubleQuad a, DoubleQuad b) { return {_mm256_mul_pd(a.v, b.v)}; }
    friend DoubleQuad operator/(DoubleQuad a, DoubleQuad b) { return {_mm256_div_pd(a.v, b.v)}; }

    DoubleQuad magnitude() const { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), v)}; }
    DoubleQuad signBit() const { return {_mm256_and_pd(_mm256_set1_pd(-0.0), v)}; }
    DoubleQuad withSignBit(DoubleQuad sign) const { return {_mm256_or_pd(v, sign.v)}; }
    DoubleQuad atMost(DoubleQuad limit) const { return {_mm256_min_pd(limit.v, v)}; }

    // 2^k for lanes holding integers k in [0, 1023]; AVX has no wide integer arithmetic, so two halves.
    DoubleQuad powerOfTwo() const
    {
        const __m128i k = _mm256_cvtpd_epi32(v);
        const __m128i bias = _mm_set1_epi64x(1023);
        const __m128i low =
            _mm_slli_epi64(_mm_add_epi64(_mm_unpacklo_epi32(k, _mm_setzero_si128()), bias), 52);
        const __m128i high =
            _mm_slli_epi64(_mm_add_epi64(_mm_unpackhi_epi32(k, _mm_setzero_si128()), bias), 52);
        return {_mm256_castsi256_pd(_mm256_insertf128_si256(_mm256_castsi128_si256(low), high, 1))};
    }
};
} // namespace

int runWide(float* samples, int numSamples, double drive)
{
    using Q = DoubleQuad;
    const Q wet = Q::broadcast(drive), dry = Q::broadcast(1.0 - drive), oneAndHalf = Q::broadcast(1.5);

    int n = 0;
    for (; n + 4 <= numSamples; n += 4)
    {
        const Q y{_mm256_cvtps_pd(_mm_loadu_ps(samples + n))};
        const Q shaped = wet * vectorTanh(oneAndHalf * y) / oneAndHalf + dry * y;
        _mm_storeu_ps(samples + n, _mm256_cvtpd_ps(shaped.v));
    }
    return n;
}
} // namespace tindra::saturation
