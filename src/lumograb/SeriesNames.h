#pragma once

#include <QString>

// The files of a series. For --save FOLDER/STEM.EXT set n's image i is FOLDER/i_STEM-NNNNNN.EXT,
// n counted from 1 with at least six digits (FOLDER/i_STEM-NNNNNN without an extension), so no
// two sets or channels of one series share a name; the sidecar is FOLDER/STEM.jsonl, which no
// image name can be, since those begin with the channel digit and "_" before STEM.
QString seriesFilePath(const QString& chosenPath, int channel, int set);
QString sidecarPath(const QString& chosenPath);
