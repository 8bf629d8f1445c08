#include "engine/physics/Geometry.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The maths runs in double: squared distances of large float coordinates
// neither overflow nor lose the "exactly touching" case to rounding.
struct DVec {
  double x = 0, y = 0;

  DVec operator+(DVec o) const { return {x + o.x, y + o.y}; }
  DVec operator-(DVec o) const { return {x - o.x, y - o.y}; }
  DVec operator-() const { return {-x, -y}; }
  DVec operator*(double s) const { return {x * s, y * s}; }
};

double Dot(DVec a, DVec b) { return a.x * b.x + a.y * b.y; }
// Quarter turn counter-clockwise.
DVec Perp(DVec v) { return {-v.y, v.x}; }
DVec ToD(Vec2 v) { return {v.x, v.y}; }

// Results can exceed float range for absurd but finite inputs; saturate
// instead of handing out infinities.
float ToF(double v) { return static_cast<float>(std::fmax(-FLT_MAX, std::fmin(FLT_MAX, v))); }
Vec2 ToF(DVec v) { return {ToF(v.x), ToF(v.y)}; }

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const Circle& c) { return Finite(c.center) && std::isfinite(c.radius); }
bool Finite(const OrientedBox& b) {
  return Finite(b.center) && Finite(b.halfExtents) && std::isfinite(b.angleDegrees);
}

// Local x axis of a box. Quarter turns are exact so a brick at 90 or 180
// degrees behaves exactly like an unrotated one.
DVec AxisFromAngle(float degrees) {
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360.0;
  if (d == 0) return {1, 0};
  if (d == 90) return {0, 1};
  if (d == 180) return {-1, 0};
  if (d == 270) return {0, -1};
  double r = d * (3.14159265358979323846 / 180.0);
  return {std::cos(r), std::sin(r)};
}

struct Box {
  DVec center, u, v;  // u, v: local x and y axes in world space
  double hx = 0, hy = 0;
};

Box MakeBox(const OrientedBox& b, DVec origin) {
  Box box;
  box.center = ToD(b.center) - origin;
  box.u = AxisFromAngle(b.angleDegrees);
  box.v = Perp(box.u);
  box.hx = std::fabs(static_cast<double>(b.halfExtents.x));
  box.hy = std::fabs(static_cast<double>(b.halfExtents.y));
  return box;
}

// One side of a box: outward normal, the tangent running counter-clockwise
// along it, and the half extents along each.
struct Face {
  DVec normal, tangent;
  double normalExtent = 0, tangentExtent = 0;

  DVec Mid(const Box& box) const { return box.center + normal * normalExtent; }
  DVec Start(const Box& box) const { return Mid(box) - tangent * tangentExtent; }
  DVec End(const Box& box) const { return Mid(box) + tangent * tangentExtent; }
};

constexpr int kFaceCount = 4;

// Top first, so exact ties (coincident boxes) resolve to the local +y face,
// matching the (0, 1) choice for coincident circles.
Face FaceOf(const Box& box, int index) {
  switch (index) {
    case 0:
      return {box.v, -box.u, box.hy, box.hx};
    case 1:
      return {box.u, box.v, box.hx, box.hy};
    case 2:
      return {-box.v, box.u, box.hy, box.hx};
    default:
      return {-box.u, -box.v, box.hx, box.hy};
  }
}

// Half the width of the box's shadow on the unit axis n.
double ProjectedRadius(const Box& box, DVec n) {
  return box.hx * std::fabs(Dot(n, box.u)) + box.hy * std::fabs(Dot(n, box.v));
}

// Largest gap between a face plane of `ref` and the nearest point of `other`;
// negative means overlap along that face's normal.
double MaxFaceSeparation(const Box& ref, const Box& other, int* bestFace) {
  double best = -INFINITY;
  for (int i = 0; i < kFaceCount; ++i) {
    Face f = FaceOf(ref, i);
    double sep = Dot(f.normal, other.center - ref.center) - f.normalExtent - ProjectedRadius(other, f.normal);
    if (sep > best) {
      best = sep;
      *bestFace = i;
    }
  }
  return best;
}

