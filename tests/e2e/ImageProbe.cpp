// Reads what the end-to-end script cannot: image files' sizes and a fingerprint of a screen area.
//   e2e_image_probe size FILE...        one line per file: "WIDTHxHEIGHT LEVELS" (distinct pixel values)
//   e2e_image_probe screen X Y W H      one line: a hash of that area of the X screen
//   e2e_image_probe line X Y LENGTH h|v one line per run of one colour along a line of the X screen
//                                       from X, Y rightwards (h) or downwards (v): "OFFSET LENGTH RRGGBB"
//   e2e_image_probe grab WINDOW FILE    writes what the X window with that id shows as a PNG file
//   e2e_image_probe clipboard           prints the clipboard's text, then leaves the clipboard empty
// Exits 1 when a file does not decode or the screen cannot be read or written.
#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <cstdio>

namespace {

int distinctPixelValues(const QImage& image)
{
    QSet<QRgb> values;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            values.insert(image.pixel(x, y));
    }
    return static_cast<int>(values.size());
}

int printSizes(const QStringList& files)
{
    for (const QString& file : files) {
        const QImage image(file);
        if (image.isNull()) {
            std::fprintf(stderr, "cannot decode %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%dx%d %d\n", image.width(), image.height(), distinctPixelValues(image));
    }
    return 0;
}

int printScreenHash(const QStringList& rect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || rect.size() != 4)
        return 1;
    const QImage area
        = screen->grabWindow(0, rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt())
              .toImage()
              .convertToFormat(QImage::Format_RGB32);
    if (area.isNull())
        return 1;
    const QByteArray bytes(
        reinterpret_cast<const char*>(area.constBits()), static_cast<qsizetype>(area.sizeInBytes()));
    std::printf("%s\n", QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().constData());
    return 0;
}

int printRuns(const QStringList& arguments)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || arguments.size() != 4)
        return 1;
    const bool across = arguments[3] == QLatin1String("h");
    const int length = arguments[2].toInt();
    if (length <= 0 || (!across && arguments[3] != QLatin1String("v")))
        return 1;
    const QImage line = screen
                            ->grabWindow(0, arguments[0].toInt(), arguments[1].toInt(), across ? length : 1,
                                across ? 1 : length)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (line.isNull())
        return 1;
    const int count = across ? line.width() : line.height();
    const auto at = [&](int i) { return line.pixel(across ? i : 0, across ? 0 : i) & 0xffffffu; };
    int start = 0;
    for (int i = 1; i <= count; ++i) {
        if (i == count || at(i) != at(start)) {
            std::printf("%d %d %06x\n", start, i - start, at(start));
            start = i;
        }
    }
    return 0;
}

int saveWindow(const QStringList& arguments)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    bool isNumber = false;
    const WId window = arguments.size() == 2 ? arguments[0].toULongLong(&isNumber) : 0;
    if (!screen || !isNumber)
        return 1;
    // Screenshots go into the repository: the highest compression keeps them small.
    return screen->grabWindow(window).save(arguments[1], "PNG", 0) ? 0 : 1;
}

int takeClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    std::printf("%s\n", text.toUtf8().constData());
    // Owning the clipboard when this process ends leaves it without an owner: the next read sees
    // only what the application copies after this one.
    if (!text.isEmpty())
        clipboard->setText(QStringLiteral(" "));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (mode == QLatin1String("size"))
        return printSizes(arguments);
    if (mode == QLatin1String("screen"))
        return printScreenHash(arguments);
    if (mode == QLatin1String("line"))
        return printRuns(arguments);
    if (mode == QLatin1String("grab"))
        return saveWindow(arguments);
    if (mode == QLatin1String("clipboard"))
        return takeClipboard();
    std::fprintf(stderr,
        "usage: e2e_image_probe size FILE... | screen X Y W H | line X Y LENGTH h|v | grab WINDOW FILE | "
        "clipboard\n");
    return 2;
}
