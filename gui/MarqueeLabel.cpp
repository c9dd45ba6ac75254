/*
 * Scrolls its text by moving offset_ one pixel on each timer tick and repainting. The text is
 * drawn from width minus offset, so it enters at the right edge and leaves on the left.
 */
#include "gui/MarqueeLabel.h"

#include <QPainter>

MarqueeLabel::MarqueeLabel(const QString& text, int delayMs, QWidget* parent)
    : QWidget(parent), text_(text) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        const int span = width() + fontMetrics().horizontalAdvance(text_);
        // The offset wraps at the width plus the text width, the point where the text has fully
        // left. E.g. width 100 and text 60: after 160 ticks x is back at 100.
        offset_ = span > 0 ? (offset_ + 1) % span : 0;
        update();
    });
    timer_.start(delayMs);
}

QSize MarqueeLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(text_) + 20, fontMetrics().height() + 4);
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int x = width() - offset_;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(text_) + 4, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text_);
}
