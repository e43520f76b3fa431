#pragma once

#include <cstdint>
#include <filesystem>

namespace tessaro {

// How the pixels of a JPEG file are coded, from the marker of its frame header.
enum class JpegCoding { Unknown, Huffman, Arithmetic };

// Finds the frame header of a JPEG file by walking its marker segments from the start.
JpegCoding ReadJpegCoding(const std::filesystem::path& path);

// The fewest bytes a Huffman-coded JPEG of width x height pixels can hold: every 8 x 8 block
// of a component costs at least one bit of its first scan, even in a picture of one colour, and
// a component sampled down covers at most 4 x 4 blocks of the picture with each of its own. A
// file shorter than this was cut off or claims a size its data does not have.
std::int64_t FewestHuffmanJpegBytes(std::int64_t width, std::int64_t height);

}  // namespace tessaro
