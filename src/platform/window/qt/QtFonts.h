#pragma once
// The window names the two Gothic faces of Japanese Windows. Here they stand for whatever Gothic
// faces the machine has (IPA Gothic from fonts-ipafont-gothic first), so Japanese texts render.

#include <memory>

class QObject;

// Idempotent; to be called before the first window is built. Where the system has none of the
// Japanese faces, adds the one beside the program (fonts/ipag.ttf, as the Linux archive ships it);
// where there is none there either, and no other face with Japanese glyphs, says so on stderr and,
// once the window is up, in a box: the Japanese texts would be drawn as boxes.
void InstallFontSubstitutes();

// For the Linux archive's check: writes to stdout, one line each, every text the program's
// visible windows show (labels, buttons, fields, list entries, titles), with the face that draws
// its first character and the count of its characters that no face has (drawn as boxes); and
// Qt's own texts for the open dialog's "Look in:", "File name:" and its Cancel button, as the
// catalogue gives them.
void ReportDrawnTexts();

// The form's fonts as they will be drawn, for as long as it lives (around building a form from its
// resource). Every font that is set on a widget gets, at once and before any text is measured
// with it, the family that will draw it: a family that is not installed gives way to the first
// of its substitutes that is, so that Qt never searches fallbacks for a name it lacks. And since
// the form gives its fonts in pixels, for a layout fixed in pixels, each becomes `pixels` high
// whatever the screen's resolution. Each family is looked up once.
class TFormFonts {
public:
    explicit TFormFonts(int pixels);
    ~TFormFonts();
    TFormFonts(const TFormFonts&) = delete;
    TFormFonts& operator=(const TFormFonts&) = delete;

private:
    std::unique_ptr<QObject> Watcher;
};
