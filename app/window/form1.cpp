// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/window/form1.h"

#include "app/files/exports.h"
#include "app/files/filemenu.h"
#include "app/session/session.h"
#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/views/massinclinationview.h"
#include "app/views/orbitview.h"
#include "app/views/presentationview.h"
#include "app/window/pictures.h"
#include "assets/fonts.h"
#include "platform/application.h"
#include "platform/imagebox.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/shape.h"
#include "platform/tracebitmap.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QColor kPanelGrey(0x5C, 0x5C, 0x5C);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);

// The window-text colour of the system's palette.
QColor windowText() {
    return QPalette().color(QPalette::WindowText);
}

QFrame* makePanel(QWidget* parent, const char* name, QRect geometry, const QString& background) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    // A raised bevel one pixel wide, like a panel of the classic desktop.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid;"
                                        " border-color: #9a9a9a #262626 #262626 #9a9a9a; }")
                             .arg(panel->objectName(), background));
    return panel;
}

void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

QLabel* makeLabel(QWidget* parent, const char* name, QPoint pos, const QString& text,
                  const QFont& font, const QColor& color, bool wordWrap = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    setTextColor(label, QPalette::WindowText, color);
    label->setWordWrap(wordWrap);
    label->move(pos);
    label->adjustSize();
    return label;
}

QLineEdit* makeReadout(QWidget* parent, const char* name, QRect geometry, const QColor& color) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    edit->setFont(assets::readoutFont(13));
    // Qt keeps two pixels of air on each side inside the frame; the widest numbers need
    // all but one of them.
    edit->setTextMargins(-1, 0, -1, 0);
    setTextColor(edit, QPalette::Text, color);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption,
                        const QFont& font, const QColor& color) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(font);
    button->setAutoDefault(false);
    setTextColor(button, QPalette::ButtonText, color);
    return button;
}

