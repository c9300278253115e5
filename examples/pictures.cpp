// Writes the example game's pictures as PNG files: small scenes painted from a table of shapes,
// stored without compression (deflate "stored" blocks), so no image library is needed.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Paints five small scenes and writes each as a PNG file in the directory given on the command
// line. scenes() supplies the table, pixel() works out one colour from the sky and the shapes, and
// raw_image() strings the pixels together row by row. png_file() wraps those bytes twice:
// zlib_stored() makes them a zlib stream with its Adler-32, then png_chunk() adds length, type and
// CRC-32. Width and height are shared by the painting and the header, so both describe the same
// image.
constexpr int width = 160;
constexpr int height = 100;

struct colour {
    uint8_t r, g, b;
};

enum class shape_kind { rect, circle, triangle };

// Rectangles and triangles use x0..x1 and y0..y1 (a triangle's apex is at the top middle);
// circles use (x0, y0) as centre and x1 as radius.
struct shape {
    shape_kind kind;
    // Both edges are inclusive, so 0..159 spans the whole width. A circle has no use for y1, and
    // the table gives it 0. A triangle needs y1 greater than y0, because inside() divides by their
    // difference.
    int x0, y0, x1, y1;
    colour fill;
};

struct scene {
    const char* file;
    colour sky_top, sky_bottom;
    std::vector<shape> shapes;
};

const colour sand{196, 178, 128}, sea{40, 84, 120}, foam{220, 230, 235}, rock{40, 40, 46};
const colour white{240, 240, 236}, red{180, 40, 36}, wood{110, 74, 44}, roof{80, 50, 30};
const colour glow{255, 214, 90}, dark{24, 26, 34}, glass{150, 190, 210}, night{14, 20, 40};

// Shapes are listed from back to front. In playa.png the foam covers rows 72 to 75 and the sand
// starts at row 75, so the foam stays visible in rows 72 to 74; listing the sand first would
// change that edge.
std::vector<scene> scenes() {
    return {
        {"playa.png", {120, 160, 200}, {200, 210, 220},
         {{shape_kind::rect, 0, 55, 159, 74, sea}, {shape_kind::rect, 0, 72, 159, 75, foam},
          {shape_kind::rect, 0, 75, 159, 99, sand}, {shape_kind::triangle, 110, 40, 159, 75, rock},
          {shape_kind::circle, 30, 22, 9, 0, {250, 240, 200}}}},
        {"faro.png", {90, 110, 140}, {170, 180, 190},
         {{shape_kind::rect, 0, 80, 159, 99, sand}, {shape_kind::rect, 66, 20, 94, 85, white},
          {shape_kind::rect, 66, 35, 94, 44, red}, {shape_kind::rect, 66, 58, 94, 67, red},
          {shape_kind::rect, 62, 12, 98, 20, dark}, {shape_kind::triangle, 64, 2, 96, 12, red},
          {shape_kind::rect, 75, 70, 85, 85, dark}}},
        {"caseta.png", {100, 130, 160}, {180, 190, 200},
         {{shape_kind::rect, 0, 78, 159, 99, sand}, {shape_kind::rect, 40, 45, 120, 82, wood},
          {shape_kind::triangle, 32, 20, 128, 45, roof}, {shape_kind::rect, 72, 58, 90, 82, dark},
          {shape_kind::rect, 50, 54, 64, 66, glass}}},
        {"sala.png", {40, 40, 50}, {70, 70, 80},
         {{shape_kind::rect, 0, 70, 159, 99, dark}, {shape_kind::rect, 20, 10, 140, 70, glass},
          {shape_kind::circle, 80, 45, 24, 0, {200, 170, 80}}, {shape_kind::circle, 80, 45, 14, 0, glow},
          {shape_kind::rect, 70, 68, 90, 90, wood}}},
        {"galeria.png", {20, 28, 50}, {50, 60, 80},
         {{shape_kind::rect, 0, 50, 159, 99, night}, {shape_kind::triangle, 0, 20, 159, 60, {60, 60, 40}},
          {shape_kind::rect, 0, 80, 159, 84, {120, 120, 120}}, {shape_kind::circle, 130, 56, 3, 0, glow},
          {shape_kind::rect, 0, 84, 159, 99, dark}}},
    };
}

