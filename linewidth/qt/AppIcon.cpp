/*
 * Draws the icon in code on a grid of 32 units, once for each of five pixel sizes, so that no size
 * is a stretched copy of another.
 */
#include "AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Three strokes of growing width on the window's green: what the tool changes.
QPixmap DrawIcon(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.setPen(QPen(QColor(40, 80, 40), 1.5 * s));
    p.setBrush(QColor(192, 220, 192));
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 5 * s, 5 * s);
    const qreal widths[3] = {1.5, 3.5, 6.0};
    // At size 16 the scale is 0.5, so the last stroke, 6 units thick, is 3 pixels wide and lies at
    // y = 12.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(20, 20, 20), widths[i] * s, Qt::SolidLine, Qt::FlatCap));
        const qreal y = (8 + 8 * i) * s;
        p.drawLine(QPointF(6 * s, y), QPointF(26 * s, y));
    }
    return pm;
}

}  // namespace

QIcon MakeAppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawIcon(size));
    return icon;
}