// The scroll bar of a slider, with the range, start position and large step of the slider
// table; ScrollBar1 .. ScrollBar6 in slider order.
platform::ScrollBar* makeScrollBar(QWidget* parent, orbit::Slider which, QRect geometry) {
    const orbit::SliderInfo& slider = orbit::SliderOf(which);
    auto* scrollBar = new platform::ScrollBar(parent);
    scrollBar->setObjectName(QStringLiteral("ScrollBar%1").arg(orbit::IndexOf(which) + 1));
    scrollBar->setGeometry(geometry);
    scrollBar->setRange(slider.Minimum, slider.Maximum, slider.Start, slider.LargeStep);
    return scrollBar;
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

platform::ImageBox* makeImage(QWidget* parent, const char* name, QRect geometry, bool visible) {
    auto* image = new platform::ImageBox(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(geometry);
    image->setVisible(visible);
    return image;
}

// A handler never lets an error escape into the event loop: it is shown in an error box
// and the program goes on.
template <class F> void guarded(QWidget* owner, F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        QMessageBox::critical(owner, owner->windowTitle(), QString::fromUtf8(e.what()));
    }
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Schwarze Löcher in Doppelsternsystemen"));
    setFont(assets::uiFont(11));
    setTextColor(this, QPalette::Window, QColor(0x4A, 0x4A, 0x4A));
    resize(NormalSize);
    // Everything lies on a content widget in a scroll area: on a screen smaller than the
    // layout the window scrolls instead of cutting controls off. Where the window is large
    // enough the area shows no scroll bar and the content fills it.
    Scroller = new QScrollArea(this);
    Scroller->setObjectName(QStringLiteral("Scroller"));
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    // Not a stop of its own in the tab chain: tabbing to a control scrolls it into view.
    Scroller->setFocusPolicy(Qt::NoFocus);
    Content = new QWidget;
    Content->setObjectName(QStringLiteral("Content"));
    Scroller->setWidget(Content);
    Session_ = new app::Session(this);
    createControls();
    createInfoScreens();
    createAnalysisPanel();
    createPresentation();
    nameControls();
    setTabOrder();
    // Stored settings are in place; only now do the handlers listen.
    attachHandlers();
    FormCreate();
    Scroller->setGeometry(rect());
    layOutContent();
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
    Shape1 = new platform::Shape(Content);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 1086, 1337);
    Shape1->setBrushColor(kPanelGrey);

    const std::array<QImage, systems::SystemCount> charts = app::chartPictures();
    Image1 = makeImage(Content, "Image1", {128, 736, 940, 470}, false);
    Image3 = makeImage(Content, "Image3", {32, 736, 940, 470}, false);
    Image = makeImage(Content, "Image", {8, 8, 940, 470}, true);
    PaintBox1 = new platform::PaintBox(Content);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(8, 8, 940, 470);
    Image4 = makeImage(Content, "Image4", {25, 812, 940, 470}, false);
    Image5 = makeImage(Content, "Image5", {25, 752, 940, 105}, false);
    Image7 = makeImage(Content, "Image7", {16, 720, 940, 470}, false);
    Image8 = makeImage(Content, "Image8", {8, 715, 940, 470}, false);
    const auto holders = chartHolders();
    for (std::size_t i = 0; i < holders.size(); ++i)
        holders[i]->setPicture(charts[i]);
    deviceScale_ = 1;

    const QFont bold13 = assets::uiFont(13, true);
    const QFont regular11 = assets::uiFont(11);
    const QFont regular13 = assets::uiFont(13);

    // Panel1: the orbit parameters.
    Panel1 = makePanel(Content, "Panel1", {10, 484, 529, 225}, QStringLiteral("#5C5C5C"));
    Panel1->setFont(bold13);
    Label1 = makeLabel(Panel1, "Label1", {17, 17}, QStringLiteral("T"), bold13, kWhite);
    Label2 = makeLabel(Panel1, "Label2", {16, 51}, QStringLiteral("e"), bold13, kWhite);
    Label3 = makeLabel(Panel1, "Label3", {16, 85}, QStringLiteral("omega"), bold13, kWhite);
    Label4 = makeLabel(Panel1, "Label4", {16, 119}, QStringLiteral("M_BH"), bold13, kWhite);
    Label5 =
        makeLabel(Panel1, "Label5", {16, 187}, QStringLiteral("Offset (Zeit)"), bold13, kWhite);
    Label6 = makeLabel(Panel1, "Label6", {16, 153}, QStringLiteral("Inklination"), bold13, kWhite);
    Label9 = makeLabel(Panel1, "Label9", {464, 18}, QStringLiteral("Tage"), bold13, kWhite);
    Label10 = makeLabel(Panel1, "Label10", {464, 120}, QStringLiteral("M"), bold13, kWhite);
    Label13 = makeLabel(Panel1, "Label13", {477, 126}, QStringLiteral("Sonne"), regular11, kWhite);
    ScrollBar1 = makeScrollBar(Panel1, orbit::Slider::Period, {104, 20, 281, 12});
    ScrollBar2 = makeScrollBar(Panel1, orbit::Slider::Eccentricity, {104, 54, 281, 12});
    ScrollBar3 = makeScrollBar(Panel1, orbit::Slider::Omega, {104, 88, 281, 12});
    ScrollBar4 = makeScrollBar(Panel1, orbit::Slider::CompactMass, {105, 122, 281, 12});
    ScrollBar5 = makeScrollBar(Panel1, orbit::Slider::TimeOffset, {103, 190, 281, 12});
    ScrollBar6 = makeScrollBar(Panel1, orbit::Slider::Inclination, {104, 156, 281, 12});
    Edit1 = makeReadout(Panel1, "Edit1", {392, 14, 65, 22}, kBlack);
    Edit2 = makeReadout(Panel1, "Edit2", {392, 48, 65, 22}, kBlack);
    Edit3 = makeReadout(Panel1, "Edit3", {392, 82, 65, 22}, kBlack);
    Edit4 = makeReadout(Panel1, "Edit4", {392, 116, 65, 22}, kBlack);
    Edit5 = makeReadout(Panel1, "Edit5", {392, 150, 65, 22}, kBlack);
    Button8 = makeButton(Panel1, "Button8", {464, 153, 49, 19}, QStringLiteral("edge on"),
                         regular11, kWhite);

    // Panel2: the results.
    Panel2 = makePanel(Content, "Panel2", {545, 596, 233, 113}, QStringLiteral("#5C5C5C"));
    Label7 = makeLabel(Panel2, "Label7", {13, 13}, QStringLiteral("Amplitude"), bold13, kWhite);
    Label8 = makeLabel(Panel2, "Label8", {16, 50}, QStringLiteral("gr. Halbachse"), bold13, kWhite);
    Label11 = makeLabel(Panel2, "Label11", {184, 13}, QStringLiteral("km/s"), bold13, kWhite);
    Label12 = makeLabel(Panel2, "Label12", {183, 50}, QStringLiteral("AU"), bold13, kWhite);
    Label15 = makeLabel(Panel2, "Label15", {16, 85}, QStringLiteral("Masse sichtb.Stern:"), bold13,
                        windowText(), true);
    Label15->setFixedWidth(136);
    Label16 =
        makeLabel(Panel2, "Label16", {154, 85}, QStringLiteral("0,93 M"), bold13, windowText());
    Label17 =
        makeLabel(Panel2, "Label17", {196, 92}, QStringLiteral("Sonne"), regular11, windowText());
    Edit6 = makeReadout(Panel2, "Edit6", {120, 10, 57, 22}, windowText());
    Edit7 = makeReadout(Panel2, "Edit7", {120, 47, 57, 22}, windowText());

    // Panel3: the commands.
    Panel3 = makePanel(Content, "Panel3", {784, 484, 164, 225}, QStringLiteral("#5C5C5C"));
    Button1 = makeButton(Panel3, "Button1", {30, 14, 107, 22}, QStringLiteral("Start"), bold13,
                         windowText());
    Button3 = makeButton(Panel3, "Button3", {30, 49, 107, 22}, QStringLiteral("optimaler Fit"),
                         bold13, windowText());
    Button2 = makeButton(Panel3, "Button2", {30, 189, 107, 22}, QStringLiteral("Ende"), bold13,
                         windowText());
    Button4 = makeButton(Panel3, "Button4", {32, 84, 105, 22}, QStringLiteral("Löschen"), bold13,
                         windowText());
    Button5 = makeButton(Panel3, "Button5", {32, 119, 105, 22}, QStringLiteral("Info"), bold13,
                         windowText());
    Button9 = makeButton(Panel3, "Button9", {32, 154, 107, 22}, QStringLiteral("Daten"), bold13,
                         windowText());

    // Panel5: the reference systems.
    Panel5 = makePanel(Content, "Panel5", {545, 484, 233, 106}, QStringLiteral("#5C5C5C"));
    Panel5->setFont(bold13);
    const std::array<QRect, systems::SystemCount> radioGeometry{{{16, 12, 113, 17},
                                                                 {128, 12, 88, 17},
                                                                 {16, 35, 113, 17},
                                                                 {16, 58, 89, 17},
                                                                 {16, 81, 185, 17},
                                                                 {128, 35, 113, 17}}};
    std::array<QRadioButton*, systems::SystemCount> radios{};
    for (std::size_t i = 0; i < radios.size(); ++i) {
        auto* radio = new QRadioButton(fromUtf8(systems::ReferenceSystems[i].Caption), Panel5);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setGeometry(radioGeometry[i]);
        radio->setFont(bold13);
        setTextColor(radio, QPalette::WindowText, kWhite);
        radios[i] = radio;
    }
    RadioButton1 = radios[0];
    RadioButton2 = radios[1];
    RadioButton3 = radios[2];
    RadioButton4 = radios[3];
    RadioButton5 = radios[4];
    RadioButton6 = radios[5];
    RadioButton1->setChecked(true);
}

