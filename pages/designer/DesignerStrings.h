#pragma once

// The designer's own numbered texts (questions and warnings of the main frame) in English or
// Chinese, and the caption of its message boxes.

#include "platform/ui/StringTable.h"

#include <string>
#include <vector>

namespace pages::designer {

inline constexpr int IdsCloseProjectQuestion = 62031;
inline constexpr int IdsNoHomePage = 62032;
inline constexpr int IdsQuitQuestion = 62008;
inline constexpr int IdsFrameTitle = 128;
inline constexpr int IdsUiPane = 155;
inline constexpr int IdsPropertiesPane = 158;
inline constexpr int IdsOldVersion = 62027;
inline constexpr int IdsNewerVersion = 62028;
inline constexpr int IdsDeletePage = 61999;
inline constexpr int IdsDeleteLastPage = 62035;
inline constexpr int IdsProjectNameExists = 62011;

// The question of the transfer command (Chinese only).
inline constexpr const char* TransferSaveQuestion =
    "项目即将传输， 是否将修改保存到项目当中？\r\n是： 保存并传输\r\n否： 不保存直接传输 \r\n取消： 返回";

// True when the user's locale asks for Chinese texts.
bool UseChinese();

// Adds the designer's texts (and the page model's) to the table, in Chinese or English.
void AddDesignerStrings(platform::ui::StringTable& table, bool chinese);

// The caption of the designer's message boxes: the application's name.
std::string BoxCaption();

// Shows a text in a box with an OK button under the application's name.
void ShowMessage(const std::string& text);

// Shows a head, a list of lines (one an item) and a tail (empty: none) in such a box; the lines
// scroll in an area of their own, so that the box fits on the screen however many they are.
void ShowMessageList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail = {});

}  // namespace pages::designer
