#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <vector>

// The main window's controls with their design values: kind, caption, place and size in twips,
// the frame that holds them and their further properties.
namespace ControlInventory {

enum class Kind { CommandButton, TextBox, Label, DropDownList, Frame, Slider, CheckBox };

struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

struct SliderSettings {
    int minimum = 0;
    int maximum = 0;
    int tickInterval = 0;
    int smallStep = 0;
    int largeStep = 0;
    int value = 0;
};

struct Control {
    QString name;
    Kind kind = Kind::Label;
    // The caption, or a text box's initial text.
    QString caption;
    TwipsRect place;
    // The frame that contains and clips the control; empty for the window itself.
    QString inside;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    SliderSettings slider;
};

QString windowCaption();
// Inner (client) area at design size.
inline constexpr float kClientWidthTwips = 12690.0f;
inline constexpr float kClientHeightTwips = 7995.0f;

// Every control of the left column, frames before the controls they hold.
const std::vector<Control>& controls();
// Design places of LumoDisplayEx(0) .. LumoDisplayEx(3).
const std::array<TwipsRect, 4>& displayPlaces();
// The object name of LumoDisplayEx(i).
QString displayName(int index);
// Keyboard focus order, the four displays last.
QStringList focusOrder();

} // namespace ControlInventory
