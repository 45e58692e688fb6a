/*
 * Holds the main window's design as data, from which MainWindowControls::build creates the
 * widgets. The helper functions each fill one Control, build() lists them in creation order, and
 * controls() keeps that list for the rest of the program. Names tie the parts together: a control
 * refers to its frame by name, and focusOrder() uses the same names, so renaming a control means
 * changing it wherever its name is used.
 */
#include "ControlInventory.h"

namespace ControlInventory {

namespace {

// Used for text boxes and for the labels that stand to the left of a list, so that their text ends
// beside it: Label1 ends at 120 + 1335 = 1455 twips and cboChannel begins at 1560.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Common base of the helpers below. Alignment, readOnly and slider keep the defaults of Control
// unless the caller sets them afterwards, and an empty inside places the control directly in the
// window.
Control make(const char* name, Kind kind, const QString& caption, TwipsRect place, const char* inside = "")
{
    Control control;
    control.name = QString::fromLatin1(name);
    control.kind = kind;
    control.caption = caption;
    control.place = place;
    control.inside = QString::fromLatin1(inside);
    return control;
}

Control button(const char* name, const QString& caption, TwipsRect place, const char* inside = "")
{
    return make(name, Kind::CommandButton, caption, place, inside);
}

Control label(const char* name, const QString& caption, TwipsRect place, const char* inside = "",
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    Control control = make(name, Kind::Label, caption, place, inside);
    control.alignment = alignment;
    return control;
}

// The text travels in the caption field, which the widget builder uses as a text box's initial
// text. The boxes beside sliders are read-only, so the user changes those values through the
// slider alone.
Control textBox(const char* name, const QString& text, TwipsRect place, const char* inside, bool readOnly)
{
    Control control = make(name, Kind::TextBox, text, place, inside);
    control.alignment = kRight;
    control.readOnly = readOnly;
    return control;
}

// The settings are given by position: { -512, 511, 32, 1, 5, 0 } means a range of -512 to 511, a
// tick every 32, a small step of 1, a large step of 5 and a start value of 0.
Control slider(const char* name, TwipsRect place, const char* inside, SliderSettings settings)
{
    Control control = make(name, Kind::Slider, QString(), place, inside);
    control.slider = settings;
    return control;
}

// A frame must come before its contents, because the widget builder looks the parent up among the
// widgets already created and would get null otherwise. Places inside a frame are relative to it:
// sldOffset at 1200 in Frame2 at 120 lies 1320 twips from the window's left edge. The text boxes
// beside sliders repeat the sliders' start values (0, 5 and 128), so change both together.
std::vector<Control> build()
{
    return {
        button("cmdGrab", QStringLiteral("Grab"), { 1680, 120, 1215, 435 }),
        button("cmdFreerun", QStringLiteral("Freerun"), { 3000, 120, 1215, 435 }),
        textBox("txtGrabTime", QStringLiteral("0ms"), { 120, 240, 1335, 315 }, "", false),
        label("Label1", QStringLiteral("ビデオチャンネル"), { 120, 840, 1335, 195 }, "", kRight),
        make("cboChannel", Kind::DropDownList, QString(), { 1560, 780, 1575, 300 }),
        label("Label3", QStringLiteral("トリガモード"), { 480, 1260, 975, 195 }, "", kRight),
        make("cboTrigger", Kind::DropDownList, QString(), { 1560, 1200, 1575, 300 }),
        make("Frame2", Kind::Frame, QStringLiteral("ビデオオフセット"), { 120, 1620, 4095, 915 }),
        textBox("txtOffset", QStringLiteral("0"), { 240, 480, 615, 315 }, "Frame2", true),
        slider("sldOffset", { 1200, 360, 2775, 495 }, "Frame2", { -512, 511, 32, 1, 5, 0 }),
        label("Label8", QStringLiteral("-512"), { 1200, 180, 375, 195 }, "Frame2"),
        label("Label9", QStringLiteral("0"), { 2520, 180, 135, 195 }, "Frame2"),
        label("Label10", QStringLiteral("511"), { 3600, 180, 375, 195 }, "Frame2"),
        make("Frame3", Kind::Frame, QStringLiteral("露光時間（トリガモード時のみ有効）"),
            { 120, 2640, 4095, 915 }),
        textBox("txtExposure", QStringLiteral("5"), { 240, 480, 615, 315 }, "Frame3", true),
        label("Label7", QStringLiteral("ms"), { 960, 600, 255, 195 }, "Frame3"),
        slider("sldExposure", { 1200, 360, 2775, 495 }, "Frame3", { 1, 250, 10, 1, 5, 5 }),
        label("Label5", QStringLiteral("1"), { 1320, 180, 135, 195 }, "Frame3"),
        label("Label6", QStringLiteral("250"), { 3600, 180, 375, 195 }, "Frame3"),
        label("Label4", QStringLiteral("HW２値化モード"), { 120, 3720, 1215, 195 }, "", kRight),
        make("cboImageType", Kind::DropDownList, QString(), { 1440, 3660, 2775, 300 }),
        make("Frame1", Kind::Frame, QStringLiteral("ハードウェア２値化レベル"), { 120, 4080, 4095, 975 }),
        textBox("txtBinLevel", QStringLiteral("128"), { 240, 540, 615, 315 }, "Frame1", true),
        slider("sldBinLevel", { 1200, 420, 2775, 495 }, "Frame1", { 0, 255, 32, 1, 5, 128 }),
        label("Label11", QStringLiteral("0"), { 1320, 240, 135, 195 }, "Frame1"),
        label("Label12", QStringLiteral("255"), { 3600, 240, 255, 195 }, "Frame1"),
        button(
            "cmdResetVideoConfFile", QStringLiteral("ビデオ設定ファイル再選択"), { 1680, 5160, 2535, 435 }),
        button("cmdSaveImage", QStringLiteral("画像ファイル保存"), { 2400, 5700, 1815, 435 }),
        make("Frame4", Kind::Frame, QStringLiteral("表示サイズ"), { 120, 6480, 4095, 795 }),
        button("cmdDispMinus", QStringLiteral("－"), { 240, 240, 735, 435 }, "Frame4"),
        button("cmdDispPlus", QStringLiteral("＋"), { 1080, 240, 735, 435 }, "Frame4"),
        button("cmdDisp1", QStringLiteral("x1"), { 2280, 240, 735, 435 }, "Frame4"),
        button("cmdDispFull", QStringLiteral("Full"), { 3120, 240, 735, 435 }, "Frame4"),
        make("chkAScope", Kind::CheckBox, QStringLiteral("AScope"), { 240, 7380, 2295, 255 }),
    };
}

} // namespace

QString windowCaption() { return QStringLiteral("LUMOSample - ビデオ同時取込"); }

const std::vector<Control>& controls()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between calls.
    static const std::vector<Control> inventory = build();
    return inventory;
}

