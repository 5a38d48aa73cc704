#pragma once
// A form as a table: what the form file (Unit1.ui) says about each control and component, one row
// each, for a back end that builds its controls itself instead of through uic. The table is
// generated from the form file by tools/formgen; nothing here knows a toolkit. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <span>

namespace form {

struct TRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct TFont {
    const char* Family = nullptr;
    int PointSize = 0;
};

struct TColor {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int Alpha = 255;
};

enum class TColorGroup { Active, Inactive, Disabled };
enum class TColorRole { WindowText };

// One colour of a control's palette; roles it does not name keep the system's colours.
struct TPaletteColor {
    TColorGroup Group = TColorGroup::Active;
    TColorRole Role = TColorRole::WindowText;
    TColor Color;
};

// The bits of an alignment, with the values the form file's own flags have.
enum TAlignment : unsigned {
    AlignLeft = 0x0001,
    AlignRight = 0x0002,
    AlignHCenter = 0x0004,
    AlignTop = 0x0020,
    AlignBottom = 0x0040,
    AlignVCenter = 0x0080,
    AlignCenter = AlignHCenter | AlignVCenter,
};

struct TColumn {
    const char* Text = nullptr;
    unsigned Alignment = AlignLeft | AlignVCenter;
};

enum class TFocusPolicy { Strong };
enum class TFrameShape { HLine };
enum class TFrameShadow { Sunken };
enum class TInsertPolicy { NoInsert };

// One row: a control or component of the form, the form itself first. What the file leaves out is
// empty here.
struct TRow {
    const char* Class = nullptr; // as the form file names it: TLabel, QPushButton, …
    const char* Name = nullptr;  // its designer name
    const char* Parent = nullptr;
    std::optional<TRect> Geometry{}; // for the form: its position and its client area
    const char* Text = nullptr;      // caption, button text or window title
    std::optional<TFont> Font{};
    std::span<const TPaletteColor> Palette{};
    std::optional<int> TabOrder{}; // place among the tab stops, from 0
    const char* Icon = nullptr;    // resource path of the window icon
    std::optional<TFocusPolicy> FocusPolicy{};
    std::optional<std::int64_t> MaxValue{};
    std::optional<bool> Editable{};
    std::optional<int> MaxVisibleItems{};
    std::optional<TInsertPolicy> InsertPolicy{};
    std::span<const char* const> Items{};
    std::span<const TColumn> Columns{};
    std::optional<TFrameShape> FrameShape{};
    std::optional<TFrameShadow> FrameShadow{};
    std::optional<bool> AutoDefault{};
    std::optional<bool> Enabled{};  // as the form starts
    const char* Shortcut = nullptr; // a key sequence in the form file's spelling, "Ctrl+Z"
    const char* Title = nullptr;    // of a file dialog
    const char* Filter = nullptr;   // of a file dialog, "description|patterns|…"
};

// An event of a control bound to a handler of the form, by name.
struct TConnection {
    const char* Sender = nullptr;
    const char* Signal = nullptr; // without its "()"
    const char* Handler = nullptr;
};

} // namespace form
