// What fuzz_decoding checks, shared with the tests that replay its findings: bytes fed to the
// line decoder in pieces, as the reader takes a file, give the encoding and the lines that
// decoding the whole text and splitting it give, wherever the pieces break (inside a byte-order
// mark, a CR LF pair, a multi-byte character or a UTF-16 unit).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "MyFunc.h"
#include "TextFile.h"

namespace fuzzcheck {

struct DecodedLines {
    textfile::Encoding encoding = textfile::Encoding::Cp932;
    std::vector<std::u16string> lines;
};

inline DecodedLines DecodeWhole(std::string_view bytes) {
    DecodedLines d;
    const std::u16string text = textfile::Decode(bytes, d.encoding);
    textfile::ForEachLine(text, [&d](std::u16string_view line) { d.lines.emplace_back(line); });
    return d;
}

// Pieces of 1 to `longest` bytes, their sizes taken in turn from the bytes themselves.
inline DecodedLines DecodeInPieces(std::string_view bytes, std::size_t longest) {
    DecodedLines d;
    const auto keep = [&d](std::u16string_view line) { d.lines.emplace_back(line); };
    textfile::LineDecoder dec;
    bool open = true;
    for (std::size_t at = 0, k = 0; open && at < bytes.size(); ++k) {
        const std::size_t size = std::min(
            1 + static_cast<unsigned char>(bytes[k % bytes.size()]) % longest, bytes.size() - at);
        open = dec.Feed(bytes.substr(at, size), keep);
        at += size;
    }
    if (open) dec.Finish(keep);
    d.encoding = dec.encoding();
    return d;
}

inline std::string DescribeLines(const DecodedLines& d) {
    std::string s = std::string(textfile::EncodingName(d.encoding)) + ", " +
                    std::to_string(d.lines.size()) + " lines:";
    for (const std::u16string& line : d.lines) s += " \"" + ToUtf8(line) + "\"";
    return s;
}

inline std::string DecodingFault(std::string_view input) {
    const DecodedLines whole = DecodeWhole(input);
    for (const std::size_t longest : {std::size_t{1}, std::size_t{5}, std::size_t{300}}) {
        const DecodedLines pieces = DecodeInPieces(input, longest);
        if (pieces.encoding != whole.encoding || pieces.lines != whole.lines) {
            return "pieces of up to " + std::to_string(longest) + " bytes give " +
                   DescribeLines(pieces) + "; the whole text gives " + DescribeLines(whole);
        }
    }
    return {};
}

}  // namespace fuzzcheck