void Fill(Manifold* out, DVec normal, double depth) {
  out->normal = ToF(normal);
  out->depth = ToF(std::fmax(0.0, depth));
}

}  // namespace

bool CollideCircles(const Circle& a, const Circle& b, Manifold* out) {
  if (out) *out = Manifold{};
  if (!Finite(a) || !Finite(b)) return false;

  double ra = std::fabs(static_cast<double>(a.radius));
  double rb = std::fabs(static_cast<double>(b.radius));
  DVec ca = ToD(a.center), cb = ToD(b.center);
  DVec d = cb - ca;
  double distSq = Dot(d, d), reach = ra + rb;
  if (distSq > reach * reach) return false;
  if (!out) return true;

  double dist = std::sqrt(distSq);
  DVec n = dist > 0 ? d * (1.0 / dist) : DVec{0, 1};
  DVec onA = ca + n * ra, onB = cb - n * rb;
  Fill(out, n, reach - dist);
  out->pointCount = 1;
  out->points[0] = ToF((onA + onB) * 0.5);
  return true;
}

bool CollideBoxCircle(const OrientedBox& a, const Circle& b, Manifold* out) {
  if (out) *out = Manifold{};
  if (!Finite(a) || !Finite(b)) return false;

  // Work relative to the box centre so large world coordinates keep precision.
  DVec origin = ToD(a.center);
  Box box = MakeBox(a, origin);
  double r = std::fabs(static_cast<double>(b.radius));
  DVec rel = ToD(b.center) - origin;
  double lx = Dot(rel, box.u), ly = Dot(rel, box.v);
  bool outX = std::fabs(lx) > box.hx, outY = std::fabs(ly) > box.hy;

  DVec localNormal, localPoint;
  double depth;
  if (outX || outY) {
    localPoint = {std::fmax(-box.hx, std::fmin(box.hx, lx)), std::fmax(-box.hy, std::fmin(box.hy, ly))};
    DVec delta = DVec{lx, ly} - localPoint;
    double distSq = Dot(delta, delta);
    if (distSq > r * r) return false;
    if (!out) return true;
    double dist = std::sqrt(distSq);  // > 0: the centre is strictly outside
    if (outX && outY) {
      localNormal = delta * (1.0 / dist);
    } else if (outX) {
      localNormal = {Sign(lx), 0};  // exact axis, not a rounded division
    } else {
      localNormal = {0, Sign(ly)};
    }
    depth = r - dist;
  } else {
    if (!out) return true;
    double penX = box.hx - std::fabs(lx), penY = box.hy - std::fabs(ly);
    if (penX < penY) {
      localNormal = {Sign(lx), 0};
      localPoint = {Sign(lx) * box.hx, ly};
      depth = r + penX;
    } else {
      localNormal = {0, Sign(ly)};
      localPoint = {lx, Sign(ly) * box.hy};
      depth = r + penY;
    }
  }

  Fill(out, box.u * localNormal.x + box.v * localNormal.y, depth);
  out->pointCount = 1;
  out->points[0] = ToF(origin + box.u * localPoint.x + box.v * localPoint.y);
  return true;
}

