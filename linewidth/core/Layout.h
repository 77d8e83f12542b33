// The window's design, read by both window builders and their layout tests: places and sizes
// in pixels at 96 DPI relative to each component's container, captions, colours, the font, the
// grid's shape and the two settings dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace linewidth::layout {

struct Place {
    int32_t left = 0, top = 0, width = 0, height = 0;
    constexpr int32_t right() const { return left + width; }
    constexpr int32_t bottom() const { return top + height; }
};

struct Component {
    std::string_view name;
    Place at;
    std::u16string_view caption;  // empty where the component has none
};

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

// The window: its client area, colour and font.
inline constexpr int32_t kClientWidth = 470;
inline constexpr int32_t kClientHeight = 355;
inline constexpr Rgb kMoneyGreen{192, 220, 192};
inline constexpr std::string_view kFontFace = "Tahoma";
inline constexpr int32_t kFontHeight = 13;

// In tab order within each container; the upper panel's come before the button panel's.
inline constexpr Component kPanel1{"Panel1", {0, 0, 470, 314}, u""};
inline constexpr Component kPanel2{"Panel2", {0, 314, 470, 41}, u""};
// In Panel1.
inline constexpr Component kGroupBox1{"GroupBox1", {8, 8, 138, 97}, u"対象図形(&E)"};
// In GroupBox1; the captions are the design's, replaced when the window is shown.
inline constexpr Component kCheckBox1{"CheckBox1", {12, 25, 123, 17}, u"線"};
inline constexpr Component kCheckBox2{"CheckBox2", {12, 49, 123, 17}, u"全円"};
inline constexpr Component kCheckBox3{"CheckBox3", {12, 72, 123, 17}, u"円弧楕円"};
inline constexpr Component kStringGrid1{"StringGrid1", {152, 24, 313, 209}, u""};
inline constexpr Component kButton5{"Button5", {152, 262, 78, 33}, u"全選択"};
inline constexpr Component kEdit1{"Edit1", {329, 262, 49, 33}, u""};
inline constexpr Component kButton6{"Button6", {384, 262, 65, 33}, u"へ変更"};
inline constexpr Component kLabel1{"Label1", {152, 8, 213, 16}, u"線幅設定　（1/100mm単位で指定）"};
inline constexpr Component kLabel2{
    "Label2", {152, 240, 259, 16}, u"※未入力状態/負値指定時は”変更しない”"};
inline constexpr Component kLabel3{"Label3", {236, 269, 87, 16}, u"選択したものを"};
// The status line: its text is centred.
inline constexpr Component kLabelM{"LabelM", {1, 297, 468, 16}, u"LabelM"};
// In Panel2.
inline constexpr Component kButton1{"Button1", {4, 4, 85, 35}, u"ＯＫ (&Y)"};
inline constexpr Component kButton2{"Button2", {100, 4, 130, 35}, u"キャンセル (&N)"};
inline constexpr Component kButton3{"Button3", {264, 4, 90, 35}, u"設定呼出"};
inline constexpr Component kButton4{"Button4", {360, 4, 89, 35}, u"設定保存"};

// The characters of the fill box.
inline constexpr int32_t kEdit1MaxLength = 5;

// The grid: rows and columns, the fixed ones among them, column widths and the row height.
inline constexpr int32_t kGridRows = 50;
inline constexpr int32_t kGridCols = 3;
inline constexpr int32_t kGridFixedRows = 1;
inline constexpr int32_t kGridFixedCols = 2;
inline constexpr int32_t kWidthCol = 2;
inline constexpr std::array<int32_t, kGridCols> kGridColWidths = {164, 61, 59};
inline constexpr int32_t kGridRowHeight = 24;

// The settings dialogs: both show one filter entry and append the default extension.
inline constexpr std::u16string_view kOpenDialogTitle = u"保存した設定ファイルを開く";
inline constexpr std::u16string_view kSaveDialogTitle = u"現在の設定を保存";
inline constexpr std::u16string_view kSetFilterText = u"設定ファイル(*.set)";
inline constexpr std::u16string_view kSetFilterPattern = u"*.set";
inline constexpr std::u16string_view kSetDefaultExt = u"set";

// The access key of a caption: the character after its "&", upper-cased when it is an ASCII
// letter; 0 when the caption has none.
constexpr char16_t AccessKey(std::u16string_view caption) {
    const std::size_t at = caption.find(u'&');
    if (at == std::u16string_view::npos || at + 1 >= caption.size()) return 0;
    const char16_t c = caption[at + 1];
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace linewidth::layout
