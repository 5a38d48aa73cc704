#pragma once
// Colours of the form on the desktop's palette. The form was drawn for a light desktop with black
// and coloured texts; on a dark one black would vanish and a deep blue would be hard to read.

#include <QColor>

class QLabel;

// The contrast of two colours as WCAG 2 measures it: from 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// `colour` itself when it stands out from `background` by 4.5 : 1 (WCAG AA for text); otherwise
// the same colour moved towards white on a dark background, towards black on a light one, just
// far enough to do so.
QColor LegibleOn(const QColor& colour, const QColor& background);

// Gives a label's text colour from the form to the desktop's palette: black becomes the palette's
// own text colour, any other colour is kept legible on the window's background. Call it again
// when the palette changes.
void FollowPalette(QLabel* label);
