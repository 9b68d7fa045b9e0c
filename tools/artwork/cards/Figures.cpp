// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Figures.h"

#include "tools/artwork/cards/Faces.h"
#include "tools/artwork/cards/Suits.h"

#include <QPainterPath>
#include <QtMath>

namespace cardart {

namespace {

struct Palette {
    QColor robe;   // the figure's right side of the robe, and the headgear
    QColor second; // the other side
    QColor motif;  // the small pattern on the robe
};

const QColor kInk(0x2a, 0x1e, 0x18);
const QColor kSkin(0xf6, 0xd8, 0xb8);
const QColor kGold(0xe8, 0xb8, 0x3a);
const QColor kPearl(0xfb, 0xfa, 0xf4);
const QColor kSteel(0xc8, 0xd0, 0xda);
const QColor kRose(0xd8, 0x2c, 0x48);

// Where the figure stands in the upper half; what it holds is at kStaffX.
constexpr qreal kHeadY = 20.5;
constexpr qreal kNeckY = 28.0;
constexpr qreal kStaffX = 51.5;
constexpr qreal kHandY = 39.5;

Palette SuitPalette(int suit) {
    switch (suit) {
    case kSpades:
        return {QColor(0x26, 0x3a, 0x78), QColor(0x30, 0x32, 0x3a), QColor(0x9c, 0xb6, 0xf0)};
    case kHearts:
        return {QColor(0xc4, 0x1e, 0x2a), QColor(0x26, 0x3c, 0x88), QColor(0xf8, 0xd0, 0x70)};
    case kClubs:
        return {QColor(0x1e, 0x5c, 0x3a), QColor(0x30, 0x32, 0x3a), QColor(0xa8, 0xdc, 0x96)};
    default:
        return {QColor(0xdc, 0x56, 0x1e), QColor(0x84, 0x14, 0x20), QColor(0xfc, 0xe2, 0x8c)};
    }
}

void Fill(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    painter.setPen(QPen(kInk, 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(path);
}

void Dot(QPainter& painter, QPointF at, qreal radius, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
}

void Lozenge(QPainter& painter, QPointF c, qreal w, qreal h, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{{c.x(), c.y() - h / 2},
                                  {c.x() + w / 2, c.y()},
                                  {c.x(), c.y() + h / 2},
                                  {c.x() - w / 2, c.y()}});
}

// One side of the robe, from the neck over the shoulder down to the waist; side -1 or 1.
QPainterPath RobeSide(qreal cx, qreal side, qreal waist) {
    QPainterPath path;
    path.moveTo(cx, kNeckY);
    path.cubicTo(cx + side * 7, kNeckY, cx + side * 13, kNeckY + 1, cx + side * 15, kNeckY + 6);
    path.lineTo(cx + side * 16.5, waist);
    path.lineTo(cx, waist);
    path.closeSubpath();
    return path;
}

void DrawRobe(QPainter& painter, const Palette& palette, qreal cx, qreal waist) {
    Fill(painter, RobeSide(cx, -1, waist), palette.second);
    Fill(painter, RobeSide(cx, 1, waist), palette.robe);
    for (qreal side : {-1.0, 1.0}) {
        Lozenge(painter, {cx + side * 8.5, kNeckY + 9}, 3.2, 4.4, palette.motif);
        Lozenge(painter, {cx + side * 12, kNeckY + 16}, 3.2, 4.4, palette.motif);
        Lozenge(painter, {cx + side * 6, kNeckY + 17}, 3.2, 4.4, palette.motif);
    }
    QPainterPath band;
    band.addRect(QRectF(cx - 2.5, kNeckY + 2, 5, waist - kNeckY - 2));
    Fill(painter, band, kGold);
    for (qreal y = kNeckY + 6; y < waist; y += 4.5) {
        Lozenge(painter, {cx, y}, 2.6, 3.2, palette.robe);
    }
}

// The arm that holds the staff reaches across; the other hangs, only its seam shows.
void DrawArms(QPainter& painter, const Palette& palette, qreal cx, qreal waist) {
    QPainterPath arm;
    arm.moveTo(cx + 9, kNeckY + 3);
    arm.cubicTo(cx + 14, kNeckY + 2.5, cx + 16, kNeckY + 6, kStaffX - 4, kHandY - 2.4);
    arm.lineTo(kStaffX - 4, kHandY + 2.4);
    arm.cubicTo(cx + 12, kHandY + 3, cx + 8.5, kHandY - 1, cx + 8, kNeckY + 8);
    arm.closeSubpath();
    Fill(painter, arm, palette.robe);
    QPainterPath seam;
    seam.moveTo(cx - 10, kNeckY + 3);
    seam.cubicTo(cx - 11.5, kNeckY + 9, cx - 11.5, waist - 6, cx - 12, waist);
    painter.setPen(QPen(kInk, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(seam);
}

void DrawCollar(QPainter& painter, int rank, qreal cx) {
    QPainterPath collar;
    collar.moveTo(cx - 9.5, kNeckY + 1);
    collar.cubicTo(cx - 6, kNeckY + 7, cx + 6, kNeckY + 7, cx + 9.5, kNeckY + 1);
    collar.cubicTo(cx + 5, kNeckY + 3, cx - 5, kNeckY + 3, cx - 9.5, kNeckY + 1);
    collar.closeSubpath();
    Fill(painter, collar, rank == kJack ? kGold : kPearl);
    if (rank == kKing) {
        // Ermine: black tails on white.
        for (qreal dx : {-5.5, 0.0, 5.5}) {
            painter.fillRect(QRectF(cx + dx - 0.5, kNeckY + 3.2 + (dx == 0 ? 1 : 0), 1, 1.4), kInk);
        }
    }
}

void DrawFace(QPainter& painter, qreal cx) {
    QPainterPath neck;
    neck.addRect(QRectF(cx - 2.2, kHeadY + 4, 4.4, kNeckY - kHeadY - 3.5));
    Fill(painter, neck, kSkin);
    QPainterPath face;
    face.addEllipse(QPointF(cx, kHeadY), 5.2, 6.2);
    Fill(painter, face, kSkin);
    Dot(painter, {cx - 3, kHeadY + 2.2}, 1.1, QColor(0xf0, 0xa0, 0x90, 150));
    Dot(painter, {cx + 3, kHeadY + 2.2}, 1.1, QColor(0xf0, 0xa0, 0x90, 150));
    Dot(painter, {cx - 2, kHeadY - 0.3}, 0.75, kInk);
    Dot(painter, {cx + 2, kHeadY - 0.3}, 0.75, kInk);
    painter.setPen(QPen(QColor(0xb8, 0x7c, 0x5c), 0.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(cx, kHeadY + 0.3), QPointF(cx + 0.6, kHeadY + 2));
    painter.setPen(QPen(QColor(0xb4, 0x34, 0x30), 0.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(cx - 1.1, kHeadY + 3.6), QPointF(cx + 1.1, kHeadY + 3.6));
}

// Hair behind the face: the jack's short bob, the queen's long locks.
void DrawHairBehind(QPainter& painter, int rank, qreal cx) {
    if (rank == kKing) {
        return;
    }
    const QColor hair = rank == kQueen ? QColor(0xb8, 0x74, 0x2c) : QColor(0x7a, 0x48, 0x1e);
    const qreal length = rank == kQueen ? kNeckY + 3 : kHeadY + 5;
    QPainterPath path;
    path.moveTo(cx - 6.5, length);
    path.cubicTo(cx - 8, kHeadY - 9, cx + 8, kHeadY - 9, cx + 6.5, length);
    path.lineTo(cx + 3, length - 1);
    path.lineTo(cx - 3, length - 1);
    path.closeSubpath();
    Fill(painter, path, hair);
}

void DrawBeard(QPainter& painter, qreal cx) {
    const QColor grey(0xe4, 0xe0, 0xd8);
    QPainterPath beard;
    beard.moveTo(cx - 5.2, kHeadY);
    beard.cubicTo(cx - 5.5, kHeadY + 8, cx - 2, kHeadY + 10.5, cx, kHeadY + 11);
    beard.cubicTo(cx + 2, kHeadY + 10.5, cx + 5.5, kHeadY + 8, cx + 5.2, kHeadY);
    beard.cubicTo(cx + 4, kHeadY + 3.5, cx - 4, kHeadY + 3.5, cx - 5.2, kHeadY);
    beard.closeSubpath();
    Fill(painter, beard, grey);
    painter.setPen(QPen(kInk, 0.5));
    painter.drawLine(QPointF(cx - 1.2, kHeadY + 5.5), QPointF(cx + 1.2, kHeadY + 5.5));
}

void DrawCrown(QPainter& painter, qreal cx) {
    const qreal base = kHeadY - 4;
    QPainterPath crown;
    crown.moveTo(cx - 5.8, base);
    crown.lineTo(cx - 6.8, base - 8);
    crown.lineTo(cx - 3.4, base - 4.5);
    crown.lineTo(cx, base - 9.5);
    crown.lineTo(cx + 3.4, base - 4.5);
    crown.lineTo(cx + 6.8, base - 8);
    crown.lineTo(cx + 5.8, base);
    crown.closeSubpath();
    Fill(painter, crown, kGold);
    Dot(painter, {cx, base - 2}, 1.2, QColor(0xc4, 0x1e, 0x2a));
    Dot(painter, {cx - 3.8, base - 1.8}, 0.8, QColor(0x26, 0x3c, 0x88));
    Dot(painter, {cx + 3.8, base - 1.8}, 0.8, QColor(0x26, 0x3c, 0x88));
}

// The queen's kokoshnik: a tall arch behind the head, edged with pearls.
void DrawKokoshnik(QPainter& painter, const Palette& palette, qreal cx) {
    QPainterPath arch;
    arch.moveTo(cx - 7.5, kHeadY - 1);
    arch.cubicTo(cx - 8.5, kHeadY - 14, cx + 8.5, kHeadY - 14, cx + 7.5, kHeadY - 1);
    arch.cubicTo(cx + 5, kHeadY - 5.5, cx - 5, kHeadY - 5.5, cx - 7.5, kHeadY - 1);
    arch.closeSubpath();
    Fill(painter, arch, palette.robe);
    for (int i = -3; i <= 3; ++i) {
        const qreal a = qDegreesToRadians(90.0 + i * 24.0);
        Dot(painter, {cx + qCos(a) * 6.2, kHeadY - 5 - qSin(a) * 5.2}, 0.8, kPearl);
    }
    Dot(painter, {cx, kHeadY - 8}, 1.1, kGold);
}

void DrawCap(QPainter& painter, const Palette& palette, qreal cx) {
    QPainterPath feather;
    feather.moveTo(cx + 3, kHeadY - 8.5);
    feather.cubicTo(cx + 9, kHeadY - 9.5, cx + 12, kHeadY - 12, cx + 12.5, kHeadY - 15.5);
    feather.cubicTo(cx + 8, kHeadY - 15, cx + 3, kHeadY - 13, cx + 1, kHeadY - 10);
    feather.closeSubpath();
    Fill(painter, feather, kPearl);
    painter.setPen(QPen(kInk, 0.5));
    painter.drawLine(QPointF(cx + 2.5, kHeadY - 9.5), QPointF(cx + 11.5, kHeadY - 14.5));
    QPainterPath cap;
    cap.moveTo(cx - 6.5, kHeadY - 4);
    cap.cubicTo(cx - 8, kHeadY - 12, cx + 6, kHeadY - 12.5, cx + 7, kHeadY - 5);
    cap.lineTo(cx + 6.5, kHeadY - 4);
    cap.closeSubpath();
    Fill(painter, cap, palette.robe);
    QPainterPath brim;
    brim.addRoundedRect(QRectF(cx - 6.8, kHeadY - 5.5, 13.6, 2.4), 1, 1);
    Fill(painter, brim, kGold);
}

// Sceptre, flower or halberd on a shaft held in the figure's left hand.
void DrawStaff(QPainter& painter, int rank, qreal bottom) {
    const qreal top = rank == kQueen ? kHeadY + 3 : 14;
    const QColor shaft = rank == kQueen ? QColor(0x3c, 0x8a, 0x3a) : kGold;
    painter.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(kStaffX, top), QPointF(kStaffX, bottom));
    painter.setPen(QPen(shaft, 0.9, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(kStaffX, top), QPointF(kStaffX, bottom));
    QPainterPath head;
    if (rank == kKing) {
        head.addEllipse(QPointF(kStaffX, top - 1), 2.4, 2.4);
        head.addRect(QRectF(kStaffX - 0.6, top - 6, 1.2, 3));
        head.addRect(QRectF(kStaffX - 1.8, top - 5, 3.6, 1.1));
        Fill(painter, head.simplified(), kGold);
    } else if (rank == kQueen) {
        for (int i = 0; i < 5; ++i) {
            const qreal a = qDegreesToRadians(i * 72.0 - 90);
            head.addEllipse(QPointF(kStaffX + qCos(a) * 1.9, top - 2.5 + qSin(a) * 1.9), 1.6, 1.6);
        }
        head.setFillRule(Qt::WindingFill);
        Fill(painter, head.simplified(), kRose);
        Dot(painter, {kStaffX, top - 2.5}, 0.9, kGold);
    } else {
        // Halberd: a spear point over an axe blade facing away from the figure.
        head.moveTo(kStaffX, top - 6);
        head.lineTo(kStaffX + 1.4, top - 1);
        head.lineTo(kStaffX - 1.4, top - 1);
        head.closeSubpath();
        head.moveTo(kStaffX + 0.5, top);
        head.lineTo(kStaffX + 3.5, top - 1.5);
        head.quadTo(kStaffX + 2.4, top + 2.5, kStaffX + 3.5, top + 6.5);
        head.lineTo(kStaffX + 0.5, top + 5);
        head.closeSubpath();
        Fill(painter, head, kSteel);
    }
}

void DrawHand(QPainter& painter) {
    QPainterPath cuff;
    cuff.addRect(QRectF(kStaffX - 5, kHandY - 1.8, 2.2, 3.6));
    Fill(painter, cuff, kGold);
    QPainterPath hand;
    hand.addEllipse(QPointF(kStaffX - 0.4, kHandY), 2.3, 2.0);
    Fill(painter, hand, kSkin);
}

} // namespace

void DrawFigure(QPainter& painter, int suit, int rank, const QRectF& half) {
    const qreal cx = half.center().x() - 2;
    const qreal waist = half.bottom() + 1;
    const Palette palette = SuitPalette(suit);
    DrawHairBehind(painter, rank, cx);
    if (rank == kQueen) {
        DrawKokoshnik(painter, palette, cx);
    }
    DrawRobe(painter, palette, cx, waist);
    DrawStaff(painter, rank, waist);
    DrawArms(painter, palette, cx, waist);
    DrawHand(painter);
    DrawFace(painter, cx);
    DrawCollar(painter, rank, cx);
    if (rank == kKing) {
        DrawBeard(painter, cx);
        DrawCrown(painter, cx);
    } else if (rank == kJack) {
        DrawCap(painter, palette, cx);
    }
}

} // namespace cardart
