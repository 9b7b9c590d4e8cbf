// Where the words go: the engraved legends of every control, the position
// words of the selectors and the numerals of the dial faces, placed so that
// none covers another, a control's picture or a frame it does not belong to.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plan.h"

typedef struct _cairo cairo_t;

namespace kvart {

// A dial face as drawn on a static picture: picture pixels.
struct DialFace {
    double px = 0, py = 0;      // pivot
    double reach = 0;           // the needle's tip
    double arc_r = 0;           // the scale arc: just beyond the tip, or a tick's length inside it
    bool inner = false;         // the arc inside the tip (no room for it beyond)
    double tick_in = 0;         // ticks run from here ...
    double tick_out = 0;        // ... out to here, past the tip
    bool round = true;          // a disc of face_r, else the box `face`
    double face_r = 0;
    Box face;                   // the face's bounding box
    // A marker riding an arc far from its pivot travels in a band, not on a
    // disc: the ring from band_in to band_out over the angles band_a0 to
    // band_a1 (radians, clockwise).
    bool band = false;
    double band_in = 0, band_out = 0, band_a0 = 0, band_a1 = 0;
    // The frame engraved round a face that no control's box holds (no box
    // round its pivot, or a scale reaching past the box): empty where the
    // control's box is its frame. A round face's frame is a ring about the
    // pivot just outside the face; this is its bounding box.
    Box frame;
    std::vector<const DialMark*> marks;
    double divisor = 1;         // 1000: the scale counts in thousands
    std::vector<Numeral> numerals;  // picture pixels
};

// The scale's span, from the first point clockwise to the last: radians, a0 < a1.
std::pair<double, double> scale_span(const DialFace& f);

// A dial numeral: the value divided by the scale's divisor, with no more
// decimals than it needs.
std::string numeral_text(double v, double divisor);

// The dial faces of a static picture, one per pivot, with their numerals placed.
std::vector<DialFace> dial_faces(const Picture& face);

// Whether a box lies on the face (inside its disc, band or box).
bool face_holds(const DialFace& f, const Box& b);

// A face under needles without a table (manifest `faces="x,y,r,n ..."`): a
// disc of radius r about (x, y) with n numerals clockwise from 12 o'clock (a
// 12-number face has 12 at the top), a tick at every mark and half mark.
// Picture pixels. Each numeral stands on its mark's ray inside the ticks; one
// that a drum's window would cover moves along its ray (in, then out) or
// takes smaller figures.
struct PlainFace {
    double x = 0, y = 0, r = 0;  // the disc
    int n = 0;
    double minor_in = 0, tick_out = 0;  // tick radii
    std::vector<double> major_in;       // where mark k's tick starts (beyond a numeral moved out)
    std::vector<Numeral> numerals;      // numeral k at mark k
};
// Throws std::runtime_error on a malformed `faces` option.
std::vector<PlainFace> plain_faces(const Picture& p);

// The windscreen above a main panel's glare shield (manifest options
// `windscreen=Y`, `posts="X,W ..."` and `mount=X,Y,W,H` on the panel's rows):
// picture pixels. Above `glare` the panel is glass (pure black, which the host
// draws transparent) but for the frame: the header rail along the top, the
// posts, and the bracket a mount (the compass) hangs on with its plate. The
// glare shield's coaming runs from `glare` down `kGlareShield` pixels.
struct Windscreen {
    static constexpr double kHeader = 16, kGlareShield = 14, kStem = 14;
    double glare = 0;          // 0: no windscreen
    double width = 0;
    std::vector<Box> posts;    // full height, from the top to the glare shield
    std::vector<Box> mounts;   // the plates things may be mounted on
    bool present() const { return glare > 0; }
    // The frame: the header rail, the posts, each mount's plate and the stem it hangs on.
    std::vector<Box> solid() const;
    // Whether the pixel (x, y) is glass.
    bool glass(double x, double y) const;
    // Whether a box lies (partly) on the glass or the coaming, and not wholly on a mount.
    bool blocks(const Box& b) const;
};
// Reads the options of a panel row (null or a row without them: none); throws
// std::runtime_error on a malformed option.
Windscreen windscreen_of(const ArtRow* row, double picture_width);

// A pointer scale for a slider (manifest option `tracks="AX,AY,BX,BY,DX,DY,FROM,TO,STEP ..."`
// on a face row): at value 0 the pointer lies across the segment A-B, and it
// moves (DX, DY) pixels per unit; a tick every STEP from FROM to TO at both
// ends of the segment, numbered beyond A at whole values. Picture pixels.
struct Track {
    double ax = 0, ay = 0, bx = 0, by = 0, dx = 0, dy = 0, from = 0, to = 0, step = 1;
    // Everything the scale draws, its numbers included.
    Box extent() const;
};
// Throws std::runtime_error on a malformed option.
std::vector<Track> tracks_of(const ArtRow* row);

// Sets the legend font.
void legend_font(cairo_t* cr, double size);
// Draws a placed legend; (ox, oy) is the picture's position on the gauge.
void draw_legend(cairo_t* cr, const Legend& legend, double ox, double oy);

}  // namespace kvart