void TForm1::createInfoScreens() {
    const QFont bold24 = assets::uiFont(24, true);
    const QFont bold13 = assets::uiFont(13, true);

    // The information screen lies over everything but the data screen.
    Panel4 = makePanel(Content, "Panel4", {8, 8, 1056, 712}, QStringLiteral("#5C5C5C"));
    Image2 = makeImage(Panel4, "Image2", {13, 13, 1028, 686}, true);
    const app::ScreenPicture information = app::informationScreen();
    Image2->setPicture(information.image);
    // The picture carries all of the screen's text; a screen reader reads it from here.
    Image2->setAccessibleName(QStringLiteral("Informationen"));
    Image2->setAccessibleDescription(information.text);
    // The credit lies on the white of the picture, so it is written in the picture's grey
    // rather than white, which would leave it invisible.
    Label14 = makeLabel(Panel4, "Label14", {880, 675}, QStringLiteral("© Projektteam, 2024"),
                        assets::uiFont(13), QColor(0x59, 0x59, 0x59));
    Shape2 = new platform::Shape(Panel4);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(550, 655, 185, 33);
    Shape2->setBrushColor(QColor(0xB1, 0xB1, 0xB1));
    Shape2->setCornerRadius(4);
    Button7 =
        makeButton(Panel4, "Button7", {1024, 0, 33, 33}, QStringLiteral("X"), bold24, windowText());
    Button6 = makeButton(Panel4, "Button6", {557, 659, 170, 25}, QStringLiteral("zum Programm"),
                         bold13, windowText());
    Panel4->setVisible(app::InformationScreenAtStart);

    // The data screen, created last, lies on top.
    Panel6 = makePanel(Content, "Panel6", {8, 8, 1056, 712}, QStringLiteral("palette(button)"));
    Image6 = makeImage(Panel6, "Image6", {34, 40, 987, 620}, true);
    const app::ScreenPicture dataPage = app::dataScreen();
    Image6->setPicture(dataPage.image);
    Image6->setAccessibleName(QStringLiteral("Daten"));
    Image6->setAccessibleDescription(dataPage.text);
    Button11 = makeButton(Panel6, "Button11", {1023, 1, 33, 33}, QStringLiteral("X"), bold24,
                          windowText());
    Panel6->setVisible(false);
}

void TForm1::createAnalysisPanel() {
    Analysis = new app::AnalysisPanel(Content);
    Files = new app::FileCommands(*Session_,
                                  {this, [this] { return snapshot(); },
                                   [this] {
                                       if (!Panel6->isHidden())
                                           Button11Click();
                                       if (!Panel4->isHidden())
                                           Button6Click();
                                   }},
                                  Analysis);
    Files->menuButton()->setGeometry(app::AnalysisPanel::FileButtonGeometry);
    Analysis->fitQuality()->setOnRestore([this] { Session_->restoreBestSoFar(); });
    Analysis->massInclination()->diagram()->setHandlers({
        [this] { return Session_->showsCurve(); },
        [this] { Session_->beginMassCurveDrag(); },
        [this](std::int32_t inclination) { Session_->moveAlongMassCurve(inclination); },
        [this] { Session_->endMassCurveDrag(); },
        [this](int degrees) { Session_->stepAlongMassCurve(degrees); },
    });
    // The time under the mouse: a line over the chart and the star in the orbit view. The
    // trace bitmap stays as it is and nothing is traced.
    PaintBox1->setOnHover([this](std::optional<int> column) { showChartTime(column); });
    // A time the orbit view's keys choose is marked on the chart as the mouse's would be.
    Analysis->orbitView()->setOnColumnChosen(
        [this](int column) { PaintBox1->setCursorColumn(column); });
    Analysis->orbitView()->setInputAvailable([this] { return Session_->showsCurve(); });
}

