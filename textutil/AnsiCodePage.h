// The system's ANSI code page where it is neither 932 (built in, Codecs.h) nor UTF-8: read and
// written through the system's converter, one character at a time, with the rule that keeps
// bytes. A byte or a lead and trail byte is read as the character the system has for it only
// where the system writes that character as these very bytes again; every other byte above
// 0x7F is read as its escape unit, which is written as that byte.
#pragma once

#include <string>
#include <string_view>

namespace codec {

void AppendAnsi(std::string_view bytes, std::u16string& out);
// A character the code page lacks becomes one "?", a pair of surrogates included.
void AppendAsAnsi(std::u16string_view text, std::string& out);

}  // namespace codec
