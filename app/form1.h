/*
 * The main window: it declares every control of the parameter, results, command, reference-system
 * and screen panels as a public pointer, with one handler per control event, and it implements
 * orbit::DrawCurveHost so that the curve-drawing code can read the window's state and write back
 * to it. Through that interface the drawing code gets slider positions and readout slots by
 * integer index, the checked reference system, the chart calibration and the decimal separator,
 * and it draws on the canvas returned by resetTraceBitmap. The array accessors gather the scroll
 * bars, edits, radio buttons and chart holders into fixed-size groups. The window itself holds the
 * calibration and the trace bitmap. Each control pointer starts as nullptr.
 */
#pragma once

#include "orbit/calibration.h"
#include "orbit/drawcurve.h"

#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ImageBox;
class PaintBox;
class ScrollBar;
class Shape;
class TraceBitmap;
} // namespace platform

// The main window. Controls carry the names of the window's layout; handlers are named
// after their control and event.
class TForm1 : public QWidget, public orbit::DrawCurveHost {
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
    // Six scroll bars, the same count that scrollBars returns; sliderPosition picks one of them by
    // an integer index.
    platform::ScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr, *ScrollBar3 = nullptr,
                        *ScrollBar4 = nullptr, *ScrollBar5 = nullptr, *ScrollBar6 = nullptr;
    // Together with Edit6 and Edit7 these are the window's seven line edits, the count that
    // readouts returns.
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

    // Handlers.
    void FormCreate();
    // The answer comes back through the reference argument rather than a return value, so the
    // caller reads canClose after the call.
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

    // Fixed-size groups of controls: the scroll-bar, readout and radio-button groups have as many
    // slots as the window declares scroll bars, line edits and radio buttons.
    std::array<platform::ScrollBar*, 6> scrollBars() const;
    std::array<QLineEdit*, 7> readouts() const;
    std::array<QRadioButton*, 6> radioButtons() const;
    std::array<platform::ImageBox*, 6> chartHolders() const;
    // Index of the checked radio button, in radio-button order.
    int checkedSystemIndex() const;

    const orbit::ChartCalibration& chartCalibration() const { return ChartCalibration_; }
    const platform::TraceBitmap* traceBitmap() const { return TraceBitmap_.get(); }
    // How many redraws have run since the window was created.
    int drawCount() const { return drawCount_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // DrawCurveHost
    int sliderPosition(int scrollBar) const override;
    orbit::SystemConstants checkedSystem() const override;
    orbit::ChartCalibration calibration() const override;
    std::string decimalSeparator() const override;
    void setReadout(int edit, const std::string& text) override;
    orbit::LineCanvas* resetTraceBitmap() override;
    void processPendingMessages() override;
    void presentTraceBitmap() override;

    void createControls();
    void createInfoScreens();
    void attachHandlers();
    void setTabOrder();
    void redraw();
    void switchSystem(int index);
    void resetTraceBitmapFromBackground();

    // Held by value; chartCalibration hands out a reference to it, and the calibration override
    // returns a copy.
    orbit::ChartCalibration ChartCalibration_;
    // Lives as long as the window, so a handler resuming after "Ende" inside a nested
    // processing of messages never meets a released bitmap.
    std::unique_ptr<platform::TraceBitmap> TraceBitmap_;
    // Read through drawCount; it starts at zero with the window.
    int drawCount_ = 0;
};
