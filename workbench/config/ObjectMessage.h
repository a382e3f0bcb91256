#pragma once

#include <cstdint>

// The message record the main window's system panel and the module windows send to the device
// objects. For drag messages Data carries the kind of the dragged library item (its TypeID: 1 a
// host, 2 a network object, ...) and Param its number within that kind (its ModueID); an object
// that accepts the drag writes OM_ACCEPT into Data. For a mouse-down Param is the button (0 left,
// 1 right, 2 middle). X and Y are client coordinates of the sending window.
struct ObjectMessage_T {
    std::int32_t Data = 0;
    std::int32_t Msg = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Param = 0;
};

inline constexpr std::int32_t OM_MOUSEDOWN = 22;
inline constexpr std::int32_t OM_DRAGDROP = 27;
inline constexpr std::int32_t OM_DRAGOVER = 28;
inline constexpr std::int32_t OM_DBLCLICK = 29;
inline constexpr std::int32_t OM_MOUSEMOVE = 30;

inline constexpr std::int32_t OM_ACCEPT = 111;

// Mouse buttons in the Param of OM_MOUSEDOWN.
inline constexpr std::int32_t OM_LEFT_BUTTON = 0;
inline constexpr std::int32_t OM_RIGHT_BUTTON = 1;
inline constexpr std::int32_t OM_MIDDLE_BUTTON = 2;
