/*
 * Draws the list's state pictures, the layout-check badge and two logos with QPainter on
 * transparent square pixmaps. Every coordinate is a fraction of the side, so one drawing serves
 * any size. pixmap() picks one of four private drawing routines by FileState. icon() and
 * checkedIcon() bundle a 16 and a 32 pixel rendering of the same picture, and checkedPixmap()
 * paints badge() over a state picture's lower right corner at the side badgeSize() gives. Each
 * call builds a new pixmap; nothing is cached or kept between calls.
 */
#include "gui/StateImages.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// A triangle with its apex at the top centre and its base at 92% of the side, then a bar and a dot
// inside it that form the exclamation mark; the outline pen is 7% of the side wide.
void drawWarning(QPainter& p, qreal s) {
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.06);
    triangle.lineTo(s * 0.97, s * 0.92);
    triangle.lineTo(s * 0.03, s * 0.92);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), s * 0.07));
    p.setBrush(QColor(0xFF, 0xD4, 0x00));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(s * 0.44, s * 0.32, s * 0.12, s * 0.36));
    p.drawEllipse(QRectF(s * 0.43, s * 0.73, s * 0.14, s * 0.13));
}

// An open path of two strokes with no brush, so only the pen shows; round caps and joins keep the
// thick pen (20% of the side) from ending in square corners.
void drawCheck(QPainter& p, qreal s) {
    QPainterPath check;
    check.moveTo(s * 0.1, s * 0.52);
    check.lineTo(s * 0.4, s * 0.82);
    check.lineTo(s * 0.92, s * 0.18);
    QPen pen(QColor(0x00, 0x99, 0x22), s * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
}

// The body is one path: down the left side, the lower half of an ellipse along the bottom, then up
// the right side; the path's closing segment across the top is hidden by the top ellipse, which is
// drawn last for that reason.
void drawDatabase(QPainter& p, qreal s) {
    const QColor body(0x3A, 0x6E, 0xC8), edge(0x1A, 0x3A, 0x7A), top(0x8C, 0xB4, 0xF0);
    const qreal left = s * 0.15, width = s * 0.7, capH = s * 0.22;
    p.setPen(QPen(edge, s * 0.06));
    p.setBrush(body);
    QPainterPath cylinder;
    cylinder.moveTo(left, s * 0.2);
    cylinder.lineTo(left, s * 0.8);
    // QPainterPath::arcTo takes whole degrees: from 180 (the left end) sweeping 180 traces the
    // lower half of the ellipse.
    cylinder.arcTo(QRectF(left, s * 0.8 - capH / 2, width, capH), 180, 180);
    cylinder.lineTo(left + width, s * 0.2);
    p.drawPath(cylinder);
    p.setBrush(Qt::NoBrush);
    // QPainter::drawArc takes sixteenths of a degree, hence 180 * 16; the two brushless half arcs
    // at 40% and 60% of the height draw the bands across the body.
    p.drawArc(QRectF(left, s * 0.4 - capH / 2, width, capH), 180 * 16, 180 * 16);
    p.drawArc(QRectF(left, s * 0.6 - capH / 2, width, capH), 180 * 16, 180 * 16);
    p.setBrush(top);
    p.drawEllipse(QRectF(left, s * 0.2 - capH / 2, width, capH));
}

// Bars across the top and bottom, then the glass as one closed six-point outline pinched to a
// waist between 46% and 54% of the side at mid-height, then the sand as two triangles in one path:
// a shrinking heap in the upper bulb and a growing one in the lower.
void drawHourglass(QPainter& p, qreal s) {
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x10), s * 0.08));
    p.drawLine(QPointF(s * 0.18, s * 0.08), QPointF(s * 0.82, s * 0.08));
    p.drawLine(QPointF(s * 0.18, s * 0.92), QPointF(s * 0.82, s * 0.92));
    QPainterPath glass;
    glass.moveTo(s * 0.25, s * 0.12);
    glass.lineTo(s * 0.75, s * 0.12);
    glass.lineTo(s * 0.54, s * 0.5);
    glass.lineTo(s * 0.75, s * 0.88);
    glass.lineTo(s * 0.25, s * 0.88);
    glass.lineTo(s * 0.46, s * 0.5);
    glass.closeSubpath();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), s * 0.05));
    p.setBrush(QColor(0xE8, 0xF4, 0xFF));
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xA8, 0x30));
    QPainterPath sand;
    sand.moveTo(s * 0.33, s * 0.24);
    sand.lineTo(s * 0.67, s * 0.24);
    sand.lineTo(s * 0.5, s * 0.48);
    sand.closeSubpath();
    sand.moveTo(s * 0.5, s * 0.66);
    sand.lineTo(s * 0.72, s * 0.86);
    sand.lineTo(s * 0.28, s * 0.86);
    sand.closeSubpath();
    p.drawPath(sand);
}

