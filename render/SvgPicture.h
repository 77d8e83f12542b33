// The drawing of a store as one self-contained SVG 1.1 picture (UTF-8, no scripts, no external
// references). The drawing is fitted to a panel whose longer side is 1000 px, whatever its
// units; widths, line types, colours and texts follow the rules of Pens.h and TextBox.h.
// Entities of one style are one path element of many subpaths, so that a picture of a million
// entities stays a few thousand elements; within a path, subpaths come in arrival order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JwwGaibu.h"

namespace render {

// The widths of the stored lines, full circles and arcs at some earlier moment, by index into
// their arrays: the store then holds the widths after a change.
struct EarlierWidths {
    std::vector<int32_t> lines, circles, arcs;
};

// The widths the store holds now.
EarlierWidths TakeWidths(const TJGdata& jg);

struct Options {
    // With earlier widths the picture shows the change: entities whose width differs are drawn
    // on top with a highlight, and a legend lists the line types that change.
    const EarlierWidths* before = nullptr;
    bool sideBySide = false;   // with before: the drawing before and after, side by side
    bool changedOnly = false;  // with before: what does not change is dimmed
    // A large drawing leaves out what later paint covers wholly, which changes no pixel; with
    // this, every entity is drawn.
    bool keepCovered = false;
    // The name of a line type in the legend; without it, "line type N".
    std::function<std::u16string(int32_t ltp)> lineTypeName;
};

class SvgPicture {
  public:
    // The store must outlive the picture and stay as it is while the picture is written.
    SvgPicture(const TJGdata& jg, Options options);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    // Appends the next part of the picture to out, about `piece` bytes or more; false once the
    // picture is complete (nothing is appended then).
    bool Next(std::string& out, std::size_t piece);

    // Entities left out because a coordinate or size is not finite or beyond 1e9.
    int64_t LeftOut() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace render
