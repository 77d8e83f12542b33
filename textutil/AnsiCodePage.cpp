#include "AnsiCodePage.h"

#include <array>

#include "Codecs.h"
#include "Platform.h"

namespace codec {
namespace {

// A unit read from bytes, accepted only when the system writes it as the same bytes.
bool ReadsBack(std::string_view bytes, char16_t& unit) {
    std::string again;
    return platform::DecodeSystemCodePage(bytes, unit) && !IsEscape(unit) &&
           platform::EncodeSystemCodePage(unit, again) && again == bytes;
}

// The single bytes above 0x7F, asked once: 0 where a byte is kept as its escape unit (lead bytes
// included, which are looked up with their trail byte).
const std::array<char16_t, 128>& Singles() {
    static const std::array<char16_t, 128> singles = [] {
        std::array<char16_t, 128> s{};
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const char c = static_cast<char>(b);
            char16_t u = 0;
            if (!platform::IsSystemLeadByte(b) && ReadsBack(std::string_view(&c, 1), u)) {
                s[b - 0x80] = u;
            }
        }
        return s;
    }();
    return singles;
}

}  // namespace

void AppendAnsi(std::string_view bytes, std::u16string& out) {
    const auto& singles = Singles();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = p[i];
        char16_t u = 0;
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
        } else if (!platform::IsSystemLeadByte(b)) {
            u = singles[b - 0x80];
            out.push_back(u != 0 ? u : EscapeOf(static_cast<unsigned char>(b)));
            ++i;
        } else if (i + 1 < n && ReadsBack(bytes.substr(i, 2), u)) {
            out.push_back(u);
            i += 2;
        } else {
            // The trail byte, if any, is read on its own next.
            out.push_back(EscapeOf(static_cast<unsigned char>(b)));
            ++i;
        }
    }
}

void AppendAsAnsi(std::u16string_view text, std::string& out) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (IsEscape(c)) {
            out.push_back(static_cast<char>(c - 0xDC00));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                ++i;
            }
            out.push_back('?');
        } else if (platform::EncodeSystemCodePage(c, bytes)) {
            out += bytes;
        } else {
            out.push_back('?');
        }
    }
}

}  // namespace codec
