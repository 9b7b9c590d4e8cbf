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

// Sets the legend font.
void legend_font(cairo_t* cr, double size);
// Draws a placed legend; (ox, oy) is the picture's position on the gauge.
void draw_legend(cairo_t* cr, const Legend& legend, double ox, double oy);

}  // namespace kvart
