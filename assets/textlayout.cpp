// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/textlayout.h"

#include "assets/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assets {

namespace {

const QColor kRuleDark(0xA0, 0xA0, 0xA0);
const QColor kRuleLight(0xE3, 0xE3, 0xE3);

// Long German words carry "~" where they may be broken; it becomes a soft hyphen, which Qt
// shows as a hyphen only where it breaks the line.
QString withSoftHyphens(QString html) {
    html.replace(QLatin1Char('~'), QChar(0x00AD));
    return html;
}

std::unique_ptr<QTextDocument> layOut(const TextBlock& block, QPaintDevice* device) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->documentLayout()->setPaintDevice(device);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(uiFont(block.pixelSize));
    // Symbols in the running text are set in the formulas' serif face, two pixels larger: at the
    // same pixel height its small letters look smaller than those of the sans.
    doc->setDefaultStyleSheet(
        QStringLiteral("p { margin-top: 0px; margin-bottom: %1px; }"
                       " .v { font-family: '%2'; font-style: italic; font-size: %3px; }")
            .arg(block.paragraphGap)
            .arg(serifFamily())
            .arg(block.pixelSize + 2));
    for (const EmbeddedImage& image : block.images)
        doc->addResource(QTextDocument::ImageResource, QUrl(image.name), image.image);
    doc->setTextWidth(block.allowed.width());
    doc->setHtml(withSoftHyphens(block.html));
    // An even pitch, whatever a line holds; only the formula images keep their own height.
    if (block.lineHeight > 0) {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(QChar::ObjectReplacementCharacter))
                continue;
            QTextBlockFormat pitch = b.blockFormat();
            pitch.setLineHeight(block.lineHeight, QTextBlockFormat::FixedHeight);
            QTextCursor(b).setBlockFormat(pitch);
        }
    }
    return doc;
}

// Where the lines really went, taken from the lines themselves: the document's own size also
// counts the last paragraph's bottom margin and never reports less than the text width.
// Each paragraph's lines, in the order of the text.
QList<QRectF> paragraphAreas(const QTextDocument& doc) {
    QList<QRectF> areas;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        QRectF area;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QRectF r = layout->lineAt(i).naturalTextRect().translated(layout->position());
            area = area.isNull() ? r : area.united(r);
        }
        areas.append(area);
    }
    return areas;
}

QRectF united(const QList<QRectF>& areas) {
    QRectF used;
    for (const QRectF& r : areas)
        used = used.isNull() ? r : used.united(r);
    return used;
}

// The text as a screen reader should have it: every embedded picture replaced by its spoken
// words, soft hyphens gone, every space an ordinary one.
QString plainTextOf(const QTextDocument& doc, const TextBlock& block) {
    QString text;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin())
            text += QLatin1Char('\n');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                text += fragment.text();
                continue;
            }
            const QString name = fragment.charFormat().toImageFormat().name();
            const auto image = std::find_if(block.images.begin(), block.images.end(),
                                            [&](const EmbeddedImage& e) { return e.name == name; });
            text += image != block.images.end() ? image->spoken : QString();
        }
    }
    text.remove(QChar(0x00AD));
    text.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return text;
}

// A block laid out at the size at which it fits its area.
struct Fitted {
    std::unique_ptr<QTextDocument> doc;
    QList<QRectF> paragraphs; // in the document's coordinates
    QPointF origin;           // where the document goes in the picture
    int pixelSize = 0;
};

// The smallest size a block is set at to fit its area; one that does not fit even so
// overflows it, and the screens' tests say so.
constexpr int kSmallestPixelSize = 8;

// A block that does not fit its area at its own size (a translation longer than the German)
// is set a pixel smaller at a time, its pitch and gaps in proportion, until it does.
Fitted layOutToFit(const TextBlock& block, QPaintDevice* device) {
    for (int size = block.pixelSize;; --size) {
        TextBlock smaller = block;
        if (size != block.pixelSize) {
            auto inProportion = [&](int length) {
                return static_cast<int>(std::lround(double(length) * size / block.pixelSize));
            };
            smaller.pixelSize = size;
            smaller.lineHeight = block.lineHeight > 0 ? inProportion(block.lineHeight) : 0;
            smaller.paragraphGap = inProportion(block.paragraphGap);
        }
        Fitted f;
        f.doc = layOut(smaller, device);
        f.paragraphs = paragraphAreas(*f.doc);
        f.pixelSize = size;
        const QRectF used = united(f.paragraphs);
        // A pitch below the face's own puts the first line's box a pixel above the document;
        // the text starts where that box starts.
        f.origin = QPointF(block.allowed.topLeft()) - QPointF(0, std::min(0.0, used.top()));
        if (QRectF(block.allowed).contains(used.translated(f.origin)) || size <= kSmallestPixelSize)
            return f;
    }
}

void drawRule(QPainter& p, int firstColumn, int lastColumn, int row) {
    p.fillRect(QRect(QPoint(firstColumn, row), QPoint(lastColumn, row)), kRuleDark);
    p.fillRect(QRect(QPoint(firstColumn, row + 1), QPoint(lastColumn, row + 1)), kRuleLight);
}

} // namespace

ComposedPicture compose(QSize size, const std::vector<TextBlock>& blocks,
                        const std::vector<Rule>& rules, int scale) {
    ComposedPicture out;
    out.image = QImage(size * scale, QImage::Format_RGB32);
    out.image.setDevicePixelRatio(scale);
    out.image.fill(Qt::white);
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Rule& rule : rules)
        drawRule(p, rule.from.x(), rule.lastColumn, rule.from.y());

    // The picture must not depend on the palette of whatever theme is active.
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (const TextBlock& block : blocks) {
        const Fitted fitted = layOutToFit(block, &out.image);
        p.save();
        p.translate(fitted.origin);
        fitted.doc->documentLayout()->draw(&p, context);
        p.restore();
        QList<QRectF> placed;
        for (const QRectF& r : fitted.paragraphs)
            placed.append(r.translated(fitted.origin));
        out.texts.append({block.allowed, united(placed), plainTextOf(*fitted.doc, block), placed,
                          fitted.pixelSize});
    }
    return out;
}

QString paragraphs(std::initializer_list<QString> items) {
    QString html;
    for (const QString& item : items)
        html += QStringLiteral("<p align=\"justify\">") + item + QStringLiteral("</p>");
    return html;
}

} // namespace assets
