#include "engine/physics/ShapeOverlap2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

namespace engine {

namespace {

struct Span {
    float minX, minY, maxX, maxY;
};

// The world box of a polygon of four vertices whose edges lie along the axes, on an unrotated
// transform; false for any other shape or pose.
bool AxisBox(const b2Shape& s, const b2Transform& xf, Span& out) {
    if (s.GetType() != b2Shape::e_polygon || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
    const auto& p = static_cast<const b2PolygonShape&>(s);
    if (p.m_count != 4) return false;
    const b2Vec2* v = p.m_vertices;
    const bool alongX = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
    const bool alongY = v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
    if (!alongX && !alongY) return false;
    // As b2Mul(xf, v) puts the vertices into the world with an identity rotation.
    out = {std::min(v[0].x, v[2].x) + xf.p.x, std::min(v[0].y, v[2].y) + xf.p.y, std::max(v[0].x, v[2].x) + xf.p.x,
           std::max(v[0].y, v[2].y) + xf.p.y};
    return true;
}

}  // namespace

bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
    Span sa, sb;
    if (AxisBox(a, xfA, sa) && AxisBox(b, xfB, sb)) {
        const float gapX = std::max(sb.minX - sa.maxX, sa.minX - sb.maxX);
        const float gapY = std::max(sb.minY - sa.maxY, sa.minY - sb.maxY);
        const float sum = sa.minX + sa.maxX + sa.minY + sa.maxY + sb.minX + sb.maxX + sb.minY + sb.maxY;
        if (!std::isfinite(sum)) return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
        if (gapX <= 0.0f && gapY <= 0.0f) return true;  // the boxes themselves overlap
        const float dx = std::max(gapX, 0.0f), dy = std::max(gapY, 0.0f);
        const float gap = std::sqrt(dx * dx + dy * dy);
        // b2TestOverlap's own margin on top of the skins.
        const float skins = a.m_radius + b.m_radius + 10.0f * b2_epsilon;
        // GJK's distance is off by a few roundings of the coordinates; outside this band around
        // the skin (tens of them) it agrees with the exact gap.
        const float far = std::max({std::fabs(sa.minX), std::fabs(sa.maxX), std::fabs(sa.minY), std::fabs(sa.maxY),
                                    std::fabs(sb.minX), std::fabs(sb.maxX), std::fabs(sb.minY), std::fabs(sb.maxY)});
        const float band = 1e-5f + 4e-6f * far;
        if (gap < skins - band) return true;
        if (gap > skins + band) return false;
    }
    return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

}  // namespace engine
