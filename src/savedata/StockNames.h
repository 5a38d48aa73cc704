#pragma once
// The names of the 36 stocks in the order of the save's stock records, and last the name of all
// of them at once (UTF-8). They are the save format's own: kz3save shows them and takes them on
// its command line, and the window's selector (Unit1.ui, where Designer keeps them as its items)
// lists the same, which the editor's build checks.

#include "SaveLayout.h"

#include <array>
#include <string_view>

namespace savedata {

inline constexpr std::array<std::string_view, AllStocksIndex + 1> StockNames = {
    "四菱商事", "住玉金属", "小林組",   "赤紅",     "阪神製鉄", "嘉島建設", "日商岩山", "山鉄",
    "林ビル",   "加藤忠",   "神部製鉄", "大勢建設", "宇田興産", "松上電気", "藤不動産", "古川電気",
    "東柴",     "呉田化学", "ＡＤＫ",   "トヨ自工", "関東ガス", "ＮＴＤ",   "京ネラ",   "大阪電力",
    "弁天堂",   "伝通",     "日本電機", "ＥＳＫ",   "不二通",   "サニー",   "左川急便", "全日航",
    "森長製菓", "味の末",   "蛇の口",   "日木石油", "[全銘柄]",
};

} // namespace savedata
