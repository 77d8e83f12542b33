// The tool in a folder whose full path is longer than 260 characters, the classic limit of
// Windows paths: the drawing, its temporary file, the settings file and a named settings file
// are read and written there, by the library and by q907-cli.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Settings.h"
#include "Support.h"
#include "TextFile.h"
#include "WidthJob.h"

namespace fs = std::filesystem;

namespace {

using q907test::U16;

constexpr char kDrawing[] = "lw10\r\nlt2\r\n0 0 100 100\r\nci 50 50 25\r\n";

// Folders nested below dir until the path of a file in the deepest passes 300 characters.
class LongFolder {
  public:
    explicit LongFolder(const fs::path& dir) : path_(U16(dir)) {
        const std::u16string sep(1, static_cast<char16_t>(fs::path::preferred_separator));
        while (path_.size() < 300) {
            path_ += sep + u"長いフォルダーの名前_" + std::u16string(40, u'x');
            std::error_code ec;
            created_ = fs::create_directory(ToPath(path_), ec) && created_;
            made_.push_back(path_);
        }
        path_ += sep;
    }
    // Removes what the test put in the deepest folder, then the folders, deepest first: the
    // C runtime's removal of a tree does not reach names this long.
    ~LongFolder() {
        for (const char16_t* name : {u"JWC_TEMP.TXT", u"q907.dat", u"設定.set"}) {
            FileDel(path_ + name);
        }
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            q907test::RemoveEmptyFolder(ToPath(*it));
        }
    }
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    bool created() const { return created_; }
    const std::u16string& path() const { return path_; }  // with its trailing separator

  private:
    std::u16string path_;
    std::vector<std::u16string> made_;
    bool created_ = true;
};

TEST(LongPaths, ToolWorksInAFolderBeyond260Characters) {
    q907test::TempDir dir;
    const LongFolder folder(dir.path());
    ASSERT_TRUE(folder.created());
    const std::u16string drawing = folder.path() + u"JWC_TEMP.TXT";
    const std::u16string dat = folder.path() + u"q907.dat";
    const std::u16string named = folder.path() + u"設定.set";
    ASSERT_GT(drawing.size(), 300u);
    ASSERT_TRUE(textfile::WriteReplacing(ToPath(drawing), kDrawing));

    linewidth::Settings s;
    s.JWWchk = {false, true, true, true};
    s.JWWwid[2] = 35;
    s.SetFName = named;
    ASSERT_TRUE(linewidth::SaveDatFile(s, dat));
    ASSERT_TRUE(linewidth::SaveDatFile(s, named));
    linewidth::Settings back;
    linewidth::OpenDatFile(back, named);
    EXPECT_EQ(back.JWWwid[2], 35);
    EXPECT_EQ(back.SetFName, named);

    EXPECT_EQ(linewidth::Apply(s, drawing, drawing).status,
              linewidth::ApplyResult::Status::Written);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(drawing));
    ASSERT_EQ(jg.EntLineN, 1);
    EXPECT_EQ(jg.EntLine[0].att.Wid, 35);
    EXPECT_EQ(jg.EntCirc[0].att.Wid, 35);

    // The command line takes such names too, in place.
    const std::string arg = ToUtf8(drawing);
    EXPECT_EQ(q907test::RunCli({"census", arg}).status, 0);
    EXPECT_EQ(q907test::RunCli({"apply", arg, "--settings", ToUtf8(dat)}).status, 0);
    EXPECT_EQ(q907test::RunCli({"emit", arg, "-o", arg}).status, 0);

    // Nothing else was left beside them.
    EXPECT_EQ(q907test::FolderNames(ToPath(folder.path())),
              (std::vector<std::string>{"JWC_TEMP.TXT", "q907.dat", "設定.set"}));
}

}  // namespace
