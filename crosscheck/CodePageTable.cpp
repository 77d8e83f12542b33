// Prints how the text layer converts code page 932 and upper-cases: every single byte, every
// lead byte with every second byte, every UTF-16 unit and a few surrogate sequences, one line
// each. The platforms' own converters disagree on some of these; the text layer must not.
#include <cstdio>
#include <string>

#include "Codecs.h"
#include "MyFunc.h"
#include "Platform.h"

namespace {

void PrintDecoded(const std::string& bytes) {
    std::u16string text;
    codec::AppendCp932(bytes, text);
    for (const char c : bytes) std::printf("%02X", static_cast<unsigned char>(c));
    std::printf(" >");
    for (const char16_t u : text) std::printf(" %04X", static_cast<unsigned>(u));
    std::printf("\n");
}

void PrintEncoded(const std::u16string& text) {
    std::string bytes;
    codec::AppendAsCp932(text, bytes);
    for (const char16_t u : text) std::printf("%04X", static_cast<unsigned>(u));
    std::printf(" <");
    for (const char c : bytes) std::printf(" %02X", static_cast<unsigned char>(c));
    std::printf("\n");
}

void PrintUpper(char16_t u) {
    const std::u16string up = TxtUpper(std::u16string(1, u));
    std::printf("upper %04X >", static_cast<unsigned>(u));
    for (const char16_t c : up) std::printf(" %04X", static_cast<unsigned>(c));
    std::printf("\n");
}

}  // namespace

int main() {
    platform::UseBinaryStdio();
    for (int b1 = 0; b1 < 256; ++b1) {
        PrintDecoded(std::string(1, static_cast<char>(b1)));
        PrintDecoded(std::string{static_cast<char>(b1), 'A'});
        if ((b1 >= 0x81 && b1 <= 0x9F) || b1 >= 0xE0) {
            for (int b2 = 0; b2 < 256; ++b2)
                PrintDecoded(std::string{static_cast<char>(b1), static_cast<char>(b2)});
        }
    }
    for (int u = 0; u < 0x10000; ++u) PrintEncoded(std::u16string(1, static_cast<char16_t>(u)));
    PrintEncoded(u"\xD83D\xDE00");  // one character outside the Basic Multilingual Plane
    PrintEncoded(u"A\xD83D");
    PrintEncoded(
        u"\xDE00"
        u"A");
    for (char16_t u = 0x20; u < 0x7F; ++u) PrintUpper(u);
    for (char16_t u = 0xFF01; u < 0xFF5F; ++u) PrintUpper(u);
    return 0;
}
