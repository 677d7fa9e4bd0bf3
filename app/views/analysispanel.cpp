// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/analysispanel.h"

#include "app/views/fitqualityview.h"
#include "app/views/massinclinationview.h"
#include "app/views/orbitview.h"
#include "app/views/panelwidgets.h"
#include "assets/fonts.h"
#include "systems/referencesystems.h"

#include <QLabel>

namespace app {

// The children are stacked top to bottom, and each is placed from the bottom edge of the one above
// it. A change in one view's height therefore moves everything beneath it, and the orbit view
// takes whatever height is left over.
AnalysisPanel::AnalysisPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("AnalysisPanel"));
    setAccessibleName(QStringLiteral("Auswertung"));
    setGeometry(Geometry);
    // The same raised bevel and grey as the window's other panels.
    setStyleSheet(QStringLiteral("QFrame#AnalysisPanel { background-color: #5C5C5C; border: 1px "
                                 "solid; border-color: #9a9a9a #262626 #262626 #9a9a9a; }"));
    // The title row keeps its right part free for buttons beside the title.
    panelLabel(this, QStringLiteral("Auswertung"), {12, 6}, assets::uiFont(16, true));

    fitQuality_ = new FitQualityView(this);
    fitQuality_->move(0, 30);
    massInclination_ = new MassInclinationView(this);
    massInclination_->move(0, fitQuality_->geometry().bottom() + 4);

    // The orbit heading sits at orbitTop, its hint 18 px lower, and the orbit view itself 36 px
    // lower.
    const int orbitTop = massInclination_->geometry().bottom() + 5;
    panelLabel(this, QStringLiteral("Bahn des sichtbaren Sterns"), {12, orbitTop},
               assets::uiFont(13, true));
    orbitHint_ = panelLabel(this,
                            QStringLiteral("Stern bewegen: Maus über das Diagramm oder "
                                           "Pfeiltasten hier"),
                            {12, orbitTop + 18}, assets::uiFont(kPanelTextPx));
    orbitView_ = new OrbitView(this);
    orbitView_->setObjectName(QStringLiteral("OrbitView"));
    orbitView_->setAccessibleName(QStringLiteral("Bahn des sichtbaren Sterns"));
    // The height runs down to 8 px above the panel's bottom: 701 − orbitTop − 44. For example, an
    // orbitTop of 400 gives a view 257 px tall.
    orbitView_->setGeometry(12, orbitTop + 36, 376, Geometry.height() - orbitTop - 36 - 8);
}

// The same figures and separator go to every view, but only the orbit view receives the curve.
void AnalysisPanel::showFigures(const Figures& figures,
                                const std::shared_ptr<const orbit::Curve>& curve,
                                const std::string& separator) {
    fitQuality_->showFigures(figures, separator);
    massInclination_->showFigures(figures, separator);
    orbitView_->showCurve(curve, separator);
}

} // namespace app
