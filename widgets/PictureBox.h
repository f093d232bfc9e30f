// A black picture box that shows a picture unscaled at its top-left corner and acts as a button.
#pragma once

#include "widgets/ClickGesture.h"

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT

public:
    // Width of the flat border around the client area, in pixels.
    static constexpr int kBorder = 1;

    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    // The picture is shared, not copied (QPixmap is implicitly shared).
    void setPicture(const QPixmap &picture);

    // Top-left corner of the client area, where the picture and child captions are placed from.
    QPoint clientOrigin() const { return {kBorder, kBorder}; }

signals:
    // A left press and release inside the box; the second press of a double click is not a click.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    ClickGesture m_click;
};
