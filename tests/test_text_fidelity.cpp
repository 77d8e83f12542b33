// A drawing read and written back changes nothing of its texts: whatever bytes a text record
// holds, in whatever encoding, the record comes back with the very same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "Support.h"
#include "TextFile.h"

namespace {

// The bytes after the quotation mark of every "ch" record, lines split at the encoded CR LF.
std::vector<std::string> TextBytes(const std::string& file, textfile::Encoding enc) {
    std::string crlf, head, quote;
    textfile::AppendEncoded(crlf, u"\r\n", enc);
    textfile::AppendEncoded(head, u"ch ", enc);
    textfile::AppendEncoded(quote, u"\"", enc);
    const std::size_t unit = crlf.size() / 2;
    std::vector<std::string> out;
    std::size_t at = textfile::MarkOf(enc).size();
    while (at < file.size()) {
        std::size_t end = file.find(crlf, at);
        // In UTF-16 a line end starts on a unit.
        while (end != std::string::npos && (end - at) % unit != 0) end = file.find(crlf, end + 1);
        if (end == std::string::npos) end = file.size();
        const std::string line = file.substr(at, end - at);
        if (line.rfind(head, 0) == 0) {
            std::size_t q = line.find(quote);
            while (q != std::string::npos && q % unit != 0) q = line.find(quote, q + 1);
            out.push_back(line.substr(q + quote.size()));
        }
        at = end + crlf.size();
    }
    return out;
}

// Read, re-emitted with every override off, written: the texts as they were.
void ExpectTextsKept(const std::string& mark, const std::vector<std::string>& texts,
                     textfile::Encoding enc) {
    std::string file = mark;
    std::string line;
    for (const std::string& t : texts) {
        line.clear();
        textfile::AppendEncoded(line, u"ch 0 0 1 0 \"", enc);
        file += line + t;
        line.clear();
        textfile::AppendEncoded(line, u"\r\n", enc);
        file += line;
    }
    TJGdata d;
    d.OpenTempBytes(file);
    EXPECT_EQ(d.EntTextN, static_cast<int32_t>(texts.size()));
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const std::string out = d.TempFileBytes();
    EXPECT_EQ(out.substr(0, mark.size()), mark);
    const std::vector<std::string> back = TextBytes(out, enc);
    ASSERT_EQ(back.size(), texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        EXPECT_TRUE(back[k] == texts[k]) << "text " << k;
    }
}

// Every byte after every byte above 0x7F (but the control bytes, which the reader drops from
// every record, and the line ends and NUL, which end it), and each such byte at the end of a
// text: among them the pairs the code page leaves unassigned, the second codes of characters
// with two, lead bytes without their trail byte, and 80, A0, FD to FF.
TEST(TextFidelity, EveryBytePairOfCodePage932) {
    ASSERT_TRUE(q907test::HasCodePage932());
    std::vector<std::string> texts;
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        std::string t = "x";
        for (unsigned second = 0x20; second <= 0xFF; ++second) {
            t += static_cast<char>(first);
            t += static_cast<char>(second);
            t += ' ';
        }
        t += static_cast<char>(first);  // at the end
        texts.push_back(t);
    }
    ExpectTextsKept("", texts, textfile::Encoding::Cp932);
}

// UTF-8 with its mark, with sequences that break off, stray and overlong bytes, encoded
// surrogates and escape units themselves, among characters.
TEST(TextFidelity, InvalidUtf8InAMarkedFile) {
    std::mt19937 rng(907);
    const std::string pieces[] = {
        "a",        "\xC3\xA9",     "\xE7\xB7\x9A", "\xF0\x9F\x98\x80", "\xFF", "\xC0\xAF",
        "\xE6\x97", "\xED\xA0\x80", "\xED\xB2\x85", "\xF4\x90\x80\x80", "\x80", "\xF0\x9F\x98"};
    std::vector<std::string> texts;
    for (int k = 0; k < 200; ++k) {
        std::string t;
        for (int n = 0; n < 12; ++n) t += pieces[rng() % std::size(pieces)];
        texts.push_back(t);
    }
    ExpectTextsKept("\xEF\xBB\xBF", texts, textfile::Encoding::Utf8);
}

// UTF-16 in both byte orders, lone surrogates of either kind included: written back as UTF-16 of
// the same order with its mark.
TEST(TextFidelity, LoneSurrogatesInUtf16) {
    const std::u16string texts16[] = {u"線種 1", u"caf\u00E9 \U0001F600 \u301C \u2212",
                                      std::u16string{u'a', 0xDC85, u'b', 0xD83D},
                                      std::u16string{0xDFFF, 0xD800, 0xDC00}};
    for (const auto enc : {textfile::Encoding::Utf16LE, textfile::Encoding::Utf16BE}) {
        std::vector<std::string> texts;
        for (const std::u16string& t : texts16) {
            std::string b;
            textfile::AppendEncoded(b, t, enc);
            texts.push_back(b);
        }
        ExpectTextsKept(std::string(textfile::MarkOf(enc)), texts, enc);
    }
}

}  // namespace
