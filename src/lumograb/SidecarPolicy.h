#pragma once

// What a series does with a sidecar already at its path (--append, --overwrite): an earlier
// series' record is never truncated unless the operator says so.
enum class SidecarPolicy {
    // The sidecar must not exist yet.
    New,
    // The lines go on after the existing ones, the sets numbered on from its last line.
    Append,
    // The existing sidecar is replaced.
    Overwrite,
};
