// The exchange file's tokeniser: one line into at most 400 tokens.
// Blanks (space, tab) separate tokens until the first double quote (dropped) or equals sign
// (kept) of the line; from there on the rest of the line is one token. Units below U+0020 are
// dropped. A blank at the very end of a line starts one more, empty token.
#pragma once

#include <array>
#include <string>
#include <string_view>

class JwwTokenizer {
  public:
    static constexpr int kSlots = 400;

    // Tokenises one line and returns the token count (the keyword included). A line with more
    // than 400 tokens keeps its first 400. The slots keep their capacity from line to line.
    int Split(std::u16string_view line);

    int Count() const { return n_; }
    // Token k (0-based); slots at or past the count are empty.
    const std::u16string& operator[](int k) const { return slot_[static_cast<std::size_t>(k)]; }

  private:
    std::array<std::u16string, kSlots> slot_;
    int n_ = 0;
};
