// The library as a package: installs this build into a temporary prefix, configures and builds
// the small consumer project in tests/install_consumer against it, and runs the consumer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Support.h"

namespace fs = std::filesystem;

namespace {

using q907test::ReadAll;

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

struct Workspace {
    q907test::TempDir dir;
    fs::path root = dir.path();
    fs::path log = root / "log.txt";
    // Runs a shell command with its output in the log; true when it exits with 0.
    bool Run(const std::string& cmd) const {
        std::ofstream(log, std::ios::app) << "$ " << cmd << "\n";
        return std::system((cmd + " >>" + Quote(log) + " 2>&1").c_str()) == 0;
    }
};

// Static libraries built with the sanitizers need them at link time in the consumer as well.
std::string SanitizerFlags() {
#if defined(__SANITIZE_ADDRESS__)
    return " -DCMAKE_CXX_FLAGS='-fsanitize=address,undefined'"
           " -DCMAKE_EXE_LINKER_FLAGS='-fsanitize=address,undefined'";
#else
    return "";
#endif
}

TEST(Install, AnotherProjectFindsAndLinksTheInstalledPackage) {
    const Workspace ws;
    const fs::path build = fs::path(Q907_BIN_DIR).parent_path();
    const fs::path prefix = ws.root / "prefix";
    const fs::path consumer = ws.root / "consumer";

    ASSERT_TRUE(ws.Run("cmake --install " + Quote(build) + " --prefix " + Quote(prefix) +
                       " --component q907_dev"))
        << ReadAll(ws.log);
    for (const char* header : {"JwwGaibu.h", "MyFunc.h", "TextFile.h"}) {
        EXPECT_TRUE(fs::exists(prefix / "include" / "q907" / header)) << header;
    }
    // The reader's and the platform's machinery stay private.
    for (const char* header : {"Tokenizer.h", "ReaderRules.h", "EntityKinds.h", "EntityRules.h",
                               "Platform.h", "Codecs.h"}) {
        EXPECT_FALSE(fs::exists(prefix / "include" / "q907" / header)) << header;
    }

    ASSERT_TRUE(ws.Run(
        "cmake -S " + Quote(fs::path(Q907_SOURCE_DIR) / "tests" / "install_consumer") + " -B " +
        Quote(consumer) + " -G Ninja -DCMAKE_PREFIX_PATH=" + Quote(prefix) + SanitizerFlags()))
        << ReadAll(ws.log);
    ASSERT_TRUE(ws.Run("cmake --build " + Quote(consumer))) << ReadAll(ws.log);

    const fs::path out = ws.root / "JWC_TEMP.TXT";
    ASSERT_TRUE(ws.Run(Quote(consumer / "consumer") + " " + Quote(out))) << ReadAll(ws.log);
    EXPECT_NE(ReadAll(ws.log).find("consumer: ok"), std::string::npos);
    EXPECT_EQ(ReadAll(out),
              "lg0\r\nly0\r\nlc3\r\nlt1\r\n0 0 10 0.5\r\nci 5 5 2\r\ncn1\r\ncc0\r\n"
              "cn\"$<\x82"
              "l\x82"
              "r \x83"
              "S\x83"
              "V\x83"
              "b\x83"
              "N>\r\n"  // the default font in CP932
              "ch 1 1 4 0 \"installed\r\n");
}

}  // namespace
