#pragma once
// The window names the two Gothic faces of Japanese Windows. Here they stand for whatever Gothic
// faces the machine has (IPA Gothic from fonts-ipafont-gothic first), so Japanese texts render.

class QWidget;

// Idempotent; to be called before the first window is built.
void InstallFontSubstitutes();

// The form gives its fonts in pixels, for a layout fixed in pixels: every font that the form
// sets on `root` or a widget under it becomes `pixels` high, whatever the screen's resolution.
void UsePixelFonts(QWidget* root, int pixels);
