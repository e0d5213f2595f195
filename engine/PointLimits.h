#pragma once

namespace tindra
{
// The range of a point's Q and gain that the editor offers and the filter edits keep to: the gain and Q
// edits clamp every point they write to it, the Q and gain fields and the curve display's wheel stay
// inside it, and the curve display shows exactly this gain range, top to bottom. Points that come from
// saved states and presets are not clamped to it; the filter designs make any value safe.
namespace PointLimits
{
inline constexpr float minQ = 0.1f;
inline constexpr float maxQ = 18.0f;
inline constexpr float minGainDb = -24.0f;
inline constexpr float maxGainDb = 24.0f;
} // namespace PointLimits
} // namespace tindra
