// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QSize>

#include <string_view>

namespace screen_cases {

// The screens of classrooms, each as the program meets it: a desktop at a scale factor
// (the logical DPI a desktop announces; 96 is 100 %), and the client area that openbox with
// a 40-pixel taskbar leaves a maximised window (measured on Xvfb; the title bar grows with
// the desktop's font size).
struct ScreenCase {
    std::string_view name; // as the test binary is told: --screen=NAME
    QSize screen;          // device pixels
    int dpi;
    QSize client; // pixels of the layout
    int ratio;    // device pixels per pixel the program takes
    bool panelBeside;
    int presentationScale; // the chart's magnification in the presentation view
};

inline const ScreenCase kScreens[] = {
    {"1366x768", {1366, 768}, 96, {1366, 709}, 1, true, 1},
    {"1280x800", {1280, 800}, 96, {1280, 741}, 1, false, 1},
    {"1280x720", {1280, 720}, 96, {1280, 661}, 1, false, 1},
    {"1024x768", {1024, 768}, 96, {1024, 709}, 1, false, 1},
    {"1920x1080@125", {1920, 1080}, 120, {1920, 1019}, 1, true, 2},
    {"1920x1080@150", {1920, 1080}, 144, {1920, 1015}, 1, true, 2},
    {"1920x1080@200", {1920, 1080}, 192, {960, 504}, 2, false, 1},
};

// The screen this run of the tests is on.
inline const ScreenCase* current = &kScreens[0];

} // namespace screen_cases
