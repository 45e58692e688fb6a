#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The names lumograb gives a series' files (docs/lumograb.md, "Series"): for --save FOLDER/STEM.EXT
// the sidecar FOLDER/STEM.jsonl and, beside it, channel i's image of set n FOLDER/i_STEM-NNNNNN.EXT
// (n with at least six digits; no extension when the chosen name had none). The replay of a
// series reads no other file.
namespace SeriesFileName {

// STEM of a sidecar's file name STEM.jsonl; nothing for a name that does not end so.
std::optional<QString> stemOf(const QString& sidecarName);

// The file name of channel's image of set: "i_STEM-NNNNNN" and the extension ("" or ".bmp").
QString imageName(const QString& stem, int channel, int32_t set, const QString& extension);

// The extension of a sidecar's files entry (as lumograb wrote it: the folder of --save as given,
// relative to where it ran or absolute, then the file name) when its file name is channel's image
// of set; nothing otherwise. The extension is empty, or "." and characters other than ".", "/",
// "\" and control characters, the whole name at most 255 characters. The folder part is not looked at: the
// files lie beside the sidecar.
std::optional<QString> extensionOf(QStringView entry, const QString& stem, int channel, int32_t set);

} // namespace SeriesFileName
