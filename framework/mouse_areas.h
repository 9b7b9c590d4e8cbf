// Mouse-area lists, event bits and tooltip argument records.
#pragma once

#include "host_services.h"

namespace kv {

// Describes a gauge's mouse areas as flat arrays of fixed-size records, built by constexpr
// functions so that a list can be a compile-time constant. Nesting is carried by order alone: a
// parent entry opens a group, an end-parent entry closes it, and an entry of kind 0 ends the list.
// Each builder fills the fields its kind needs and leaves the rest zero, null or without a cursor.
// The size and offset checks tie the records to the layout the host reads on 32-bit targets, so
// fields cannot be moved or widened freely.
enum MouseRectKind : uint32_t {
    kMouseEnd = 0,
    kMouseParent = 1,
    kMouseChild = 2,
    kMouseEndParent = 3,
    kMouseTooltip = 4,
};

// Pointer event bits.
inline constexpr uint32_t kEvClick = 0x20000000u;
inline constexpr uint32_t kEvDrag = 0x00800000u;
inline constexpr uint32_t kEvMove = 0x00400000u;
inline constexpr uint32_t kEvRepeat = 0x00200000u;
inline constexpr uint32_t kEvRelease = 0x00020000u;
inline constexpr uint32_t kEvLeave = 0x00000800u;

// The combinations the control families take.
inline constexpr uint32_t kClickOnly = kEvClick;
inline constexpr uint32_t kClickRepeat = kEvClick | kEvRepeat;
// The bits are disjoint, so a set is their plain OR: here 0x20000000, 0x00200000, 0x00020000 and
// 0x00000800 give 0x20220800.
inline constexpr uint32_t kPressHold = kEvClick | kEvRepeat | kEvRelease | kEvLeave;
inline constexpr uint32_t kPressHoldNoRelease = kEvClick | kEvRepeat | kEvLeave;
inline constexpr uint32_t kMoveClick = kEvClick | kEvMove;
inline constexpr uint32_t kDragRelease = kEvClick | kEvDrag | kEvRelease;
inline constexpr uint32_t kDrag = kEvClick | kEvDrag;

// Host cursor ids.
inline constexpr int32_t kCursorNone = -1;
inline constexpr int32_t kCursorArrow = 0;
inline constexpr int32_t kCursorUp = 1;
inline constexpr int32_t kCursorDown = 2;
inline constexpr int32_t kCursorHand = 5;

struct MousePoint {
    int32_t x, y;
};

using MouseCallback = int32_t(KV_CALL*)(const MousePoint* point, uint32_t flags);
using TooltipNumberCallback = double(KV_CALL*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using TooltipTextCallback = const char*(KV_CALL*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

#pragma pack(push, 4)

struct TooltipArg {
    ModuleVar source;
    // Filler that fixes the offsets: on a 32-bit target source takes 28 bytes, so these eight
    // words bring number to 28 + 32 = 60, and the one word after it brings text to 68.
    uint32_t zero7[8];
    TooltipNumberCallback number;
    uint32_t zero16;
    TooltipTextCallback text;
};
KV_ASSERT_SIZE(TooltipArg, 72);
KV_ASSERT_OFFSET(TooltipArg, number, 60);
KV_ASSERT_OFFSET(TooltipArg, text, 68);

// Word 9 of a mouse entry: a child's callback or a tooltip's text.
union MouseHandler {
    MouseCallback callback;
    const char* text;
    // Gives entries without a handler a member to initialise, so their word is a null pointer.
    const void* none;
};

struct MouseRect {
    uint32_t kind;
    int32_t x, y, width, height;
    int32_t cursor;
    uint32_t help_id;
    uint32_t events;
    uint32_t event_id_or_args;  // tooltip: entries in `args`
    MouseHandler handler;
    const TooltipArg* args;
};
KV_ASSERT_SIZE(MouseRect, 44);
KV_ASSERT_OFFSET(MouseRect, x, 4);
KV_ASSERT_OFFSET(MouseRect, height, 16);
KV_ASSERT_OFFSET(MouseRect, help_id, 24);
KV_ASSERT_OFFSET(MouseRect, cursor, 20);
KV_ASSERT_OFFSET(MouseRect, events, 28);
KV_ASSERT_OFFSET(MouseRect, event_id_or_args, 32);
KV_ASSERT_OFFSET(MouseRect, handler, 36);
KV_ASSERT_OFFSET(MouseRect, args, 40);

#pragma pack(pop)

// Entry builders, so a list reads as one line per area.
constexpr MouseRect mouse_parent(int32_t x, int32_t y, int32_t w, int32_t h) {
    return MouseRect{kMouseParent, x, y, w, h, kCursorNone, 0, 0, 0, {.none = nullptr}, nullptr};
}
constexpr MouseRect mouse_end_parent() {
    return MouseRect{kMouseEndParent, 0, 0, 0, 0, kCursorNone, 0, 0, 0, {.none = nullptr}, nullptr};
}
constexpr MouseRect mouse_end() {
    return MouseRect{kMouseEnd, 0, 0, 0, 0, kCursorNone, 0, 0, 0, {.none = nullptr}, nullptr};
}
// Only the pointers are stored, so the text and the argument records must outlive the list. The
// count has to match the length of args, since nothing here can check it.
constexpr MouseRect mouse_tooltip(const char* text, const TooltipArg* args = nullptr, uint32_t count = 0) {
    return MouseRect{kMouseTooltip, 0, 0, 0, 0, kCursorNone, 0, 0, count, {.text = text}, args};
}
constexpr MouseRect mouse_child(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t events,
                                MouseCallback callback) {
    return MouseRect{kMouseChild, x, y, w, h, cursor, 0, events, 0, {.callback = callback}, nullptr};
}

// A nested parent holding only its tooltip: three entries.
struct TooltipBox {
    MouseRect parent, tooltip, end;
};
constexpr TooltipBox tooltip_box(const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    return TooltipBox{mouse_parent(x, y, w, h), mouse_tooltip(text), mouse_end_parent()};
}
// On a 32-bit target this is 3 * 44 = 132 bytes. Padding or an extra member would break a walk
// over the list in steps of one MouseRect.
static_assert(sizeof(TooltipBox) == 3 * sizeof(MouseRect), "tooltip boxes lie flat in a mouse list");

}  // namespace kv
