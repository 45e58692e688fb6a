/*
 * Asks a capture device which input it digitises and what its driver reports about it, then puts
 * the losses into words. of() takes the descriptor from the element, read() queries it and
 * problem() translates the flags; a failure at any step ends in an empty text, the same as for a
 * good picture.
 */
#include "V4l2InputStatus.h"

#include <QStringList>
#include <cerrno>
#include <linux/videodev2.h>
#include <sys/ioctl.h>

namespace {

int retried(int fd, unsigned long request, void* argument)
{
    int result = 0;
    // A signal can interrupt the call before it has done its work; other errors go back to the
    // caller in errno.
    do
        result = ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

std::optional<V4l2InputStatus::Input> V4l2InputStatus::read(int fd)
{
    if (fd < 0)
        return std::nullopt;
    int index = 0;
    if (retried(fd, VIDIOC_G_INPUT, &index) < 0)
        return std::nullopt;
    v4l2_input input {};
    input.index = static_cast<uint32_t>(index);
    if (retried(fd, VIDIOC_ENUMINPUT, &input) < 0)
        return std::nullopt;
    Input found;
    found.index = input.index;
    // The length is capped at the size of the array, so a name that fills it without a closing
    // zero is not read past its end.
    found.name = QString::fromUtf8(reinterpret_cast<const char*>(input.name),
        static_cast<int>(qstrnlen(reinterpret_cast<const char*>(input.name), sizeof input.name)));
    found.status = input.status;
    return found;
}

QString V4l2InputStatus::problem(uint32_t status)
{
    static const struct {
        uint32_t flag;
        const char* words;
    } kLosses[] = {
        { V4L2_IN_ST_NO_POWER, "no power" },
        { V4L2_IN_ST_NO_SIGNAL, "no signal" },
        { V4L2_IN_ST_NO_H_LOCK, "no horizontal sync lock" },
        { V4L2_IN_ST_NO_V_LOCK, "no vertical sync lock" },
        { V4L2_IN_ST_NO_STD_LOCK, "no lock on the video standard" },
        { V4L2_IN_ST_NO_SYNC, "no sync lock" },
        { V4L2_IN_ST_NO_CARRIER, "no carrier" },
    };
    QStringList found;
    for (const auto& loss : kLosses)
        if (status & loss.flag)
            found << QLatin1String(loss.words);
    return found.join(QStringLiteral(", "));
}

QString V4l2InputStatus::of(GstElement* v4l2src)
{
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(v4l2src), "device-fd"))
        return {};
    // If the element leaves this at -1, read() gives nothing without asking any device.
    int fd = -1;
    g_object_get(v4l2src, "device-fd", &fd, nullptr);
    const std::optional<Input> input = read(fd);
    if (!input)
        return {};
    const QString words = problem(input->status);
    if (words.isEmpty())
        return {};
    // The name goes into the text last, so a percent sign and digit within it are not taken for a
    // place to fill.
    const QString name = input->name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(input->name);
    return QStringLiteral("the card reports %1 on input %2%3").arg(words).arg(input->index).arg(name);
}
