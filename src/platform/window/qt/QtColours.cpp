#include "QtColours.h"

#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

constexpr double LegibleContrast = 4.5;
constexpr char FormColourProperty[] = "kz3FormTextColour";

// x to the power 2.4, for x in (0, 1], by multiplication and division only: the fifth root of
// x^12, by Newton's steps from x^2, which lies above it, so that they fall to it and stop when
// they no longer fall. std::pow would bring in libm's tables and code for this one use, which
// weigh on the start-up's peak memory (docs/performance.md).
double Power2_4(double x) {
    const double x2 = x * x;
    const double x12 = x2 * x2 * x2 * x2 * x2 * x2;
    double root = x2;
    for (int step = 0; step < 200; ++step) {
        const double fourth = root * root * root * root;
        const double next = root - (fourth * root - x12) / (5 * fourth);
        if (!(next < root))
            break;
        root = next;
    }
    return root;
}

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : Power2_4((channel + 0.055) / 1.055);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor LegibleOn(const QColor& colour, const QColor& background) {
    if (ContrastRatio(colour, background) >= LegibleContrast)
        return colour;
    // Towards whichever end lies farther from the background; in 1/64 steps, the first that reads.
    const QColor end = Luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step < 64; ++step) {
        const QColor mixed = Mix(colour, end, step / 64.0);
        if (ContrastRatio(mixed, background) >= LegibleContrast)
            return mixed;
    }
    return end;
}

void FollowPalette(QLabel* label) {
    QVariant formColour = label->property(FormColourProperty);
    if (!formColour.isValid()) {
        // Only a colour the form gave the label itself is to be followed; the rest already is.
        if (!label->testAttribute(Qt::WA_SetPalette))
            return;
        formColour = label->palette().color(QPalette::WindowText);
        label->setProperty(FormColourProperty, formColour);
    }
    const QColor colour = formColour.value<QColor>();
    if (colour == QColor(Qt::black)) {
        // An empty palette sets nothing: the label takes every colour from its window again.
        if (label->testAttribute(Qt::WA_SetPalette))
            label->setPalette(QPalette());
        return;
    }
    // Labels paint no background of their own: the text stands on the window's.
    const QWidget* window = label->parentWidget() != nullptr ? label->parentWidget() : label;
    const QColor legible = LegibleOn(colour, window->palette().color(QPalette::Window));
    if (label->testAttribute(Qt::WA_SetPalette) &&
        label->palette().color(QPalette::Active, QPalette::WindowText) == legible)
        return;
    QPalette text;
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        text.setColor(group, QPalette::WindowText, legible);
    label->setPalette(text);
}
