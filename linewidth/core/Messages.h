// The texts the line width changer shows the user.
#pragma once

#include <string_view>

namespace linewidth {

inline constexpr std::u16string_view kAppTitle = u"q907－線種の線幅変更";

// Refusals of OK (and, for an unreadable cell, of the named save).
inline constexpr std::u16string_view kMsgNoKind = u"変換対象図形が指示されていません。";
inline constexpr std::u16string_view kMsgNoWidth = u"変更線幅が指示されていません。";
inline constexpr std::u16string_view kMsgBadWidth = u"線幅の指定が正しくありません：";

// Wrong extension chosen in the load and the save dialog.
inline constexpr std::u16string_view kMsgLoadExt = u"設定ファイルの拡張子は「.set」です";
inline constexpr std::u16string_view kMsgSaveExt =
    u"設定ファイルの拡張子が「.set」になっていません";

// A drawing that cannot be read or written: the head, the file's name, the reason, then that
// the drawing stays as the host wrote it.
inline constexpr std::u16string_view kMsgUnreadable = u"図形ファイルを読み込めません：";
inline constexpr std::u16string_view kMsgUnwritten = u"図形ファイルを書き込めませんでした：";
inline constexpr std::u16string_view kMsgDrawingKept = u"図形は変更されていません。";
inline constexpr std::u16string_view kStatusUnreadable = u"図形ファイルを読み込めません";

// The reasons. A read error and a file that shrank say how far the reading came.
inline constexpr std::u16string_view kWhyFolder = u"同じ名前のフォルダーがあります";
inline constexpr std::u16string_view kWhyCannotOpen =
    u"他のプログラムが使用中か、読み取りの権限がありません";
inline constexpr std::u16string_view kWhyReadError =
    u"読み取りエラーが起きました（{done} バイトまで）";
inline constexpr std::u16string_view kWhyShrank =
    u"読み込み中にファイルが短くなりました（{size} バイト中 {done} バイト）";
inline constexpr std::u16string_view kWhyUnwritten =
    u"他のプログラムが使用中か、書き込みの権限がないか、ディスクに空きがありません";

// A drawing that another program changed after it was read is not written over: the head,
// the file's name, the reason, then that the drawing is as that program left it.
inline constexpr std::u16string_view kMsgNotOverwritten = u"図形ファイルを書き込みませんでした：";
inline constexpr std::u16string_view kWhyChanged = u"読み込んだ後に他のプログラムが変更しました";
inline constexpr std::u16string_view kMsgDrawingLeft = u"図形はそのプログラムが残したままです。";

// Settings that could not be written at close: the head, the file's name, the reason, then
// what is lost.
inline constexpr std::u16string_view kMsgSettingsUnsaved = u"設定を保存できませんでした：";
inline constexpr std::u16string_view kMsgNamedUnsaved = u"設定ファイルを保存できませんでした：";
inline constexpr std::u16string_view kMsgSettingsLost =
    u"今回の設定（ウィンドウの位置、図形の種類、線幅）は次回に引き継がれません。";

// A drawing with a text that the system's code page cannot hold, which OK could not write back
// as it is: {cp} the code page, {text} the text.
inline constexpr std::u16string_view kWhyOutOfCodePage =
    u"文字コード {cp} で書き戻せない文字を含む文字列があります：「{text}」";

// Status line while the drawing is rewritten.
inline constexpr std::u16string_view kStatusApplying = u"線種の線幅変更を行います";
inline constexpr std::u16string_view kStatusWriting = u"ファイル生成中です";

}  // namespace linewidth