bool CollideBoxes(const OrientedBox& a, const OrientedBox& b, Manifold* out) {
  if (out) *out = Manifold{};
  if (!Finite(a) || !Finite(b)) return false;

  DVec origin = ToD(a.center);
  Box boxA = MakeBox(a, origin), boxB = MakeBox(b, origin);

  int faceA = 0, faceB = 0;
  double sepA = MaxFaceSeparation(boxA, boxB, &faceA);
  if (sepA > 0) return false;
  double sepB = MaxFaceSeparation(boxB, boxA, &faceB);
  if (sepB > 0) return false;
  if (!out) return true;

  double scale = 1.0;
  for (double s : {boxA.hx, boxA.hy, boxB.hx, boxB.hy, std::fabs(boxB.center.x), std::fabs(boxB.center.y)}) {
    scale = std::fmax(scale, s);
  }
  // Prefer A's face unless B's is clearly better, so near-ties (parallel
  // faces) do not flip the reference box from one frame to the next.
  bool flip = sepB > sepA + 1e-5 * scale;
  const Box& ref = flip ? boxB : boxA;
  const Box& inc = flip ? boxA : boxB;
  Face refFace = FaceOf(ref, flip ? faceB : faceA);
  double separation = flip ? sepB : sepA;

  // The incident face is the one on the other box facing most against the reference normal.
  Face incFace = FaceOf(inc, 0);
  for (int i = 1; i < kFaceCount; ++i) {
    Face f = FaceOf(inc, i);
    if (Dot(f.normal, refFace.normal) < Dot(incFace.normal, refFace.normal)) incFace = f;
  }

  // Clip the incident edge to the slab between the reference face's side planes.
  DVec p0 = incFace.Start(inc), p1 = incFace.End(inc);
  double lo = Dot(refFace.tangent, refFace.Start(ref)), hi = Dot(refFace.tangent, refFace.End(ref));
  double s0 = Dot(refFace.tangent, p0), ds = Dot(refFace.tangent, p1) - s0;
  double tMin = 0, tMax = 1;
  if (ds != 0) {
    double ta = (lo - s0) / ds, tb = (hi - s0) / ds;
    if (ta > tb) std::swap(ta, tb);
    tMin = std::fmax(0.0, ta);
    tMax = std::fmin(1.0, tb);
  } else if (s0 < lo || s0 > hi) {
    tMin = 1, tMax = 0;
  }

  DVec candidates[2];
  int candidateCount = 0;
  if (tMin <= tMax) {
    candidates[candidateCount++] = p0 + (p1 - p0) * tMin;
    candidates[candidateCount++] = p0 + (p1 - p0) * tMax;
  } else {
    // Only rounding or a degenerate face gets here; the deepest corner of
    // the incident box is still a truthful contact.
    DVec deepest = inc.center;
    deepest = deepest - inc.u * (inc.hx * Sign(Dot(inc.u, refFace.normal)));
    deepest = deepest - inc.v * (inc.hy * Sign(Dot(inc.v, refFace.normal)));
    candidates[candidateCount++] = deepest;
  }

  // Keep the clipped points that are behind (or on) the reference face.
  double planeOffset = Dot(refFace.normal, refFace.Mid(ref));
  double keepTolerance = 1e-6 * scale;
  DVec kept[2];
  double keptSep[2];
  int keptCount = 0;
  int leastSeparated = 0;
  double candidateSep[2];
  for (int i = 0; i < candidateCount; ++i) {
    candidateSep[i] = Dot(refFace.normal, candidates[i]) - planeOffset;
    if (candidateSep[i] < candidateSep[leastSeparated]) leastSeparated = i;
    if (candidateSep[i] > keepTolerance) continue;
    // Degenerate (zero-length) faces clip to one point twice.
    if (keptCount == 1 && std::fabs(kept[0].x - candidates[i].x) <= keepTolerance &&
        std::fabs(kept[0].y - candidates[i].y) <= keepTolerance) {
      continue;
    }
    kept[keptCount] = candidates[i];
    keptSep[keptCount] = candidateSep[i];
    ++keptCount;
  }
  if (keptCount == 0) {
    kept[0] = candidates[leastSeparated];
    keptSep[0] = candidateSep[leastSeparated];
    keptCount = 1;
  }

  Fill(out, flip ? -refFace.normal : refFace.normal, -separation);
  out->pointCount = keptCount;
  for (int i = 0; i < keptCount; ++i) {
    // Halfway between the incident point and its projection on the reference face.
    out->points[i] = ToF(origin + kept[i] - refFace.normal * (keptSep[i] * 0.5));
  }
  return true;
}

}  // namespace engine
