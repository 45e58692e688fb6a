#pragma once

#include "ProfileMarkers.h"

#include <QWidget>
#include <cstdint>
#include <vector>

// The levels of one image row across the view's width, as the display's A-scope trace draws them
// (0 at the bottom, 255 at the top), with the binarization level as a horizontal line and the two
// markers as vertical ones. A left click places marker A at the column under the pointer, a
// right click marker B.
class ProfileView : public QWidget {
    Q_OBJECT

public:
    explicit ProfileView(QWidget* parent = nullptr);

    static QColor traceColor();
    static QColor levelColor();
    static QColor markerColor();

    // Repaints only when something changed.
    void setProfile(std::vector<uint8_t> profile, int level, const ProfileMarkers& markers);
    const std::vector<uint8_t>& profile() const { return m_profile; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void markerPlaced(ProfileMarkers::Which which, int32_t column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintMarker(QPainter& painter, std::optional<int32_t> column, const QString& name) const;

    std::vector<uint8_t> m_profile;
    int m_level = 0;
    ProfileMarkers m_markers;
};
