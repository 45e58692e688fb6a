#pragma once

#include <QImage>
#include <QWidget>

// The plain way to show a grey frame: hold it as a Grayscale8 QImage and let QPainter scale it
// on every paint, without smoothing. The peer of the display widget's paint.
class NaiveGrayView : public QWidget {
public:
    explicit NaiveGrayView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setZoom(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    double m_zoom = 1.0;
};