// The fill is needed because a new QPixmap's contents are undefined; transparent lets whatever is
// under the picture show where nothing is drawn.
QPixmap canvas(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

}  // namespace

// A FileState outside the four cases gets no drawing and comes back fully transparent.
QPixmap StateImages::pixmap(FileState state, int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (state) {
        case FileState::Errors:
            drawWarning(p, size);
            break;
        case FileState::Ok:
            drawCheck(p, size);
            break;
        case FileState::DataProblem:
            drawDatabase(p, size);
            break;
        case FileState::Filling:
            drawHourglass(p, size);
            break;
    }
    return pm;
}

// Two sizes let QIcon pick the rendering closest to the view's icon size instead of scaling a
// single picture.
QIcon StateImages::icon(FileState state) {
    QIcon icon;
    icon.addPixmap(pixmap(state, 16));
    icon.addPixmap(pixmap(state, 32));
    return icon;
}

// The badge's bottom right corner meets the picture's: it is placed at (size - b, size - b) with b
// from badgeSize().
QPixmap StateImages::checkedPixmap(FileState state, bool blocking, int size) {
    QPixmap pm = pixmap(state, size);
    QPainter p(&pm);
    const int b = badgeSize(size);
    p.drawPixmap(size - b, size - b, badge(blocking, b));
    return pm;
}

// Five eighths of the side, rounded up: 16 gives (80 + 7) / 8 = 10, 32 gives 167 / 8 = 20, and 20
// gives 107 / 8 = 13.
int StateImages::badgeSize(int size) {
    return (size * 5 + 7) / 8;
}

// The circle is inset 4% so the rim's stroke stays inside the pixmap. Both pen widths have a
// floor, so the rim and the mark stay visible on a small badge: at a side of 10 the rim pen is
// max(1, 0.8) = 1 and the mark pen is max(1.5, 1.6) = 1.6.
QPixmap StateImages::badge(bool blocking, int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A white rim keeps the badge apart from the picture under it.
    p.setPen(QPen(Qt::white, std::max(1.0, s * 0.08)));
    p.setBrush(blocking ? QColor(0xD0, 0x10, 0x10) : QColor(0xF0, 0x90, 0x00));
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setPen(QPen(Qt::white, std::max(1.5, s * 0.16), Qt::SolidLine, Qt::RoundCap));
    const qreal c = s * 0.5, r = s * 0.2;
    // Blocking draws a cross from the two diagonals of a square 20% of the side either way of the
    // centre; otherwise a vertical stroke above the centre and, with the round-capped pen, a dot
    // below it.
    if (blocking) {
        p.drawLine(QPointF(c - r, c - r), QPointF(c + r, c + r));
        p.drawLine(QPointF(c - r, c + r), QPointF(c + r, c - r));
    } else {
        p.drawLine(QPointF(c, c - r * 1.3), QPointF(c, c + r * 0.3));
        p.drawPoint(QPointF(c, c + r * 1.2));
    }
    return pm;
}

QIcon StateImages::checkedIcon(FileState state, bool blocking) {
    QIcon icon;
    icon.addPixmap(checkedPixmap(state, blocking, 16));
    icon.addPixmap(checkedPixmap(state, blocking, 32));
    return icon;
}

// A ring and a white disk, then three letters sized at 28% of the side (truncated to whole pixels)
// and centred in the full square.
QPixmap StateImages::courtLogo(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0xF0, 0xC8, 0x30), s * 0.06));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
    p.setPen(QColor(0x00, 0x60, 0x60));
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(int(s * 0.28));
    p.setFont(f);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("TCM"));
    return pm;
}

// A white square with corners rounded at 15% of the side and one letter at 60% of the side,
// centred.
QPixmap StateImages::publisherLogo(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9), s * 0.15, s * 0.15);
    p.setPen(QColor(0x00, 0x80, 0x80));
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(int(s * 0.6));
    p.setFont(f);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("Q"));
    return pm;
}
