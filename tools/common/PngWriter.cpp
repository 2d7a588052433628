// PngWriter: libpng with default settings and no time chunk, so the same pixels give the same bytes.
#include "PngWriter.hpp"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tools {

namespace {
// libpng reports failures by longjmp; this frame holds nothing with a destructor, so jumping
// back into it is safe.
bool writeRows(FILE* file, png_structp png, png_infop info, int width, int height, const std::uint8_t* rgba)
{
    // A libpng error in any call below resumes here with a nonzero value and becomes a plain
    // false, so this must come before them.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + std::size_t(y) * std::size_t(width) * 4);
    png_write_end(png, nullptr);
    return true;
}
bool sameBytes(const std::string& a, const std::string& b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    // A target that does not exist yet counts as different, which sends a first write on to the
    // rename.
    if (!first || !second) return false;
    // With both end iterators given, files of unequal length differ even when one is the start of
    // the other.
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}
} // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error)
{
    // Four bytes per pixel: a 2 × 3 image needs exactly 24. writeRows steps through a raw pointer
    // without bounds, so it relies on this check.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        error = "image size does not match its pixels";
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = "cannot open " + temp + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The short circuit keeps writeRows from running unless both structs exist.
    bool ok = png && info && writeRows(file, png, info, width, height, rgba.data());
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered bytes, so a full disk may show up only here. It must happen before
    // the file is compared or renamed.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        fs::remove(temp, ec);
        error = "libpng could not write " + path;
        return false;
    }
    // The comparison needs the finished new file. On a match the new copy is dropped and the old
    // file keeps its modification time.
    if (sameBytes(temp, path)) {
        fs::remove(temp, ec);
        return true;
    }
    // Rename replaces an existing target, so the old picture stays in place until this step.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot move the finished file to " + path;
        return false;
    }
    return true;
}

} // namespace tools
