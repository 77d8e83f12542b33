#include "FileBytes.h"

FileBytes::FileBytes(const TJGdata& d)
    : d_(d), n_(d.t_MemN > 0 ? static_cast<std::size_t>(d.t_MemN) : 0) {}

bool FileBytes::Next(std::string& out, std::size_t piece) {
    if (!started_) {
        started_ = true;
        if (d_.MojiCode) out += "\xEF\xBB\xBF";
        if (n_ == 0) {
            out += "hq\r\n";
            return false;
        }
    }
    for (; next_ < n_ && out.size() < piece; ++next_) {
        d_.t_Mem.AppendEncoded(out, next_, d_.MojiCode);
    }
    return next_ < n_;
}