void TForm1::showChartTime(std::optional<int> column) {
    PaintBox1->setCursorColumn(column);
    Analysis->orbitView()->showColumn(column ? std::optional<double>(*column) : std::nullopt);
}

void TForm1::createPresentation() {
    Presentation = new app::PresentationView(this);
    Presentation->hide();
    Presentation->setChartSource(PaintBox1->size(), [this] { return presentedChart(); });
    // In the order of the slider rows on screen, with the readouts beside them.
    struct Row {
        orbit::Slider slider;
        QLineEdit* readout;
        QString unit;
    };
    const Row rows[] = {{orbit::Slider::Period, Edit1, QStringLiteral("Tage")},
                        {orbit::Slider::Eccentricity, Edit2, {}},
                        {orbit::Slider::Omega, Edit3, {}},
                        {orbit::Slider::CompactMass, Edit4, QStringLiteral("M<sub>Sonne</sub>")},
                        {orbit::Slider::Inclination, Edit5, {}},
                        {orbit::Slider::TimeOffset, nullptr, {}}};
    std::vector<app::PresentationView::Slider> sliders;
    for (const Row& row : rows) {
        const orbit::SliderInfo& info = orbit::SliderOf(row.slider);
        sliders.push_back({fromUtf8(info.Caption), fromUtf8(info.Name), scrollBarOf(row.slider),
                           row.readout, row.unit});
    }
    Presentation->setSliders(std::move(sliders));
    Presentation->setOnClose([this] { closePresentation(); });

    // In the panel's title row, left of its right end.
    PresentationButton = new QPushButton(QStringLiteral("Präsentation"), Analysis);
    PresentationButton->setObjectName(QStringLiteral("PresentationButton"));
    PresentationButton->setGeometry(176, 5, 110, 22);
    PresentationButton->setFont(assets::uiFont(13, true));
    PresentationButton->setAutoDefault(false);
    setTextColor(PresentationButton, QPalette::ButtonText, windowText());
    PresentationButton->setAccessibleName(QStringLiteral("Präsentationsansicht öffnen"));
    PresentationButton->setAccessibleDescription(
        QStringLiteral("Diagramm und Kennzahlen groß auf dem ganzen Bildschirm, für den Beamer"));
    PresentationButton->setToolTip(QStringLiteral("Präsentationsansicht für den Beamer (F11)"));
    connect(PresentationButton, &QPushButton::clicked, this, &TForm1::showPresentation);
}

app::PresentationView::Chart TForm1::presentedChart() const {
    // What the chart area shows: the picture presented on it, or before anything was
    // presented the chart beneath.
    if (PaintBox1->hasPresented())
        return {PaintBox1->presented(), presentedSystem_};
    return {Image->picture(), shownSystem_};
}

bool TForm1::presenting() const {
    return Presentation && !Presentation->isHidden();
}

void TForm1::showPresentation() {
    if (presenting())
        return;
    statesBeforePresentation_ = windowState();
    focusBeforePresentation_ = QApplication::focusWidget();
    Presentation->setGeometry(rect());
    Presentation->refresh(shownFigures(), app::decimalSeparator());
    Presentation->show();
    Presentation->raise();
    Presentation->setFocus();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
}

void TForm1::closePresentation() {
    if (!presenting())
        return;
    // The focus goes back first: hiding the view while it has the focus would hand it on
    // by itself.
    if (focusBeforePresentation_ && focusBeforePresentation_->isVisibleTo(this))
        focusBeforePresentation_->setFocus();
    else
        setFocus();
    Presentation->hide();
    setWindowState(statesBeforePresentation_);
}

void TForm1::layOutContent() {
    if (!Analysis)
        return;
    const QSize available = Scroller->maximumViewportSize();
    const int verticalBar = Scroller->verticalScrollBar()->sizeHint().width();
    const int horizontalBar = Scroller->horizontalScrollBar()->sizeHint().height();
    // What is left of the client area once the scroll bars that `extent` needs are in place.
    auto viewportFor = [&](QSize extent) {
        bool vertical = available.height() < extent.height();
        bool horizontal = available.width() < extent.width();
        vertical = vertical || (horizontal && available.height() - horizontalBar < extent.height());
        horizontal = horizontal || (vertical && available.width() - verticalBar < extent.width());
        return QSize(available.width() - (vertical ? verticalBar : 0),
                     available.height() - (horizontal ? horizontalBar : 0));
    };
    // The controls of the layout, without the screens over them.
    const QWidget* const parts[] = {PaintBox1, Panel1, Panel2, Panel3, Panel5};
    QRect controls;
    for (const QWidget* w : parts)
        controls |= w->geometry();
    const QSize panel = Analysis->size();
    const QPoint beside = app::AnalysisPanel::Geometry.topLeft();
    const QSize besideExtent(beside.x() + panel.width(),
                             std::max(controls.bottom() + 1, beside.y() + panel.height()));
    const QSize belowExtent(std::max(controls.right() + 1, PanelBelow.x() + panel.width()),
                            // as much room under the panel as above it
                            2 * PanelBelow.y() - controls.bottom() - 1 + panel.height());

    // A screen covers the controls: the panel waits under it, so that the screen is not
    // framed by half a panel. Otherwise the panel stands beside the controls where the
    // client area takes both side by side (scrolling up and down at most), and below them
    // where it does not: the window then scrolls one way, with the mouse wheel, and every
    // figure can be reached.
    const bool screenShown = !Panel4->isHidden() || !Panel6->isHidden();
    QSize extent = LayoutSize;
    if (!screenShown) {
        const bool fitsBeside = viewportFor(besideExtent).width() >= besideExtent.width();
        Analysis->move(fitsBeside ? beside : PanelBelow);
        extent = fitsBeside ? besideExtent : belowExtent;
    }
    Analysis->setVisible(!screenShown);
    Content->resize(viewportFor(extent).expandedTo(extent));
    // The background shape always fills the client area, and the content beyond it.
    Shape1->setGeometry(Content->rect());
}

