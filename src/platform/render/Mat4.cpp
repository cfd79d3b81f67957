/*
 * Builds the renderer's matrices and applies them to points and normals, taking a point as a
 * column vector on the right of the matrix. TRS carries a point from model to world, View on into
 * eye space, and Perspective or Orthographic into clip space, so a chain reads projection * view *
 * model. TRS and Orthographic write only some entries over the identity a new Mat4 holds, while
 * Perspective clears it first.
 */
#include "platform/render/Mat4.h"

#include <cmath>

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    // Each column is where a scaled unit axis lands once rotated, so scale acts first, along the
    // object's own axes.
    Vec3 columns[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0}, rotation * Vec3{0, 0, scale.z}};
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = columns[c].x;
        r.at(1, c) = columns[c].y;
        r.at(2, c) = columns[c].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
    // Inverse of the camera's rigid transform, then Z flipped: eye space looks down -Z.
    Quat inverse = rotation.Inverse();
    // Maps p to inverse * p - inverse * position, which puts the camera itself at the origin.
    Mat4 r = TRS(inverse * -position, inverse, Vec3::One());
    // Covers all four columns, since the translation's z must change sign together with the axes.
    for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
    return r;
}

Mat4 Mat4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fieldOfView * kDegToRad * 0.5f);
    Mat4 r;
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 this is -2 and the next entry -3: eye z -1 gives -1 / 1 = -1, and z -3
    // gives 3 / 3 = 1.
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r.at(3, 2) = -1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    float v[4] = {p.x, p.y, p.z, 1};
    float out[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * v[k];
    // A w of nearly zero has no usable quotient, so such a point comes back undivided.
    float w = std::fabs(out[3]) > 1e-12f ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

float Mat4::Determinant3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) - at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

std::array<float, 9> Mat4::NormalMatrix() const {
    auto a = [&](int row, int c) { return at(row, c); };
    // Cofactor matrix of the upper 3x3 divided by the determinant is its inverse transpose.
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    float c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    float c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    float c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    float c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    float det = Determinant3();
    // Catches tiny scales as well as zero: a uniform 0.00005 has a determinant of about 1.25e-13.
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float s = 1.0f / det;
    // Column-major: column j holds the cofactors of column j.
    return {c00 * s, c10 * s, c20 * s, c01 * s, c11 * s, c21 * s, c02 * s, c12 * s, c22 * s};
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 o;
    o.at(0, 0) = 2 / (right - left);
    o.at(1, 1) = 2 / (top - bottom);
    o.at(2, 2) = -2 / (farPlane - nearPlane);
    o.at(0, 3) = -(right + left) / (right - left);
    o.at(1, 3) = -(top + bottom) / (top - bottom);
    o.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return o;
}
