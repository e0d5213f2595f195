/*
 * Turns a slot's type, frequency, Q and gain into normalised biquad coefficients. FilterDesign
 * supplies the amplitude factor and the frequency and Q actually used. The cookbook formulas for
 * the chosen type give six raw terms, and all are divided by a0. The channel states are left
 * untouched, so a redesign takes effect on the running filter without a restart.
 */
#include "engine/Biquad.h"

#include "engine/FilterDesign.h"
#include "engine/FilterType.h"

#include <cmath>

namespace tindra
{
// Audio EQ Cookbook (R. Bristow-Johnson). The shelves use the same alpha as the bell, so the point's Q
// shapes them rather than a shelf slope.
void Biquad::setCoefficients(int type, double freq, double q, double gainDb, double sampleRate)
{
    // w0 and alpha below take their frequency and Q from this design, not from the raw arguments.
    const FilterDesign d(freq, q, gainDb, sampleRate);
    const double A = d.a;
    // For example, 1 kHz at 48 kHz gives w0 ≈ 0.1309 and cos ≈ 0.9914; with Q 0.707, alpha ≈
    // 0.1305 / 1.414 ≈ 0.0923.
    const double w0 = FilterDesign::twoPi * d.freq / sampleRate;
    const double cs = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * d.q);
    const double twoSqrtAAlpha = 2.0 * std::sqrt(A) * alpha;

    double nb0, nb1, nb2, na0, na1, na2;
    switch (static_cast<FilterType>(type))
    {
    case FilterType::lowShelf:
        // With A = 1 every numerator term equals its denominator term (for instance, both b0 and
        // a0 become 2 + 2·alpha), so the shelf is flat.
        nb0 = A * ((A + 1.0) - (A - 1.0) * cs + twoSqrtAAlpha);
        nb1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
        nb2 = A * ((A + 1.0) - (A - 1.0) * cs - twoSqrtAAlpha);
        na0 = (A + 1.0) + (A - 1.0) * cs + twoSqrtAAlpha;
        na1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
        na2 = (A + 1.0) + (A - 1.0) * cs - twoSqrtAAlpha;
        break;
    case FilterType::highShelf:
        nb0 = A * ((A + 1.0) + (A - 1.0) * cs + twoSqrtAAlpha);
        nb1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
        nb2 = A * ((A + 1.0) + (A - 1.0) * cs - twoSqrtAAlpha);
        na0 = (A + 1.0) - (A - 1.0) * cs + twoSqrtAAlpha;
        na1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
        na2 = (A + 1.0) - (A - 1.0) * cs - twoSqrtAAlpha;
        break;
    case FilterType::lowPass:
        nb0 = (1.0 - cs) / 2.0;
        nb1 = 1.0 - cs;
        nb2 = (1.0 - cs) / 2.0;
        na0 = 1.0 + alpha;
        na1 = -2.0 * cs;
        na2 = 1.0 - alpha;
        break;
    case FilterType::highPass:
        nb0 = (1.0 + cs) / 2.0;
        nb1 = -(1.0 + cs);
        nb2 = (1.0 + cs) / 2.0;
        na0 = 1.0 + alpha;
        na1 = -2.0 * cs;
        na2 = 1.0 - alpha;
        break;
    case FilterType::bandPass: // 0 dB at the centre
        nb0 = alpha;
        nb1 = 0.0;
        nb2 = -alpha;
        na0 = 1.0 + alpha;
        na1 = -2.0 * cs;
        na2 = 1.0 - alpha;
        break;
    case FilterType::notch:
        // The numerator's zeros lie on the unit circle at w0, so the output is silent there; only
        // alpha in the denominator sets the notch width.
        nb0 = 1.0;
        nb1 = -2.0 * cs;
        nb2 = 1.0;
        na0 = 1.0 + alpha;
        na1 = -2.0 * cs;
        na2 = 1.0 - alpha;
        break;
    case FilterType::bell:
    default: // every type value outside 1..6 is a bell
        // With A = 1 numerator and denominator coincide and the bell passes the signal unchanged.
        nb0 = 1.0 + alpha * A;
        nb1 = -2.0 * cs;
        nb2 = 1.0 - alpha * A;
        na0 = 1.0 + alpha / A;
        na1 = -2.0 * cs;
        na2 = 1.0 - alpha / A;
        break;
    }

    // One reciprocal scales the five stored terms; the normalised a0 is 1 and needs no field.
    const double inverseA0 = 1.0 / na0;
    b0 = nb0 * inverseA0;
    b1 = nb1 * inverseA0;
    b2 = nb2 * inverseA0;
    a1 = na1 * inverseA0;
    a2 = na2 * inverseA0;
}
} // namespace tindra