int TForm1::screenScale() const {
    // Only whole numbers of device pixels per pixel keep every pixel of the trace a solid
    // block; at other ratios (set by hand, the program rounds the desktop's) the pictures
    // are shown scaled as they are.
    const qreal ratio = devicePixelRatioF();
    const int scale = static_cast<int>(std::lround(ratio));
    return scale >= 2 && std::fabs(ratio - scale) < 1e-9 ? scale : 1;
}

void TForm1::adoptScreenScale() {
    const int scale = screenScale();
    if (scale == deviceScale_)
        return;
    deviceScale_ = scale;
    // The finer twins of the charts and screens, for a screen with more device pixels.
    const auto holders = chartHolders();
    std::array<QImage, systems::SystemCount> fine{};
    if (scale > 1)
        fine = app::chartPictures(scale);
    for (std::size_t i = 0; i < holders.size(); ++i)
        holders[i]->setPicture(holders[i]->picture(), fine[i]);
    Image2->setPicture(Image2->picture(),
                       scale > 1 ? app::informationScreen(scale).image : QImage());
    Image6->setPicture(Image6->picture(), scale > 1 ? app::dataScreen(scale).image : QImage());
    // The background shown now and the one the trace bitmap was reset from get theirs too.
    for (const platform::ImageBox* holder : holders) {
        if (holder->picture().cacheKey() == Image->picture().cacheKey())
            Image->setPicture(Image->picture(), holder->devicePicture());
        if (TraceBitmap_ && holder->picture().cacheKey() == TraceBitmap_->background().cacheKey()) {
            // Same pixels, new twin: the curve stays as it is.
            TraceBitmap_->rebindBackground(holder->devicePicture());
        }
    }
    if (PaintBox1->hasPresented() && TraceBitmap_) {
        const QImage shown = PaintBox1->presented().copy(); // present() overwrites it
        PaintBox1->present(shown, TraceBitmap_->background(), TraceBitmap_->deviceBackground());
    }
    Presentation->refresh(shownFigures(), app::decimalSeparator());
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWindow* window = windowHandle(); window && !screenWatched_) {
        screenWatched_ = true;
        connect(window, &QWindow::screenChanged, this, [this] { adoptScreenScale(); });
        // A window manager maximises the window before it is first on the screen; by then
        // it is clear whether one did.
        window->installEventFilter(this);
    }
    adoptScreenScale();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        fitIntoScreen();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::fitIntoScreen() {
    const QScreen* on = screen();
    if (!on || !(windowState() & Qt::WindowMaximized))
        return;
    const QRect available = on->availableGeometry();
    const QRect frame = frameGeometry();
    if (available.contains(frame))
        return;
    const QRect client = geometry();
    setGeometry(available.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                   client.right() - frame.right(),
                                   client.bottom() - frame.bottom()));
}

void TForm1::nameControls() {
    // Screen readers name a control by its caption where it has one (the buttons, the radio
    // buttons); the others get a German name here, and the labels beside them point at them.
    QLabel* const sliderLabels[orbit::SliderCount] = {Label1, Label2, Label3,
                                                      Label4, Label5, Label6};
    for (const orbit::Slider which : orbit::AllSliders) {
        platform::ScrollBar* scrollBar = scrollBarOf(which);
        const orbit::SliderInfo& slider = orbit::SliderOf(which);
        scrollBar->setAccessibleName(fromUtf8(slider.Name));
        scrollBar->setAccessibleDescription(QStringLiteral("Ein Schritt: ") +
                                            fromUtf8(slider.Unit));
        sliderLabels[orbit::IndexOf(which)]->setBuddy(scrollBar);
    }
    const char* const readoutNames[] = {
        "Umlaufzeit in Tagen",      "Exzentrizität",
        "Periastronwinkel in Grad", "Masse des Begleiters in Sonnenmassen",
        "Inklination in Grad",      "Amplitude in km/s",
        "große Halbachse in AU"};
    const auto edits = readouts();
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setAccessibleName(QString::fromUtf8(readoutNames[i]));
    Label7->setBuddy(Edit6);
    Label8->setBuddy(Edit7);
    Button8->setAccessibleDescription(QStringLiteral("Inklination auf 90° stellen"));
    Button7->setAccessibleName(QStringLiteral("Schließen (Informationen)"));
    Button11->setAccessibleName(QStringLiteral("Schließen (Daten)"));
    Panel1->setAccessibleName(QStringLiteral("Bahnparameter"));
    Panel2->setAccessibleName(QStringLiteral("Ergebnisse"));
    Panel3->setAccessibleName(QStringLiteral("Befehle"));
    Panel5->setAccessibleName(QStringLiteral("Systeme"));
    Panel4->setAccessibleName(QStringLiteral("Informationsbildschirm"));
    Panel6->setAccessibleName(QStringLiteral("Datenbildschirm"));
    PaintBox1->setAccessibleName(QStringLiteral("Diagramm"));
    describeChart();
}

