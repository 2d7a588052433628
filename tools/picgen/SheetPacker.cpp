// SheetPacker: shelf packing and the sheet's property list.
#include "SheetPacker.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>

namespace picgen {

namespace {

std::string pointText(int x, int y) { return "{" + std::to_string(x) + "," + std::to_string(y) + "}"; }

// The narrowest power-of-two width that holds the widest frame and makes the sheet about square.
int sheetWidthFor(const std::vector<const SheetFrame*>& frames, int gap)
{
    long long area = 0;
    int widest = 0;
    for (const SheetFrame* frame : frames) {
        area += static_cast<long long>(frame->canvas.width + gap) * (frame->canvas.height + gap);
        // Counting a gap on both sides means the widest frame fits on a fresh shelf, so one wrap
        // in packSheet is enough for it.
        widest = std::max(widest, frame->canvas.width + 2 * gap);
    }
    // Ten 64x96 frames with gap 2 cover 10 * 66 * 98 = 64680, whose root rounds up to 255, so the
    // width becomes 256. Only the width is rounded to a power of two; the height is whatever the
    // shelves need.
    const int wanted = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))));
    int width = 16;
    while (width < wanted) width *= 2;
    return width;
}

} // namespace

PackedSheet packSheet(const std::vector<SheetFrame>& frames, std::vector<std::string>& problems, int gap)
{
    // Pointers into the caller's vector spare copying the pictures; they hold as long as `frames`
    // is left alone.
    std::vector<const SheetFrame*> unique;
    std::set<std::string> names;
    for (const SheetFrame& frame : frames) {
        if (!names.insert(frame.name).second) {
            problems.push_back("frame '" + frame.name + "' appears twice in one sheet, the later one dropped");
            continue;
        }
        unique.push_back(&frame);
    }

    PackedSheet sheet;
    if (unique.empty()) return sheet;
    // Indices are sorted instead of the frames, so `placed` can be filled at each frame's original
    // index and keeps the given order.
    std::vector<std::size_t> order(unique.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps the shelves tight; the name makes the layout the same on every build.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (unique[a]->canvas.height != unique[b]->canvas.height)
            return unique[a]->canvas.height > unique[b]->canvas.height;
        return unique[a]->name < unique[b]->name;
    });

    const int width = sheetWidthFor(unique, gap);
    std::vector<PlacedFrame> placed(unique.size());
    int x = gap, y = gap, shelfHeight = 0;
    for (std::size_t index : order) {
        const Canvas& canvas = unique[index]->canvas;
        // With 64-wide frames, gap 2 and width 256, x runs 2, 68, 134; at 200 the test gives 266 >
        // 256 and a new shelf starts.
        if (x + canvas.width + gap > width) {
            x = gap;
            y += shelfHeight + gap;
            shelfHeight = 0;
        }
        placed[index] = {unique[index]->name, x, y, canvas.width, canvas.height};
        x += canvas.width + gap;
        shelfHeight = std::max(shelfHeight, canvas.height);
    }

    sheet.picture.width = width;
    // The loop leaves the last shelf open, so its height and the gap below it are added here.
    sheet.picture.height = y + shelfHeight + gap;
    // Zeroed RGBA is transparent, and no row copied below touches the gaps.
    sheet.picture.rgba.assign(static_cast<std::size_t>(sheet.picture.width) * sheet.picture.height * 4, 0);
    for (std::size_t i = 0; i < unique.size(); ++i) {
        const Canvas& canvas = unique[i]->canvas;
        const PlacedFrame& at = placed[i];
        for (int row = 0; row < canvas.height; ++row) {
            // Rows are copied one at a time because frame and sheet each have their own row
            // length; at.x shifts only the target.
            const std::uint8_t* from = canvas.rgba.data() + static_cast<std::size_t>(row) * canvas.width * 4;
            std::uint8_t* to = sheet.picture.rgba.data() +
                               (static_cast<std::size_t>(at.y + row) * sheet.picture.width + at.x) * 4;
            std::memcpy(to, from, static_cast<std::size_t>(canvas.width) * 4);
        }
    }
    sheet.frames = std::move(placed);
    return sheet;
}

engine::Value sheetDescription(const PackedSheet& sheet, const std::string& textureFileName)
{
    engine::Value frames = engine::Value::makeDictionary();
    for (const PlacedFrame& frame : sheet.frames) {
        engine::Value entry = engine::Value::makeDictionary();
        // Gives a rectangle as nested points, such as {{2,2},{64,96}}.
        entry.set("frame", "{" + pointText(frame.x, frame.y) + "," + pointText(frame.width, frame.height) + "}");
        // Frames go in whole and upright, so the offset is zero and the source size equals the
        // placed size.
        entry.set("offset", pointText(0, 0));
        entry.set("rotated", "false");
        entry.set("sourceSize", pointText(frame.width, frame.height));
        frames.set(frame.name, std::move(entry));
    }
    engine::Value metadata = engine::Value::makeDictionary();
    metadata.set("textureFileName", textureFileName);
    metadata.set("size", pointText(sheet.picture.width, sheet.picture.height));
    engine::Value root = engine::Value::makeDictionary();
    root.set("frames", std::move(frames));
    root.set("metadata", std::move(metadata));
    return root;
}

} // namespace picgen
