/*
 * Builds the grey, bevelled panel titled "Auswertung" at its fixed place in the window, with a
 * white bold title label and a fit-quality view below it. Each curve passed to showCurve goes
 * straight on to that view.
 */
#include "app/analysispanel.h"

#include "app/fitqualityview.h"
#include "assets/fonts.h"

#include <QLabel>

namespace app {

AnalysisPanel::AnalysisPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("AnalysisPanel"));
    setAccessibleName(QStringLiteral("Auswertung"));
    setGeometry(Geometry);
    // The same raised bevel and grey as the window's other panels.
    setStyleSheet(QStringLiteral("QFrame#AnalysisPanel { background-color: #5C5C5C; border: 1px "
                                 "solid; border-color: #9a9a9a #262626 #262626 #9a9a9a; }"));
    auto* title = new QLabel(QStringLiteral("Auswertung"), this);
    title->setFont(assets::uiFont(16, true));
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(p);
    title->move(12, 6);
    title->adjustSize();

    fitQuality_ = new FitQualityView(this);
    // At 30 pixels down, the view sits below the title, which starts at 6.
    fitQuality_->move(0, 30);
}

void AnalysisPanel::showCurve(int system, const orbit::TracedCurve& curve,
                              const std::string& separator) {
    fitQuality_->showCurve(system, curve, separator);
}

} // namespace app
