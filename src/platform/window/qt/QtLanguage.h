#pragma once
// The catalogue on Qt: the program's English (the .qm compiled in) and Qt's own texts, from the
// system's catalogue where it has one.

class QCoreApplication;

namespace qt {
// Puts the program's language into the application: uic's forms, the boxes' buttons, the dialogs.
void InstallTranslators(QCoreApplication& application);
} // namespace qt
