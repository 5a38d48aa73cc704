// The application object's part that is the same on every system: its title, its main form and
// how it shows an exception.

#include "Application.h"

#include "MessageBox.h"

TApplication* Application = nullptr;

// Kept to ourselves: as the toolkit's application name it would be appended to every window's
// caption.
void TApplication::SetTitle(std::string_view title) {
    TitleText = title;
}

void TApplication::AdoptMainForm(std::unique_ptr<TForm> form) {
    Main = std::move(form);
}

void TApplication::ShowException(const std::exception& error) {
    MessageBoxA(nullptr, error.what(), TitleText.c_str(), MB_OK | MB_ICONERROR);
}