void TForm1::describeChart() {
    // What a sighted user sees at a glance: which system, how many dots of which kind, and
    // whether a curve lies over them.
    const int system = shownSystem_;
    const int dots = static_cast<int>(systems::dataPoints(system).size());
    const QString kind = systems::systemDataMeasured(system) ? QStringLiteral("gemessene")
                                                             : QStringLiteral("simulierte");
    const QString curve = shownCurve_ ? QStringLiteral("Eine berechnete Kurve ist eingezeichnet.")
                                      : QStringLiteral("Keine Kurve eingezeichnet.");
    PaintBox1->setAccessibleDescription(
        QStringLiteral("Radialgeschwindigkeiten von %1: %2 %3 Punkte. %4")
            .arg(fromUtf8(systems::SystemAt(system).Caption))
            .arg(dots)
            .arg(kind, curve));
}

void TForm1::setTabOrder() {
    // Panels in their tab order (Panel1, Panel2, Panel3, Panel4, Panel5, Panel6), and
    // within each panel the controls in theirs.
    QWidget* chain[] = {ScrollBar1,
                        ScrollBar2,
                        ScrollBar3,
                        ScrollBar4,
                        ScrollBar5,
                        ScrollBar6,
                        Edit1,
                        Edit2,
                        Edit3,
                        Edit4,
                        Edit5,
                        Button8,
                        Edit6,
                        Edit7,
                        Button1,
                        Button3,
                        Button2,
                        Button4,
                        Button5,
                        Button9,
                        Button7,
                        Button6,
                        RadioButton1,
                        Button11,
                        PresentationButton,
                        Files->menuButton(),
                        Analysis->fitQuality()->rmsField(),
                        Analysis->fitQuality()->withinField(),
                        Analysis->fitQuality()->chiSquareField(),
                        Analysis->fitQuality()->bestField(),
                        Analysis->fitQuality()->restoreButton(),
                        Analysis->massInclination()->diagram(),
                        Analysis->massInclination()->massFunctionField(),
                        Analysis->massInclination()->minimumMassField(),
                        Analysis->orbitView()};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TForm1::attachHandlers() {
    void (TForm1::*const sliderHandlers[orbit::SliderCount])() = {
        &TForm1::ScrollBar1Change, &TForm1::ScrollBar2Change, &TForm1::ScrollBar3Change,
        &TForm1::ScrollBar4Change, &TForm1::ScrollBar5Change, &TForm1::ScrollBar6Change};
    const auto bars = scrollBars();
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i]->setOnChange([this, handler = sliderHandlers[i]] { (this->*handler)(); });

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);

    // A radio button's handler runs only when the user checks a button that was not
    // checked: toggled(true) is exactly that, since the window checks them only with their
    // signals blocked.
    void (TForm1::*const radioHandlers[systems::SystemCount])() = {
        &TForm1::RadioButton1Click, &TForm1::RadioButton2Click, &TForm1::RadioButton3Click,
        &TForm1::RadioButton4Click, &TForm1::RadioButton5Click, &TForm1::RadioButton6Click};
    const auto radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        connect(radios[i], &QRadioButton::toggled, this,
                [this, handler = radioHandlers[i]](bool on) {
                    if (on)
                        (this->*handler)();
                });
    }

    connect(Session_, &app::Session::changed, this, &TForm1::sessionChanged);

    // Keys of the whole window. None changes a caption of the layout.
    auto shortcut = [this](const QKeySequence& keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_F1), [this] {
        // Help is asked for in the window, not behind the presentation.
        closePresentation();
        Button5Click();
    });
    shortcut(QKeySequence(Qt::Key_F11), [this] {
        if (presenting())
            closePresentation();
        else
            showPresentation();
    });
    shortcut(QKeySequence(Qt::Key_Escape), [this] {
        // The presentation lies over everything, and the data screen over the information
        // screen.
        if (presenting())
            closePresentation();
        else if (!Panel6->isHidden())
            Button11Click();
        else if (!Panel4->isHidden())
            Button7Click();
    });
    shortcut(QKeySequence::Undo, [this] { Session_->undo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { Session_->redo(); });
    if (QKeySequence(QKeySequence::Redo) != QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))
        shortcut(QKeySequence::Redo, [this] { Session_->redo(); });
}

// ---- Start-up, clearing, ending ----

void TForm1::FormCreate() {
    shownSystem_ = systems::GaiaBH1;
    // Qt widgets always paint through a back buffer; nothing to switch on.
    Image->setPicture(Image1->picture(), Image1->devicePicture());
    TraceBitmap_ = std::make_unique<platform::TraceBitmap>(PaintBox1->width(), PaintBox1->height());
    TraceBitmap_->reset(Image->picture(), Image->devicePicture());
    TraceBitmap_->canvas().setPenColor(0xff000000u);
    Analysis->showFigures(shownFigures(), nullptr, app::decimalSeparator());
}

