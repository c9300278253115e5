// Deflate compression (RFC 1951), written here so that every build of a tool (native or
// WebAssembly) turns the same bytes into the same compressed bytes, with no library to fetch.
// LZ77 over a 32 KB window with hash chains and one step of lazy matching; each block takes
// the smallest of stored, fixed and dynamic Huffman codes.
#pragma once

#include <string>
#include <string_view>

// The raw deflate stream of bytes (what inflateRaw or DecompressionStream('deflate-raw') read).
std::string deflate_raw(std::string_view bytes);

// The same stream in the zlib format (RFC 1950: a two-byte header, the stream, the Adler-32 of
// bytes), which every browser's DecompressionStream('deflate') reads.
std::string zlib_compress(std::string_view bytes);
