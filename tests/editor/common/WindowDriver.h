#pragma once
// What a player does to a form, by its neutral controls: the same calls on every system, so one
// window suite decides the editor's behaviour on both builds. Each system has its own way of
// doing them as a person's mouse and keys would: QtWindowDriver.cpp with QTest over the widgets,
// Win32WindowDriver.cpp with the window messages.

#include "Controls.h"
#include "Form.h"
#include "SpinEdit.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace driver {

// Shows the form and waits until it is on screen; false when it never got there.
bool Show(TForm& form);

// A left click with the mouse in the middle of the button. A disabled button takes none.
void Click(const TButton& button);

// Clicks into the field, selects all, deletes it with Delete, types `text` and leaves the field
// with Tab, as a player changes a number.
void TypeInto(const TCSpinEdit& field, std::string_view text);

// Selects all of the selector's field and types `text` (UTF-8) over it.
void TypeInto(const TComboBox& combo, std::string_view text);

// Moves through the selector with the arrow keys until entry `index` is chosen; false when it
// could not be reached.
bool Pick(const TComboBox& combo, int index);

// Clicks the row whose caption (the hidden key column) is `caption`, scrolled into view first;
// false when there is no such row.
bool SelectRow(const TListView& list, std::string_view caption);
bool DoubleClickRow(const TListView& list, std::string_view caption);

// Ctrl+Z on the window, as the keyboard delivers it to the control with the focus.
void PressCtrlZ(const TForm& form);

// The close button of the title bar.
void CloseByTitleBar(const TForm& form);

// Handles what is waiting: posted events, paints, timers that are due.
void ProcessEvents();

// Handles events until `condition` holds; false when `timeoutMs` went by first.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 2000);

// The test's own stand-in for the machine's registry, where the game is not registered: on Linux
// an empty Wine prefix in `folder`; on Windows the registry of the run's test prefix.
void UseScratchRegistry(const std::filesystem::path& folder);

} // namespace driver