void TForm1::FormCloseQuery(bool& canClose) {
    canClose = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    Scroller->setGeometry(rect());
    Presentation->setGeometry(rect());
    layOutContent();
    QWidget::resizeEvent(event);
}

void TForm1::Button4Click() {
    Session_->clear();
}

void TForm1::Button2Click() {
    // The trace bitmap goes with the window, not here: a round of updates that took this
    // click among its queued input goes on after it and still presents.
    close();
}

// ---- The user's actions, sent to the session ----

void TForm1::Button1Click() {
    Session_->redraw();
}
void TForm1::ScrollBar1Change() {
    Session_->setPosition(orbit::Slider::Period, ScrollBar1->position());
}
void TForm1::ScrollBar2Change() {
    Session_->setPosition(orbit::Slider::Eccentricity, ScrollBar2->position());
}
void TForm1::ScrollBar3Change() {
    Session_->setPosition(orbit::Slider::Omega, ScrollBar3->position());
}
void TForm1::ScrollBar4Change() {
    Session_->setPosition(orbit::Slider::CompactMass, ScrollBar4->position());
}
void TForm1::ScrollBar5Change() {
    Session_->setPosition(orbit::Slider::TimeOffset, ScrollBar5->position());
}
void TForm1::ScrollBar6Change() {
    Session_->setPosition(orbit::Slider::Inclination, ScrollBar6->position());
}

void TForm1::RadioButton1Click() {
    Session_->switchSystem(systems::GaiaBH1);
}
void TForm1::RadioButton2Click() {
    Session_->switchSystem(systems::GaiaNS1);
}
void TForm1::RadioButton3Click() {
    Session_->switchSystem(systems::GaiaBH2);
}
void TForm1::RadioButton4Click() {
    Session_->switchSystem(systems::GaiaBH3);
}
void TForm1::RadioButton5Click() {
    Session_->switchSystem(systems::Sagittarius);
}
void TForm1::RadioButton6Click() {
    Session_->switchSystem(systems::J1655);
}

void TForm1::Button3Click() {
    Session_->applyBestFit();
}

void TForm1::Button8Click() {
    Session_->setEdgeOn();
}

// ---- From the session to the screen ----

void TForm1::sessionChanged(app::Session::Change change) {
    // The controls follow at once, so that the next queued key starts from where the last
    // one left the setting; the curve follows when runUpdates gets to it.
    followSession();
    const app::Setting& now = Session_->setting();
    switch (change.effect) {
    case app::Session::Effect::Draw:
        pending_.chart = Pending::Chart::Curve;
        pending_.elements = pending_.results = Pending::Readouts::Of;
        pending_.elementsOf = pending_.resultsOf = now;
        break;
    case app::Session::Effect::Switch:
        // The new chart without a curve and no results yet; the elements change only where
        // the new period range clamped the period.
        pending_.chart = Pending::Chart::Bare;
        if (change.periodClamped) {
            pending_.elements = Pending::Readouts::Of;
            pending_.elementsOf = now;
        }
        pending_.results = Pending::Readouts::Empty;
        break;
    case app::Session::Effect::Clear:
        pending_.chart = Pending::Chart::Bare;
        break;
    }
    runUpdates();
}

void TForm1::followSession() {
    const app::Setting& now = Session_->setting();
    const auto radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        const QSignalBlocker block(radios[i]);
        if (static_cast<int>(i) == now.System)
            radios[i]->setChecked(true);
    }
    for (const orbit::Slider slider : orbit::AllSliders) {
        platform::ScrollBar* bar = scrollBarOf(slider);
        const QSignalBlocker block(bar);
        if (slider == orbit::Slider::Period)
            bar->setMax(Session_->periodMaximum());
        bar->setPosition(orbit::PositionOf(now.Positions, slider));
    }
}

void TForm1::runUpdates() {
    // Never inside itself: whatever the queued input taken during a round asks for is left
    // in pending_, and the loop takes it up next.
    if (updating_)
        return;
    updating_ = true;
    while (pending_.any()) {
        const Pending work = std::exchange(pending_, Pending{});
        showChartOf(Session_->system());
        writeReadouts(work.elements, work.elementsOf, false);
        writeReadouts(work.results, work.resultsOf, true);
        if (work.chart == Pending::Chart::Curve)
            DrawCurve();
        else if (work.chart == Pending::Chart::Bare)
            clearChart();
    }
    updating_ = false;
}

void TForm1::showChartOf(int system) {
    if (system == shownSystem_)
        return;
    shownSystem_ = system;
    const platform::ImageBox* holder = chartHolders()[static_cast<std::size_t>(system)];
    Image->setPicture(holder->picture(), holder->devicePicture());
    Label16->setText(fromUtf8(systems::SystemAt(system).StarMassLabel));
    Label16->adjustSize();
}

