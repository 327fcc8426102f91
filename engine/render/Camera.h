#pragma once
// An orthographic camera looking down the depth axis at its object's position (rotation is not
// applied). The frame is drawn through the main camera: the enabled one with the lowest depth.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

enum class CameraClearFlags {
    SolidColor,  ///< the frame starts filled with `backgroundColor`
    Nothing,     ///< the frame starts with what the host had
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    /// Half the visible height in world units; the visible width follows the screen's aspect.
    float orthographicSize = 5;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = CameraView{}.clearColor;
    /// Lower depth wins the main camera; ties go to the camera created first.
    float depth = -1;

    /// The main camera in the loaded scenes, or null.
    static Camera* Main();

    /// World point to screen pixels (origin bottom left) for the current screen size; z is the
    /// depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen pixels to the world point; the screen point's z is the depth in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Screen pixels per world unit for the current screen size.
    float PixelsPerUnit() const;
    CameraView View() const;
};

}  // namespace engine
