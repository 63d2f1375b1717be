/*
 * Turns waypoints into a polyline with running lengths and moves a value along it. Begin reads the
 * start point, and Build then fills m_points and m_lengths, which have the same size and share
 * indices. Apply finds its point by length through PointAt, so uneven spacing of the points does
 * not change the speed.
 */
#include "tween/PathTween.h"

#include <algorithm>

namespace ww {

namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

PathTween::PathTween(TweenManager& manager, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                     std::vector<Vec3> waypoints, float duration, PathOptions options)
    : TweenBase(manager, duration),
      m_getter(std::move(getter)),
      m_setter(std::move(setter)),
      m_waypoints(std::move(waypoints)),
      m_options(options) {
    // At least 1, because Build divides by it and would otherwise add no samples.
    m_options.resolution = std::clamp(m_options.resolution, 1, 100);
}

void PathTween::Begin() {
    Build(m_getter());
}

// Relative waypoints count from the start, not from each other: start x = 1 with waypoints 2 and 3
// gives corners at 1, 3 and 4.
void PathTween::Build(Vec3 start) {
    std::vector<Vec3> corners;
    corners.reserve(m_waypoints.size() + 2);
    corners.push_back(start);
    for (const Vec3& w : m_waypoints)
        corners.push_back(m_opts.relative ? start + w : w);
    if (m_options.closed) corners.push_back(start);

    m_points.clear();
    if (m_options.type == PathType::Linear || corners.size() < 3) {
        m_points = corners;
    } else {
        // Uniform Catmull-Rom through every corner; the ends (or, when closed, the neighbours across the
        // seam) give the outer tangents.
        const size_t n = corners.size();
        auto at = [&](long i) -> Vec3 {
            if (m_options.closed) {
                long m = static_cast<long>(n) - 1;  // the last corner repeats the first
                // The second modulo is for negative indices: with 5 corners m is 4, so -1 gives
                // corner 3 and 5 gives corner 1.
                return corners[static_cast<size_t>(((i % m) + m) % m)];
            }
            return corners[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
        };
        m_points.push_back(corners[0]);
        // Each segment adds its end but not its start, which is already there: 4 corners at
        // resolution 10 give 31 points.
        for (size_t s = 0; s + 1 < n; ++s) {
            long i = static_cast<long>(s);
            for (int k = 1; k <= m_options.resolution; ++k) {
                float t = static_cast<float>(k) / static_cast<float>(m_options.resolution);
                m_points.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t));
            }
        }
    }
    m_lengths.assign(m_points.size(), 0.0f);
    for (size_t i = 1; i < m_points.size(); ++i)
        m_lengths[i] = m_lengths[i - 1] + Vec3::Distance(m_points[i - 1], m_points[i]);
}

Vec3 PathTween::PointAt(float fraction) const {
    if (m_points.empty()) return {};
    float total = Length();
    if (total <= 0) return m_points.back();
    float d = std::clamp(fraction, 0.0f, 1.0f) * total;
    // Finds the first point at or beyond d. With lengths 0, 3, 7 and fraction 0.5, d is 3.5, so i
    // is 2 and t is 0.5 / 4 = 0.125.
    auto it = std::lower_bound(m_lengths.begin(), m_lengths.end(), d);
    if (it == m_lengths.begin()) return m_points.front();
    if (it == m_lengths.end()) return m_points.back();
    size_t i = static_cast<size_t>(it - m_lengths.begin());
    float seg = m_lengths[i] - m_lengths[i - 1];
    float t = seg > 0 ? (d - m_lengths[i - 1]) / seg : 1.0f;
    return Vec3::Lerp(m_points[i - 1], m_points[i], t);
}

void PathTween::Apply(int loop, double pos, bool) {
    if (TargetDead() || m_points.empty()) return;
    Vec3 v = PointAt(EasedFraction(loop, pos));
    // Each finished loop shifts the path by its end minus its start; a closed path has no such
    // shift and repeats in place.
    if (m_opts.repeatMode == RepeatMode::Accumulate && loop > 0)
        v += (m_points.back() - m_points.front()) * static_cast<float>(loop);
    m_setter(v);
}

void PathTween::OnRewind() {
    // Before the start there is no path, and so no start value to show.
    if (m_started && !m_points.empty()) m_setter(m_points.front());
}

}  // namespace ww