bool inside(const shape& s, int x, int y) {
    switch (s.kind) {
    case shape_kind::rect:
        return x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1;
    case shape_kind::circle:
        // Squared distances are compared, so no root or rounding is involved. With centre (30, 22)
        // and radius 9, the point (39, 22) gives 81 <= 81 and is inside, while (37, 28) gives 85
        // and is outside.
        return (x - s.x0) * (x - s.x0) + (y - s.y0) * (y - s.y0) <= s.x1 * s.x1;
    case shape_kind::triangle: {
        if (y < s.y0 || y > s.y1) return false;
        int middle = (s.x0 + s.x1) / 2;
        // The half width grows from 0 at the apex to half the base at y1. Multiplying before
        // dividing keeps the slope in integers: for the roof 32..128 by 20..45, row 45 gives 96 *
        // 25 / 50 = 48, hence columns 32 to 128 around the middle 80.
        int half = (s.x1 - s.x0) * (y - s.y0) / (2 * (s.y1 - s.y0));
        return x >= middle - half && x <= middle + half;
    }
    }
    return false;
}

colour pixel(const scene& picture, int x, int y) {
    // The sky is blended in int, so a channel may also fall from top to bottom. As y stops at 99
    // and the divisor is 100, the last row falls just short of sky_bottom: red from 120 to 200
    // ends at 120 + 80 * 99 / 100 = 199.
    colour c{static_cast<uint8_t>(picture.sky_top.r + (picture.sky_bottom.r - picture.sky_top.r) * y / height),
             static_cast<uint8_t>(picture.sky_top.g + (picture.sky_bottom.g - picture.sky_top.g) * y / height),
             static_cast<uint8_t>(picture.sky_top.b + (picture.sky_bottom.b - picture.sky_top.b) * y / height)};
    // No early exit at the first hit: the last shape that contains the point wins, which is what
    // puts later shapes in front.
    for (const shape& s : picture.shapes)
        if (inside(s, x, y)) c = s.fill;
    return c;
}

// Each row starts with filter type 0 (none).
std::string raw_image(const scene& picture) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Appended as a char, because a string literal holding just a zero would add nothing. A
        // row is thus 1 + 160 * 3 = 481 bytes, and the picture 48100.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            colour c = pixel(picture, x, y);
            raw += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
        }
    }
    return raw;
}

uint32_t crc32(const std::string& bytes) {
    // Built on the first call and kept: entry n is the CRC remainder of the single byte n, so the
    // loop below takes a byte at a time instead of a bit.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        // Reducing both sums at each byte keeps them below 65521, so b fits the upper 16 bits of
        // the result and a the lower ones.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void put_word(std::string& out, uint32_t value) {
    // Most significant byte first, as PNG and the zlib checksum require: 160 becomes 00 00 00 A0.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
std::string zlib_stored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t done = 0;
    // The body runs at least once, so empty input still gives a final block of length 0, without
    // which the stream would have no end.
    do {
        size_t length = std::min<size_t>(65535, raw.size() - done);
        bool last = done + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // The length and its complement, low byte first, unlike the words of put_word(). For 48100
        // (0xBBE4) the four bytes are E4 BB 1B 44.
        out += {static_cast<char>(length & 0xFF), static_cast<char>(length >> 8),
                static_cast<char>(~length & 0xFF), static_cast<char>((~length >> 8) & 0xFF)};
        out.append(raw, done, length);
        done += length;
    } while (done < raw.size());
    put_word(out, adler32(raw));
    return out;
}

std::string png_chunk(const std::string& type, const std::string& data) {
    std::string chunk;
    put_word(chunk, static_cast<uint32_t>(data.size()));
    chunk += type + data;
    // The checksum covers type and data but not the length, which counts the data alone.
    put_word(chunk, crc32(type + data));
    return chunk;
}

std::string png_file(const scene& picture) {
    std::string header;
    put_word(header, width);
    put_word(header, height);
    header += {8, 2, 0, 0, 0};  // 8-bit RGB, no interlace
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", zlib_stored(raw_image(picture))) +
           png_chunk("IEND", "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: brx_pictures DIRECTORIO\n";
        return 1;
    }
    for (const scene& picture : scenes()) {
        std::string path = std::string(argv[1]) + "/" + picture.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << png_file(picture);
        // Output is buffered, so a full disk may show up only at the flush; testing the stream
        // before it could miss the failure.
        if (!out.flush()) {
            std::cerr << "brx_pictures: no se puede escribir " << path << "\n";
            return 1;
        }
    }
    return 0;
}
