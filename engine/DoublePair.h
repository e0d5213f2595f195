#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TINDRA_DOUBLE_PAIR_SSE2 1
#else
#define TINDRA_DOUBLE_PAIR_SSE2 0
#endif

namespace tindra
{
// Two doubles worked on together: the filter bank runs channel 0 and channel 1 of a sample side by side.
// Each lane computes exactly what the same double expression computes on its own (one IEEE rounding per
// operation, no fused multiply-add), so a stereo filter sounds bit for bit as two mono ones. SSE2 where
// the target has it (every x86-64), two plain doubles elsewhere.
struct DoublePair
{
#if TINDRA_DOUBLE_PAIR_SSE2
    __m128d v;

    static DoublePair of(double lane0, double lane1)
    {
        return {_mm_set_pd(lane1, lane0)};
    }
    static DoublePair broadcast(double value)
    {
        return {_mm_set1_pd(value)};
    }

    // The two floats widened.
    static DoublePair fromFloats(float lane0, float lane1)
    {
        return {_mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(lane0), _mm_set_ss(lane1)))};
    }

    double lane0() const
    {
        return _mm_cvtsd_f64(v);
    }
    double lane1() const
    {
        return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
    }

    // Each lane rounded to single precision (as static_cast<float> does) and widened again.
    DoublePair roundedToFloat() const
    {
        return {_mm_cvtps_pd(_mm_cvtpd_ps(v))};
    }

    void toFloats(float& lane0Out, float& lane1Out) const
    {
        const __m128 f = _mm_cvtpd_ps(v);
        lane0Out = _mm_cvtss_f32(f);
        lane1Out = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
    }

    friend DoublePair operator+(DoublePair a, DoublePair b)
    {
        return {_mm_add_pd(a.v, b.v)};
    }
    friend DoublePair operator-(DoublePair a, DoublePair b)
    {
        return {_mm_sub_pd(a.v, b.v)};
    }
    friend DoublePair operator*(DoublePair a, DoublePair b)
    {
        return {_mm_mul_pd(a.v, b.v)};
    }
    friend DoublePair operator/(DoublePair a, DoublePair b)
    {
        return {_mm_div_pd(a.v, b.v)};
    }

    // |x| and the sign bit of each lane.
    DoublePair magnitude() const
    {
        return {_mm_andnot_pd(_mm_set1_pd(-0.0), v)};
    }
    DoublePair signBit() const
    {
        return {_mm_and_pd(_mm_set1_pd(-0.0), v)};
    }
    // Sets the sign bits given by a signBit() result (the lanes of this pair must be non-negative).
    DoublePair withSignBit(DoublePair sign) const
    {
        return {_mm_or_pd(v, sign.v)};
    }

    // min(this, limit) per lane; a NaN lane stays NaN.
    DoublePair atMost(DoublePair limit) const
    {
        return {_mm_min_pd(limit.v, v)};
    }

    // 2^k for lanes holding integers k in [0, 1023], built from the exponent bits.
    DoublePair powerOfTwo() const
    {
        const __m128i k = _mm_unpacklo_epi32(_mm_cvtpd_epi32(v), _mm_setzero_si128());
        return {_mm_castsi128_pd(_mm_slli_epi64(_mm_add_epi64(k, _mm_set1_epi64x(1023)), 52))};
    }
#else
    double v[2];

    static DoublePair of(double lane0, double lane1)
    {
        return {{lane0, lane1}};
    }
    static DoublePair broadcast(double value)
    {
        return {{value, value}};
    }
    static DoublePair fromFloats(float lane0, float lane1)
    {
        return {{double(lane0), double(lane1)}};
    }

    double lane0() const
    {
        return v[0];
    }
    double lane1() const
    {
        return v[1];
    }

    DoublePair roundedToFloat() const
    {
        return {{double(float(v[0])), double(float(v[1]))}};
    }

    void toFloats(float& lane0Out, float& lane1Out) const
    {
        lane0Out = float(v[0]);
        lane1Out = float(v[1]);
    }

    friend DoublePair operator+(DoublePair a, DoublePair b)
    {
        return {{a.v[0] + b.v[0], a.v[1] + b.v[1]}};
    }
    friend DoublePair operator-(DoublePair a, DoublePair b)
    {
        return {{a.v[0] - b.v[0], a.v[1] - b.v[1]}};
    }
    friend DoublePair operator*(DoublePair a, DoublePair b)
    {
        return {{a.v[0] * b.v[0], a.v[1] * b.v[1]}};
    }
    friend DoublePair operator/(DoublePair a, DoublePair b)
    {
        return {{a.v[0] / b.v[0], a.v[1] / b.v[1]}};
    }

    DoublePair magnitude() const
    {
        return {{withBits(bits(v[0]) & ~signMask), withBits(bits(v[1]) & ~signMask)}};
    }
    DoublePair signBit() const
    {
        return {{withBits(bits(v[0]) & signMask), withBits(bits(v[1]) & signMask)}};
    }
    DoublePair withSignBit(DoublePair sign) const
    {
        return {{withBits(bits(v[0]) | bits(sign.v[0])), withBits(bits(v[1]) | bits(sign.v[1]))}};
    }

    DoublePair atMost(DoublePair limit) const
    {
        return {{limit.v[0] < v[0] ? limit.v[0] : v[0], limit.v[1] < v[1] ? limit.v[1] : v[1]}};
    }

    DoublePair powerOfTwo() const
    {
        return {{powerOfTwo(v[0]), powerOfTwo(v[1])}};
    }

private:
    static double powerOfTwo(double k)
    {
        return k == k ? withBits(std::uint64_t(std::int64_t(k) + 1023) << 52) : k;
    }

    static constexpr std::uint64_t signMask = std::uint64_t(1) << 63;
    static std::uint64_t bits(double x)
    {
        std::uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }
    static double withBits(std::uint64_t b)
    {
        double x;
        std::memcpy(&x, &b, sizeof x);
        return x;
    }
#endif
};
} // namespace tindra
