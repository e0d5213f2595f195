#include "engine/Svf.h"

#include "engine/FilterDesign.h"
#include "engine/FilterType.h"

#include <cmath>

namespace tindra
{
// The shelves move g by sqrt(A) so that their corner sits where the cookbook's does; together with the
// output weights every type equals the bilinear transform of its analog prototype, prewarped at f.
void Svf::setCoefficients(int type, double freq, double q, double gainDb, double sampleRate)
{
    const FilterDesign d(freq, q, gainDb, sampleRate);
    const double A = d.a;
    const double t = std::tan(FilterDesign::pi * d.freq / sampleRate);

    double g = t;
    double k = 1.0 / d.q;
    switch (static_cast<FilterType>(type))
    {
    case FilterType::lowShelf:
        g = t / std::sqrt(A);
        m0 = 1.0;
        m1 = k * (A - 1.0);
        m2 = A * A - 1.0;
        break;
    case FilterType::highShelf:
        g = t * std::sqrt(A);
        m0 = A * A;
        m1 = k * (1.0 - A) * A;
        m2 = 1.0 - A * A;
        break;
    case FilterType::lowPass:
        m0 = 0.0;
        m1 = 0.0;
        m2 = 1.0;
        break;
    case FilterType::highPass:
        m0 = 1.0;
        m1 = -k;
        m2 = -1.0;
        break;
    case FilterType::bandPass: // 0 dB at the centre
        m0 = 0.0;
        m1 = k;
        m2 = 0.0;
        break;
    case FilterType::notch:
        m0 = 1.0;
        m1 = -k;
        m2 = 0.0;
        break;
    case FilterType::bell:
    default: // every type value outside 1..6 is a bell
        k = 1.0 / (A * d.q);
        m0 = 1.0;
        m1 = k * (A * A - 1.0);
        m2 = 0.0;
        break;
    }

    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}
} // namespace tindra
