/*
 * Builds and recognises temporary names from the same marker, random length and alphabet, so
 * changing one of them also changes which files already on disk isPartial accepts.
 */
#include "PartialFileName.h"

#include <QRandomGenerator>
#include <cstring>

namespace {

constexpr size_t kNameMax = 255;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// strchr also finds the string's terminating null, so that character is ruled out first.
bool isRandomCharacter(char c) { return c != '\0' && std::strchr(kAlphabet, c) != nullptr; }

} // namespace

std::string PartialFileName::forTarget(const std::string& target)
{
    const size_t markerLength = std::strlen(kMarker);
    // 255 less the dot, the 14-byte marker and 6 random characters leaves at most 234 bytes of the
    // target's name.
    size_t keep = std::min(target.size(), kNameMax - 1 - markerLength - kRandomLength);
    // Never in the middle of a UTF-8 character: its continuation bytes are 10xxxxxx.
    while (keep > 0 && keep < target.size() && (static_cast<unsigned char>(target[keep]) & 0xC0u) == 0x80u)
        --keep;
    std::string name;
    name.reserve(1 + keep + markerLength + kRandomLength);
    name += '.';
    name.append(target, 0, keep);
    name += kMarker;
    // One draw gives all six letters: 62 to the 6th is below 2 to the 36th.
    quint64 random = QRandomGenerator::system()->generate64();
    for (size_t i = 0; i < kRandomLength; ++i) {
        // sizeof counts the terminating null, so 1 comes off to give 62 characters.
        name += kAlphabet[random % (sizeof kAlphabet - 1)];
        random /= sizeof kAlphabet - 1;
    }
    return name;
}

bool PartialFileName::isPartial(const std::string& name)
{
    const size_t markerLength = std::strlen(kMarker);
    // The 2 stands for the dot and at least one character of the target's name, 22 bytes in all;
    // it also keeps the subtraction below from wrapping.
    if (name.size() < 2 + markerLength + kRandomLength || name.front() != '.')
        return false;
    const size_t marker = name.size() - kRandomLength - markerLength;
    if (name.compare(marker, markerLength, kMarker) != 0)
        return false;
    for (size_t i = name.size() - kRandomLength; i < name.size(); ++i)
        if (!isRandomCharacter(name[i]))
            return false;
    return true;
}
