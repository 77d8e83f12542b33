#include "LinesAhead.h"

#include <exception>
#include <system_error>

#include "MyFunc.h"
#include "ReaderRules.h"
#include "Tokenizer.h"

namespace {

constexpr std::size_t kBatchLines = 4096;
constexpr std::size_t kBatchText = std::size_t{1} << 18;

}  // namespace

LinesAhead::LinesAhead(std::FILE* f) : f_(f) {
    if (std::thread::hardware_concurrency() < 2) return;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller reads the file itself.
    }
}

LinesAhead::~LinesAhead() {
    if (!thread_.joinable()) return;
    ring_.Stop();
    thread_.join();
}

void LinesAhead::Run() {
    try {
        textfile::LineDecoder dec;
        JwwTokenizer tk;
        int64_t n = 0;
        Batch* b = ring_.Claim(n);
        const auto clear = [&] {
            if (b == nullptr) return;
            b->lines.clear();
            b->text.clear();
        };
        clear();
        const auto take = [&](std::u16string_view line) {
            if (b == nullptr) return;
            const int a = tk.Split(line);
            Line& l = b->lines.emplace_back();
            l.done = dec.position();
            l.plain = JwwReader::SurelyPlain(tk, a);
            if (l.plain) {
                for (int k = 0; k < 4; ++k) l.v[static_cast<std::size_t>(k)] = TxtToDbl(tk[k]);
            } else {
                l.off = b->text.size();
                l.len = line.size();
                b->text.append(line);
            }
            if (b->lines.size() >= kBatchLines || b->text.size() >= kBatchText) {
                ring_.Publish(n++);
                b = ring_.Claim(n);
                clear();
            }
        };
        FeedFile(f_, dec, take, [&] { return b == nullptr; });
        encoding_ = dec.encoding();
        if (b != nullptr && !b->lines.empty()) ring_.Publish(n);
        ring_.End();
    } catch (...) {
        ring_.End(std::current_exception());
    }
}

const LinesAhead::Batch* LinesAhead::Next() {
    return ring_.Take(next_++);
}
