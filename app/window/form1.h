// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"
#include "app/session/session.h"
#include "app/views/presentationview.h"
#include "orbit/calibration.h"
#include "orbit/curve.h"
#include "systems/referencesystems.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace app {
class AnalysisPanel;
class FileCommands;
struct Snapshot;
} // namespace app

namespace platform {
class ImageBox;
class PaintBox;
class ScrollBar;
class Shape;
class TraceBitmap;
} // namespace platform

// The main window. Controls carry the names of the window's layout; handlers are named
// after their control and event. What each name is on screen:
//
//   Shape1          the grey background of the whole client area
//   Image           the chart area's background picture (a copy of one chart holder's)
//   PaintBox1       the chart area's surface, where the trace bitmap is presented
//   Image1, Image3, Image4, Image5, Image7, Image8
//                   hidden chart holders: Gaia BH1, Gaia NS1, Gaia BH2, Gaia BH3,
//                   Sagittarius (Stern S02), J1655-40
//   Panel1          the sliders and their readouts, below the chart on the left
//     ScrollBar1 .. ScrollBar6   period T, eccentricity e, omega, compact mass M_BH,
//                                time offset, inclination (on screen the offset row is last)
//     Edit1 .. Edit5             readouts: period (days), e, omega, M_BH, inclination
//     Label1 .. Label6           the slider captions; Label9 "Tage", Label10/13 "M" "Sonne"
//     Button8                    "edge on": inclination to 90 degrees
//   Panel2          results: Edit6 amplitude (km/s), Edit7 semi-major axis (AU), and
//                   Label16 the visible star's mass ("0,93 M", Label17 "Sonne")
//   Panel3          commands: Button1 "Start", Button3 "optimaler Fit", Button4 "Löschen",
//                   Button5 "Info", Button9 "Daten", Button2 "Ende"
//   Panel5          the six systems: RadioButton1 .. RadioButton6 in table order
//   Panel4          the information screen: Image2 its picture, Button7 "X",
//                   Button6 "zum Programm", Shape2 the frame around it, Label14 the credit
//   Panel6          the data screen: Image6 its picture, Button11 "X"
//   Analysis        not in the original layout: the "Auswertung" panel, right of the
//                   controls or, where the window is too narrow for both, below them
//   Presentation    not in the original layout either: the chart and key figures for a
//                   projector, over the whole window (F11, or PresentationButton in the
//                   panel's title row)
//
// What the user has set lives in the session (session()); the controls send it the user's
// actions and follow it. What the screen shows follows from the session in one place,
// runUpdates(), which draws with DrawCurve and never runs inside itself.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls directly on the window, in stacking order.
    platform::Shape* Shape1 = nullptr;
    platform::ImageBox* Image1 = nullptr;
    platform::ImageBox* Image3 = nullptr;
    platform::ImageBox* Image = nullptr;
    platform::PaintBox* PaintBox1 = nullptr;
    platform::ImageBox* Image4 = nullptr;
    platform::ImageBox* Image5 = nullptr;
    platform::ImageBox* Image7 = nullptr;
    platform::ImageBox* Image8 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel5 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel6 = nullptr;

    // Panel1: orbit parameters.
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label13 = nullptr;
    platform::ScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr, *ScrollBar3 = nullptr,
                        *ScrollBar4 = nullptr, *ScrollBar5 = nullptr, *ScrollBar6 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit5 = nullptr;
    QPushButton* Button8 = nullptr;

    // Panel2: results.
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
           *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr;

    // Panel3: commands.
    QPushButton *Button1 = nullptr, *Button3 = nullptr, *Button2 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button9 = nullptr;

    // Panel5: reference systems.
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr;

    // Panel4: information screen; Panel6: data screen.
    platform::ImageBox* Image2 = nullptr;
    QLabel* Label14 = nullptr;
    platform::Shape* Shape2 = nullptr;
    QPushButton *Button7 = nullptr, *Button6 = nullptr;
    platform::ImageBox* Image6 = nullptr;
    QPushButton* Button11 = nullptr;

    // Beside the layout above: the "Auswertung" panel right of the controls, and the scroll
    // area whose content widget holds every control (it scrolls on small screens).
    app::AnalysisPanel* Analysis = nullptr;
    // The "Datei" menu in the panel's title row, and the commands behind it and its keys.
    app::FileCommands* Files = nullptr;
    QScrollArea* Scroller = nullptr;
    QWidget* Content = nullptr;
    app::PresentationView* Presentation = nullptr;
    QPushButton* PresentationButton = nullptr;
    // The extent of the layout's controls: the screens reach to (1064, 720).
    static constexpr QSize LayoutSize{1064, 720};
    // The window's size where it is not maximised: the layout's 1086 pixels, widened to take
    // in the panel, and the layout's height.
    static constexpr QSize NormalSize{1364, 1337};
    // Where the panel stands below the controls (where the window is too narrow for it
    // beside them): under the slider panel, the layout's 8 pixels apart.
    static constexpr QPoint PanelBelow{10, 717};
    // A desktop scaled by a fraction gets the nearest whole number, halves down (Qt's
    // RoundPreferFloor): 125 % and 150 % show at 100 %, where a 1920 x 1080 screen still
    // holds the layout, 175 % at 200 %. Only whole numbers keep every pixel of the traced
    // curve a solid block of device pixels. Set before the application is made.
    static constexpr Qt::HighDpiScaleFactorRoundingPolicy ScaleRounding =
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor;

    // The presentation view, and back to the window as it was.
    void showPresentation();
    void closePresentation();
    bool presenting() const;
    // Where the window is meant to be maximised but lies beyond the screen's available area
    // (nothing maximised it: an X11 display without a window manager), it takes that area.
    // Runs by itself once the window is first on the screen.
    void fitIntoScreen();

    // Handlers.
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button11Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void ScrollBar5Change();
    void ScrollBar6Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();

    // The scroll bars in slider order: ScrollBar1 .. ScrollBar6.
    std::array<platform::ScrollBar*, orbit::SliderCount> scrollBars() const;
    platform::ScrollBar* scrollBarOf(orbit::Slider slider) const {
        return scrollBars()[orbit::IndexOf(slider)];
    }
    std::array<QLineEdit*, orbit::ReadoutCount> readouts() const;
    QLineEdit* readoutOf(orbit::Readout readout) const {
        return readouts()[orbit::IndexOf(readout)];
    }
    std::array<QRadioButton*, systems::SystemCount> radioButtons() const;
    std::array<platform::ImageBox*, systems::SystemCount> chartHolders() const;
    // Index of the checked radio button, in radio-button order.
    int checkedSystemIndex() const;

    app::Session& session() { return *Session_; }
    const app::Session& session() const { return *Session_; }
    // The calibration of the chart the chart area shows.
    const orbit::ChartCalibration& chartCalibration() const {
        return systems::SystemAt(shownSystem_).Calibration;
    }
    const platform::TraceBitmap* traceBitmap() const { return TraceBitmap_.get(); }
    // The curve the trace bitmap holds, or none while it holds the bare chart.
    const std::shared_ptr<const orbit::Curve>& shownCurve() const { return shownCurve_; }
    // The figures of what the chart shows, and the chart itself with them, as the file
    // commands take them out of the program.
    app::Figures shownFigures() const;
    app::Snapshot snapshot() const;
    // How many curves have been traced since the window was created.
    int drawCount() const { return drawCount_; }

    // For tests: runs after every trace, before queued input is taken, as a slow machine
    // would spend the time there.
    void setAfterTraceForTests(std::function<void()> hook) { afterTrace_ = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the next round of runUpdates brings to the screen. Each of the session's changes
    // adds to it; a later change overrides what an earlier one asked of the same part, so
    // the screen ends where the same changes one at a time would have left it.
    struct Pending {
        enum class Chart { Unchanged, Curve, Bare };
        enum class Readouts { Unchanged, Of, Empty };
        Chart chart = Chart::Unchanged;
        Readouts elements = Readouts::Unchanged; // Edit1 .. Edit5
        Readouts results = Readouts::Unchanged;  // Edit6, Edit7
        app::Setting elementsOf;                 // the setting the readouts show
        app::Setting resultsOf;
        bool any() const {
            return chart != Chart::Unchanged || elements != Readouts::Unchanged ||
                   results != Readouts::Unchanged;
        }
    };

    void createControls();
    void createInfoScreens();
    void createAnalysisPanel();
    void createPresentation();
    app::PresentationView::Chart presentedChart() const;
    void showChartTime(std::optional<int> column);
    void layOutContent();
    void nameControls();
    int screenScale() const;
    void adoptScreenScale();
    void describeChart();
    void attachHandlers();
    void setTabOrder();

    void sessionChanged(app::Session::Change change);
    void followSession();
    void runUpdates();
    void DrawCurve();
    void showChartOf(int system);
    void clearChart();
    void writeReadouts(Pending::Readouts what, const app::Setting& of, bool results);
    void presentTraceBitmap();

    app::Session* Session_ = nullptr;
    int shownSystem_ = systems::GaiaBH1;     // whose chart the chart area shows
    int presentedSystem_ = systems::GaiaBH1; // whose chart the presented picture was drawn on
    // Lives as long as the window, so a round of updates that goes on after "Ende" was
    // taken among the queued input never meets a released bitmap.
    std::unique_ptr<platform::TraceBitmap> TraceBitmap_;
    std::shared_ptr<const orbit::Curve> shownCurve_;
    Pending pending_;
    bool updating_ = false;
    int drawCount_ = 0;
    std::function<void()> afterTrace_;
    int deviceScale_ = 1; // device pixels per pixel the pictures have twins for
    bool screenWatched_ = false;
    Qt::WindowStates statesBeforePresentation_;
    QPointer<QWidget> focusBeforePresentation_;
};
