#pragma once

#include <string>

// The names of the writer's temporary files: ".NAME.lumo-partial-XXXXXX" beside the file NAME
// they are to replace, XXXXXX six random letters and digits. Hidden, so that a file manager does
// not show them, and recognisable, so that a save can tell the leftovers of a writer that died from
// every other file in the folder. A NAME so long that the whole would pass the system's limit of
// 255 bytes is cut short, at a whole character.
class PartialFileName {
public:
    static constexpr const char* kMarker = ".lumo-partial-";
    static constexpr size_t kRandomLength = 6;

    // A fresh name for a temporary of the file `target` (a name in the folder, no path).
    static std::string forTarget(const std::string& target);
    // Whether `name` has the form of a temporary's name (whatever file it was for).
    static bool isPartial(const std::string& name);
};
