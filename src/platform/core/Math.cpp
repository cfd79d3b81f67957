/*
 * Builds rotations from directions, reads them back as Euler degrees, and measures and blends
 * them. EulerAngles, Angle and Slerp do not normalise their inputs, so callers must pass unit
 * quaternions.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and becomes 270 on the
    // next line.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;  // keep -0.0001 from reading as 360
    return d;
}
}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    // The cross product vanishes when up is parallel to f, so world forward stands in for up. If f
    // lies along that axis too, r falls back to world right.
    if (r.SqrLength() < 1e-12f) r = Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrLength() < 1e-12f) r = Vec3::Right();
    Vec3 u = Cross(f, r);
    // Rotation matrix columns: r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component known to be large, which avoids dividing by a
    // value near zero. A half turn about Y has diagonal -1, 1, -1 and trace -1, so the m11 branch
    // runs with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Ry * Rx * Rz: pitch from the forward axis' height, yaw and roll from the rest.
    Vec3 f = *this * Vec3::Forward();
    Vec3 u = *this * Vec3::Up();
    Vec3 r = *this * Vec3::Right();
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sinPitch = std::clamp(-f.y, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(r.y, u.y);
    } else {  // gimbal lock: fold roll into yaw
        yaw = std::atan2(-r.z, r.x);
        roll = 0;
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(theta) approaches zero, so a normalised linear blend replaces
    // the division by it.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