const std::array<TwipsRect, 4>& displayPlaces()
{
    // A grid of two by two, with indexes 0 and 1 in the upper row. The gaps are 105 twips both
    // ways: 8520 - 4320 - 4095 across and 4080 - 120 - 3855 down.
    static const std::array<TwipsRect, 4> places { {
        { 4320, 120, 4095, 3855 },
        { 8520, 120, 4095, 3855 },
        { 4320, 4080, 4095, 3855 },
        { 8520, 4080, 4095, 3855 },
    } };
    return places;
}

QString displayName(int index) { return QStringLiteral("LumoDisplayEx(%1)").arg(index); }

// The order is independent of screen position: cmdSaveImage comes second although it stands low in
// the column. Labels and frames are left out.
QStringList focusOrder()
{
    QStringList order { QStringLiteral("cmdGrab"), QStringLiteral("cmdSaveImage"),
        QStringLiteral("sldBinLevel"), QStringLiteral("txtBinLevel"), QStringLiteral("txtOffset"),
        QStringLiteral("txtExposure"), QStringLiteral("cmdFreerun"), QStringLiteral("cboChannel"),
        QStringLiteral("cboTrigger"), QStringLiteral("cboImageType"), QStringLiteral("sldOffset"),
        QStringLiteral("sldExposure"), QStringLiteral("cmdResetVideoConfFile"), QStringLiteral("txtGrabTime"),
        QStringLiteral("cmdDisp1"), QStringLiteral("cmdDispFull"), QStringLiteral("cmdDispMinus"),
        QStringLiteral("cmdDispPlus"), QStringLiteral("chkAScope") };
    for (int i = 0; i < 4; ++i)
        order.append(displayName(i));
    return order;
}

} // namespace ControlInventory
