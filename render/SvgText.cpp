/*
 * Builds SVG output by appending to a caller's string: numbers go through a stack buffer and are
 * trimmed there, colours become hex digits, and text is decoded from UTF-16 and re-encoded as
 * UTF-8. AppendAttr leaves number formatting to AppendNum, and AppendEscaped hands whole code
 * points to AppendCodePoint. No state is kept between calls.
 */
#include "SvgText.h"

#include <charconv>
#include <cmath>

namespace render {

void AppendNum(std::string& out, double v, int decimals) {
    char buf[64];
    // Values are finite and bounded by the caller; a stray one still gives a valid number.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) v = 0;
    // Up to 16 digits, a sign and a point can precede the decimals, so buf has room for 46
    // decimals.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char* end = r.ptr;
    // Without a point the zeros are significant: trimming would turn 100 into 1.
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    // A small negative rounds to this: -0.001 with 2 decimals is "-0.00", trimmed to "-0".
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, end);
}

void AppendAttr(std::string& out, const char* name, double v, int decimals) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNum(out, v, decimals);
    out += '"';
}

void AppendColour(std::string& out, int32_t rgb) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto u = static_cast<uint32_t>(rgb);
    // Red is the lowest byte, so 255 gives "#ff0000"; bits above the lowest 24 are ignored.
    const uint32_t channels[3] = {u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF};
    out += '#';
    for (uint32_t c : channels) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
}

namespace {

void AppendCodePoint(std::string& out, char32_t c) {
    switch (c) {
        case U'&':
            out += "&amp;";
            return;
        case U'<':
            out += "&lt;";
            return;
        case U'>':
            out += "&gt;";
            return;
        case U'"':
            out += "&quot;";
            return;
        default:
            break;
    }
    if (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') return;
    if (c == 0xFFFE || c == 0xFFFF) return;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void AppendEscaped(std::string& out, std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // The length test comes before s[i + 1] is read, so a high surrogate ending the text falls
        // to the next branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendCodePoint(out, c);
    }
}

}  // namespace render
