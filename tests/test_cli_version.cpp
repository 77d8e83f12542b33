// q907-cli --version: the project's version, alone, even though every other use needs a
// subcommand.
#include <gtest/gtest.h>

#include "Support.h"

TEST(CliVersion, PrintsTheProjectVersionAndSucceeds) {
    const q907test::RunResult r = q907test::RunCli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "q907-cli " Q907_VERSION "\n");
    EXPECT_EQ(r.err, "");
}