void TForm1::writeReadouts(Pending::Readouts what, const app::Setting& of, bool results) {
    if (what == Pending::Readouts::Unchanged)
        return;
    std::optional<orbit::ReadoutTexts> texts;
    if (what == Pending::Readouts::Of) {
        const systems::ReferenceSystem& row = systems::SystemAt(of.System);
        const orbit::OrbitSetup setup =
            orbit::SetUpOrbit(of.Positions, row.Constants, row.Calibration);
        texts = orbit::FormatReadouts(setup.Elements, setup.Derived,
                                      QLocale().decimalPoint().toStdString());
    }
    for (const orbit::Readout readout : orbit::AllReadouts) {
        if (orbit::IsDerivedReadout(readout) != results)
            continue;
        QLineEdit* box = readoutOf(readout);
        box->setText(texts ? QString::fromStdString((*texts)[orbit::IndexOf(readout)]) : QString());
        // A text wider than its box shows its beginning, never a scrolled tail.
        box->setCursorPosition(0);
    }
}

void TForm1::DrawCurve() {
    ++drawCount_;
    const app::Setting& now = Session_->setting();
    const systems::ReferenceSystem& row = systems::SystemAt(now.System);
    const orbit::CurveRequest request{now.System, now.Positions, row.Constants, row.Calibration,
                                      systems::fitPoints(now.System)};
    TraceBitmap_->reset(Image->picture(), Image->devicePicture());
    shownCurve_.reset();
    guarded(this, [&] {
        shownCurve_ =
            std::make_shared<const orbit::Curve>(orbit::MakeCurve(request, TraceBitmap_->canvas()));
    });
    // A curve that could not be traced is not presented.
    if (!shownCurve_)
        return;
    if (afterTrace_)
        afterTrace_();
    // Input that arrived while the curve was traced is taken here, before it is presented:
    // it changes the session and adds to pending_, which the next round draws. This is the
    // only place where queued input runs in the middle of the program's own work.
    const std::uint64_t revision = Session_->revision();
    const std::uint64_t generation = Session_->generation();
    platform::processMessages();
    // The curve was drawn for a setting this session had, so it counts for the session's
    // best fits even where that input moved on; not where a session file replaced the whole
    // state, whose best fits are the file's.
    if (Session_->generation() == generation)
        Session_->noteCurve(*shownCurve_);
    // Where the input changed the setting, the curve is not shown: the panel would hold a
    // curve of a state that is gone. The next round draws the one that is current.
    if (Session_->revision() != revision)
        return;
    presentTraceBitmap();
}

void TForm1::clearChart() {
    TraceBitmap_->reset(Image->picture(), Image->devicePicture());
    shownCurve_.reset();
    presentTraceBitmap();
}

void TForm1::presentTraceBitmap() {
    PaintBox1->present(TraceBitmap_->image(), TraceBitmap_->background(),
                       TraceBitmap_->deviceBackground());
    presentedSystem_ = shownSystem_;
    describeChart();
    // The panel shows what the chart shows: the curve in the bitmap, on the chart it holds.
    const app::Figures figures = shownFigures();
    Analysis->showFigures(figures, shownCurve_, app::decimalSeparator());
    Presentation->refresh(figures, app::decimalSeparator());
}

app::Figures TForm1::shownFigures() const {
    const orbit::SliderPositions& positions =
        shownCurve_ ? shownCurve_->Positions : Session_->positions();
    const std::optional<app::Session::Best>& best = Session_->bestFit(shownSystem_);
    return app::figuresOf(shownSystem_, positions, shownCurve_.get(),
                          best ? std::optional<double>(best->RmsKmS) : std::nullopt);
}

app::Snapshot TForm1::snapshot() const {
    app::Snapshot s;
    s.Numbers = shownFigures();
    const platform::TraceBitmap& bitmap = *TraceBitmap_;
    s.Trace = bitmap.image();
    s.Background = bitmap.background();
    // Until the first curve or clearing is presented, the chart area shows the chart
    // picture through the paint box: the trace bitmap holds just that.
    const bool presented = PaintBox1->hasPresented();
    s.Chart = presented ? PaintBox1->presented() : bitmap.image();
    const QImage& device = presented ? PaintBox1->presentedOnDevice() : bitmap.deviceBackground();
    if (!device.isNull() && device.devicePixelRatio() == devicePixelRatioF())
        s.DeviceChart = device;
    return s;
}

// ---- Information and data screens ----

void TForm1::Button5Click() {
    Panel4->setVisible(true);
    layOutContent();
}
void TForm1::Button6Click() {
    Panel4->setVisible(false);
    layOutContent();
}

void TForm1::Button7Click() {
    Panel4->setVisible(false);
    layOutContent();
    presentTraceBitmap();
}

void TForm1::Button9Click() {
    Panel6->setVisible(true);
    layOutContent();
}

void TForm1::Button11Click() {
    Panel6->setVisible(false);
    layOutContent();
    presentTraceBitmap();
}

// ---- Control lists ----

std::array<platform::ScrollBar*, orbit::SliderCount> TForm1::scrollBars() const {
    return {ScrollBar1, ScrollBar2, ScrollBar3, ScrollBar4, ScrollBar5, ScrollBar6};
}

std::array<QLineEdit*, orbit::ReadoutCount> TForm1::readouts() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
}

std::array<QRadioButton*, systems::SystemCount> TForm1::radioButtons() const {
    return {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6};
}

std::array<platform::ImageBox*, systems::SystemCount> TForm1::chartHolders() const {
    return {Image1, Image3, Image4, Image5, Image7, Image8};
}

int TForm1::checkedSystemIndex() const {
    const auto radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}
