// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/window/form1.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include <memory>

namespace window_helpers {

inline const QRect ChartArea(8, 8, 940, 470);

// A window as the user meets it after closing the information screen with "zum Programm";
// of the given client size if one is given.
inline std::unique_ptr<TForm1> openWindow(QSize clientSize = {}) {
    auto form = std::make_unique<TForm1>();
    if (clientSize.isValid())
        form->resize(clientSize);
    form->show();
    form->activateWindow();
    form->Button6->click();
    QApplication::processEvents();
    return form;
}

inline QImage rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The chart area as the screen shows it.
inline QImage screenChart(TForm1& form) {
    return rgb32(form.grab(ChartArea).toImage());
}

// The first 470 rows of a chart picture: what the chart area can show of it.
inline QImage visiblePart(const QImage& chart) {
    return rgb32(chart.copy(0, 0, 940, 470));
}

} // namespace window_helpers
