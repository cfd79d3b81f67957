// 4x4 matrices for the renderer: column-major floats as OpenGL takes them. Model matrices are built
// in the game's left-handed world (X right, Y up, Z forward); the view matrix turns that into the
// right-handed eye space OpenGL projects (camera looking down -Z).
#pragma once

#include <array>

#include "platform/core/Math.h"

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    const float* data() const { return m.data(); }

    static Mat4 Identity() { return {}; }
    // Translation * rotation * scale, the local matrix of a transform.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // The view of a camera at `position` with `rotation` (its forward is the view direction).
    static Mat4 View(Vec3 position, Quat rotation);
    // OpenGL clip space from eye space; fieldOfView is vertical, in degrees.
    static Mat4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);

    // OpenGL clip space from eye space, parallel projection of the box left..right, bottom..top,
    // nearPlane..farPlane in front of the eye.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(Vec3 p) const;  // with the perspective divide
    // Determinant of the upper 3x3: negative when the matrix mirrors.
    float Determinant3() const;
    // Inverse transpose of the upper 3x3, column-major: turns model-space normals into world space
    // under any scale. The identity when the matrix is singular (a zero scale).
    std::array<float, 9> NormalMatrix() const;
};
