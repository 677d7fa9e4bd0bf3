#pragma once

#include "app/form1.h"

#include <QImage>
#include <QRect>

namespace testing_chart_area {

inline const QRect ChartArea(8, 8, 940, 470);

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

} // namespace testing_chart_area
